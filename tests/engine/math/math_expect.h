/*
 * Gives the math tests gtest checks that compare vectors and rotations within a tolerance and, on
 * failure, print both vectors or the angle between the rotations.
 */
#pragma once

#include "engine/math/rotation.h"
#include "engine/math/types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace eng::test {

inline std::string str(const Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline testing::AssertionResult vecNear(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
    // The tolerance holds for each axis alone, so points up to about 1.7 * tol apart can still
    // pass. A NaN component fails its comparison and with it the check.
    const Vec3 d = actual - expected;
    if (std::abs(d.x) <= tol && std::abs(d.y) <= tol && std::abs(d.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << str(actual) << " is not " << str(expected) << " within " << tol;
}

// q and -q are the same rotation, so compare by the angle between them.
inline testing::AssertionResult sameRotation(const Quat& actual, const Quat& expected, float tolDeg = 1e-3f) {
    const float angle = math::angleBetween(actual, expected);
    if (angle <= tolDeg) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

} // namespace eng::test
