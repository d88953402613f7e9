/*
 * Builds a box shape that the base collider scales with the object, and gives the same box as
 * world-space triangles.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/registration.h"
#include "engine/physics/bullet_convert.h"

namespace eng {

SN_REGISTER_COMPONENT(BoxCollider, eng::Collider) {
    r.field("size", &BoxCollider::size);
}

void BoxCollider::setSize(Vec3 s) {
    size = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape() const {
    Vec3 half = glm::max(size * 0.5f, Vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(bt::toBt(half));
    // The margin stays below the thinnest half-extent: 0.5 gives 0.01, while 0.004 gives 0.002.
    shape->setMargin(std::min(0.01f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

void BoxCollider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    appendBox(size * 0.5f, vertices, indices);
}

} // namespace eng
