#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/registration.h"

namespace eng {

SN_REGISTER_COMPONENT(SphereCollider, eng::Collider) {
    r.field("radius", &SphereCollider::radius);
}

void SphereCollider::setRadius(float r) {
    radius = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape() const {
    return std::make_unique<btSphereShape>(std::max(radius, 1e-3f));
}

// Bullet scales a sphere by the x axis only; a scaled sphere keeps its largest scale.
Vec3 SphereCollider::shapeScaling(Vec3 s) const {
    return Vec3(std::max(s.x, std::max(s.y, s.z)));
}

void SphereCollider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    appendBox(Vec3(radius), vertices, indices);
}

} // namespace eng
