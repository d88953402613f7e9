#pragma once

#include "engine/math/types.h"

namespace eng {

class Collider;
class Rigidbody;

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// How a force given to a rigid body is applied (the body's mass counts for Force and Impulse).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Rigidbody* rigidbody() const;
};

} // namespace eng
