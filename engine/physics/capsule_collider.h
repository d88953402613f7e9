#pragma once

#include "engine/physics/collider.h"

namespace eng {

// A capsule of `radius` and total `height` (end to end) along the local axis `direction`
// (0 = x, 1 = y, 2 = z), around `center`.
class CapsuleCollider final : public Collider {
public:
    SN_COMPONENT(CapsuleCollider)
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    void setRadius(float r);
    void setHeight(float h);
    // The navigation bake sees the capsule's bounding box.
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
};

} // namespace eng
