#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"

class btTriangleIndexVertexArray;

namespace eng {

// A static triangle mesh: `vertices` in the object's local space and `triangles`, three vertex
// indices per triangle. Rays hit its faces from the front only (the side from which the corners
// run anticlockwise). It never shapes a rigid body. An empty or malformed mesh collides with
// nothing and says so in the log.
class MeshCollider final : public Collider {
public:
    SN_COMPONENT(MeshCollider)
    ~MeshCollider() override;

    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    void setMesh(std::vector<Vec3> v, std::vector<int> t);
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    bool canShapeBody() const override { return false; }

private:
    mutable std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    mutable std::vector<float> bulletVertices_;
    mutable std::vector<int> bulletIndices_;
};

} // namespace eng
