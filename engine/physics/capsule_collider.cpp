/*
 * Builds a capsule with the object's scale already in its dimensions, and gives its box as
 * triangles; the setters have the base class re-make the shape.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/registration.h"

namespace eng {

SN_REGISTER_COMPONENT(CapsuleCollider, eng::Collider) {
    r.field("radius", &CapsuleCollider::radius);
    r.field("height", &CapsuleCollider::height);
    r.field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::setRadius(float r) {
    radius = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height = h;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape() const {
    // Any other direction counts as y, matching the default case below.
    int axis = direction >= 0 && direction <= 2 ? direction : 1;
    Vec3 scale = objectScale();
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    float r = std::max(radius * across, 1e-3f);
    // Bullet's height leaves out the round ends. Radius 0.5, height 2 and scale (1, 3, 2) along y
    // give r = 1 and straight = 6 - 2 = 4.
    float straight = std::max(height * scale[axis] - 2 * r, 0.0f);
    switch (direction) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
        return std::make_unique<btCapsuleShape>(r, straight);
    }
}

void CapsuleCollider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Vec3 half(radius);
    int axis = direction >= 0 && direction <= 2 ? direction : 1;
    // A height below the diameter makes a sphere, so the half-height never drops under the radius.
    half[axis] = std::max(height * 0.5f, radius);
    appendBox(half, vertices, indices);
}

} // namespace eng
