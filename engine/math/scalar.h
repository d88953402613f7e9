#pragma once

#include "engine/math/types.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng::math {

inline float clamp01(float t) {
    return glm::clamp(t, 0.0f, 1.0f);
}

// Unclamped: t outside 0..1 extrapolates. Wrap t in clamp01 when that is not wanted.
inline float lerp(float a, float b, float t) {
    return glm::mix(a, b, t);
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return glm::mix(a, b, t);
}

// The t for which lerp(a, b, t) == value, unclamped; 0 when a == b.
inline float inverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : (value - a) / (b - a);
}

// Steps current towards target by at most maxDelta, never overshooting. A negative maxDelta stays put.
inline float moveTowards(float current, float target, float maxDelta) {
    maxDelta = std::max(maxDelta, 0.0f);
    const float diff = target - current;
    if (std::abs(diff) <= maxDelta) return target;
    return current + std::copysign(maxDelta, diff);
}

inline Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    maxDelta = std::max(maxDelta, 0.0f);
    const Vec3 diff = target - current;
    const float dist = glm::length(diff);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + diff * (maxDelta / dist);
}

// Wraps t into [0, length).
inline float repeat(float t, float length) {
    const float r = t - std::floor(t / length) * length;
    // A tiny negative t rounds up to exactly length; keep the half-open range.
    return r >= length ? 0.0f : r;
}

// Wraps an angle in degrees to (-180, 180]: 350 -> -10, -180 -> 180.
inline float signedAngle(float deg) {
    const float r = repeat(deg, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

// Shortest signed turn in degrees from angle a to angle b, in (-180, 180].
inline float deltaAngle(float a, float b) {
    return signedAngle(b - a);
}

inline bool approx(float a, float b, float eps = 1e-5f) {
    return std::abs(a - b) <= eps;
}
inline bool approx(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    return approx(a.x, b.x, eps) && approx(a.y, b.y, eps) && approx(a.z, b.z, eps);
}

} // namespace eng::math
