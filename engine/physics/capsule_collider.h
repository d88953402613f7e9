#pragma once

#include "engine/physics/collider.h"

namespace eng {

// A capsule of `radius` and total `height` (end to end) along the local axis `direction`
// (0 = x, 1 = y, 2 = z), around `center`. The object's scale along that axis stretches it; the
// larger of the other two scales its radius.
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
    // Bullet would scale the rounded ends too; the capsule is built at its scaled size instead.
    Vec3 shapeScaling(Vec3) const override { return Vec3(1); }
    bool bakesScale() const override { return true; }
};

} // namespace eng
