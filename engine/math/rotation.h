#pragma once

// Rotations as quaternions, angles in degrees.
// Axes: +X right, +Y up, +Z forward. A positive pitch (about +X) looks down, a positive
// yaw (about +Y) turns right. Euler angles are (pitch, yaw, roll) = (x, y, z), applied
// roll first, then pitch, then yaw: q = qy * qx * qz.
#include "engine/math/types.h"

// Callers of these routinely need glm's own inverse, conjugate, dot and normalize on Quat and Vec3.
#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/geometric.hpp>

namespace eng::math {

Quat fromEuler(const Vec3& deg);

// Each component in [0, 360). Pitch comes back in [0, 90] or [270, 360), so a pitch of
// -10 reads 350 (see signedAngle). At straight up or down the roll is folded into the yaw.
Vec3 toEuler(const Quat& q);

// Identity for a zero axis.
Quat angleAxis(float deg, const Vec3& axis);

// The rotation that turns +Z onto forward with its up as close to `up` as possible.
// Identity for a zero forward; when forward is parallel to up, the shortest turn from +Z.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

// Yaw in degrees of a direction seen from above, atan2(x, z), in [0, 360): +Z is 0, +X is 90.
float heading(const Vec3& dir);

// The angle in degrees of the turn from a to b, in [0, 180].
float angleBetween(const Quat& a, const Quat& b);

// Turns from towards to by at most maxDeg degrees, reaching it exactly.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg);

// Both interpolate the short way round; nlerp is cheaper and does not keep a constant speed.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat nlerp(const Quat& a, const Quat& b, float t);

Vec3 forwardOf(const Quat& q);
Vec3 upOf(const Quat& q);
Vec3 rightOf(const Quat& q);

} // namespace eng::math
