#include "engine/math/rotation.h"

#include "engine/math/scalar.h"

#include <glm/ext/quaternion_double.hpp>
#include <glm/ext/quaternion_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng::math {

namespace {

// Below this cos(pitch) the view is straight up or down: yaw and roll then turn about the
// same axis and the turn is read as yaw.
constexpr double kPoleCos = 1e-5;

float wrap360(double rad) {
    return repeat(static_cast<float>(rad * kRad2Deg), 360.0f);
}

} // namespace

Quat fromEuler(const Vec3& deg) {
    return angleAxis(deg.y, kUp) * angleAxis(deg.x, kRight) * angleAxis(deg.z, kForward);
}

Vec3 toEuler(const Quat& q) {
    const glm::dquat qd = glm::normalize(glm::dquat(q));
    const glm::dvec3 fwd = qd * glm::dvec3(0, 0, 1);
    const double cosPitch = std::hypot(fwd.x, fwd.z);
    const double pitch = std::atan2(-fwd.y, cosPitch);
    double yaw;
    if (cosPitch < kPoleCos) {
        // The right vector is (cos(yaw -+ roll), 0, -sin(yaw -+ roll)) at the poles.
        const glm::dvec3 right = qd * glm::dvec3(1, 0, 0);
        yaw = std::atan2(-right.z, right.x);
    } else {
        yaw = std::atan2(fwd.x, fwd.z);
    }
    // Roll is whatever turn is left once yaw and pitch are undone. Near the poles yaw is
    // poorly determined, and taking roll as the remainder keeps the rotation itself exact.
    const glm::dquat yawPitch =
        glm::angleAxis(yaw, glm::dvec3(0, 1, 0)) * glm::angleAxis(pitch, glm::dvec3(1, 0, 0));
    const glm::dquat rest = glm::conjugate(yawPitch) * qd;
    const double roll = 2.0 * std::atan2(rest.z, rest.w);
    return {wrap360(pitch), wrap360(yaw), wrap360(roll)};
}

Quat angleAxis(float deg, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len == 0.0f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(deg * kDeg2Rad, axis / len);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len == 0.0f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    const Vec3 right = glm::cross(up, f);
    const float rightLen = glm::length(right);
    // Forward along up (or a zero up) leaves the roll open.
    if (rightLen <= 1e-4f * glm::length(up)) return Quat(kForward, f);
    // Built here rather than with glm::quatLookAtLH, which clamps the length of a short
    // right vector and then yields a skewed basis for a forward close to up.
    const Vec3 r = right / rightLen;
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

float heading(const Vec3& dir) {
    if (dir.x == 0.0f && dir.z == 0.0f) return 0.0f;
    return wrap360(std::atan2(dir.x, dir.z));
}

float angleBetween(const Quat& a, const Quat& b) {
    const Quat d = glm::conjugate(a) * b;
    // atan2 of the half-angle keeps small angles accurate where acos(w) would not.
    const float halfAngle = std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w));
    return 2.0f * halfAngle * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg) {
    const float angle = angleBetween(from, to);
    if (angle <= std::max(maxDeg, 0.0f)) return to;
    return slerp(from, to, std::max(maxDeg, 0.0f) / angle);
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    const Quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + end * t);
}

Vec3 forwardOf(const Quat& q) {
    return q * kForward;
}
Vec3 upOf(const Quat& q) {
    return q * kUp;
}
Vec3 rightOf(const Quat& q) {
    return q * kRight;
}

} // namespace eng::math
