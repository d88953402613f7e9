#pragma once

#include "engine/physics/collider.h"

namespace eng {

// A sphere of `radius` around `center`; the largest axis of the object's scale scales it.
class SphereCollider final : public Collider {
public:
    SN_COMPONENT(SphereCollider)
    float radius = 0.5f;

    void setRadius(float r);
    // The navigation bake sees the sphere's bounding box.
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    Vec3 shapeScaling(Vec3 s) const override;
};

} // namespace eng
