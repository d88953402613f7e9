#pragma once

#include "engine/physics/collider.h"

namespace eng {

// A box of `size` (in the object's local units) around `center`.
class BoxCollider final : public Collider {
public:
    SN_COMPONENT(BoxCollider)
    Vec3 size{1, 1, 1};

    void setSize(Vec3 s);
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
};

} // namespace eng
