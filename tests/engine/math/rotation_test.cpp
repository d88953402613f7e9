/*
 * Pins down the rotation conventions: angles in degrees, pitch about x, yaw about y and roll about
 * z, with forward along +z. Different Euler triples can mean one rotation, so most round trips
 * compare the rotations and not the angles; single angles are compared only where the expected
 * triple is fixed. The later tests cover look rotations, headings, interpolation and stepping, and
 * lean on fromEuler and angleAxis for their expected values.
 */
#include "engine/math/rotation.h"

#include "engine/math/scalar.h"
#include "tests/engine/math/math_expect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::math {
namespace {

using test::sameRotation;
using test::vecNear;

TEST(Euler, PositivePitchLooksDownAndPositiveYawTurnsRight) {
    // At 30 degrees the pitched forward is (0, -0.5, 0.866) and the yawed one (0.5, 0, 0.866).
    const float a = 30;
    const float s = std::sin(a * kDeg2Rad), c = std::cos(a * kDeg2Rad);
    EXPECT_TRUE(vecNear(forwardOf(fromEuler({a, 0, 0})), {0, -s, c}));
    EXPECT_TRUE(vecNear(forwardOf(fromEuler({0, a, 0})), {s, 0, c}));
    EXPECT_TRUE(vecNear(forwardOf(angleAxis(a, kRight)), {0, -s, c}));
}

TEST(Euler, PitchQuaternionHoldsSineOfHalfTheAngle) {
    for (float pitch : {10.0f, 45.0f, -30.0f, 170.0f}) {
        // Reads the raw components, so unlike sameRotation this also fixes the sign: -q would
        // fail.
        const Quat q = fromEuler({pitch, 0, 0});
        EXPECT_NEAR(q.x, std::sin(pitch * 0.5f * kDeg2Rad), 1e-6f) << pitch;
        EXPECT_NEAR(q.w, std::cos(pitch * 0.5f * kDeg2Rad), 1e-6f) << pitch;
    }
}

TEST(Euler, AppliesRollThenPitchThenYaw) {
    const struct {
        Vec3 euler;
        Vec3 local, expected;
    } cases[] = {
        // Pitch before yaw: looking straight down, a yaw no longer moves the forward.
        {{90, 90, 0}, kForward, {0, -1, 0}},
        // Roll before yaw: right is rolled up first, and yaw leaves up alone.
        {{0, 90, 90}, kRight, {0, 1, 0}},
        // Roll before pitch: the rolled-up right is then pitched onto forward.
        {{90, 0, 90}, kRight, {0, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(vecNear(fromEuler(c.euler) * c.local, c.expected)) << test::str(c.euler);
}

TEST(Euler, ReadsBackEachComponentInZeroTo360) {
    // The pitches all stay short of the poles. A pitch of 100 is the same rotation as 80 with yaw
    // and roll turned by 180, so its own numbers need not come back. Yaw 750 wraps to 30 and roll
    // -200 to 160.
    const struct {
        Vec3 in, out;
    } cases[] = {
        {{10, 200, 30}, {10, 200, 30}},     {{-10, -90, -45}, {350, 270, 315}},
        {{350, 190, 270}, {350, 190, 270}}, {{45, 750, -200}, {45, 30, 160}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},   {{-89, 181, 359}, {271, 181, 359}},
    };
    for (const auto& c : cases) {
        const Vec3 e = toEuler(fromEuler(c.in));
        // deltaAngle compares round the circle, so 359.9999 against 0 is a hair off and not a
        // whole turn.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(deltaAngle(e[i], c.out[i]), 0, 1e-3f) << test::str(c.in);
    }
    EXPECT_NEAR(signedAngle(toEuler(fromEuler({-10, 0, 0})).x), -10, 1e-3f);
}

TEST(Euler, RoundTripsTheRotationOverAGrid) {
    // The twelfth pitch step lands exactly on 90 (-360 + 12 * 37.5), so the grid meets a pole as
    // well as pitches beyond it, whose angles may come back as another triple.
    for (float p = -360; p <= 360; p += 37.5f)
        for (float y = -360; y <= 360; y += 41.0f)
            for (float r = -360; r <= 360; r += 43.0f) {
                const Quat q = fromEuler({p, y, r});
                const Vec3 e = toEuler(q);
                for (int i = 0; i < 3; ++i) {
                    // The grid holds 20 * 18 * 17 = 6120 triples; ASSERT ends the test at the
                    // first bad one instead of reporting them all.
                    ASSERT_GE(e[i], 0.0f);
                    ASSERT_LT(e[i], 360.0f);
                }
                ASSERT_TRUE(sameRotation(fromEuler(e), q)) << p << " " << y << " " << r;
            }
}

TEST(Euler, FoldsRollIntoYawAtThePoles) {
    // At a pole yaw and roll turn about the same vertical line, so only one combined angle is
    // defined and roll is expected as 0. Looking down that angle is yaw - roll, 30 - 20 = 10;
    // looking up it is yaw + roll, 30 + 20 = 50.
    const struct {
        Vec3 in, out;
    } cases[] = {
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},   // looking down, roll turns the view against yaw
        {{-90, 30, 20}, {270, 50, 0}}, // looking up, with it
    };
    for (const auto& c : cases) {
        const Vec3 e = toEuler(fromEuler(c.in));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(deltaAngle(e[i], c.out[i]), 0, 1e-2f) << test::str(c.in);
    }
}

TEST(Euler, StaysExactCloseToThePoles) {
    // The sine of 89.99 degrees is about 1.5e-8 below 1, which rounds to 1 in float. A pitch read
    // from an arcsine alone would snap to 90 there and miss the tolerance of 0.001 degrees.
    for (float pitch : {89.9f, 89.99f, 89.999f, 89.9999f, 90.0f, 90.001f, -89.999f, -90.0f, 270.0001f})
        for (float yaw : {0.0f, 40.0f, 215.0f})
            for (float roll : {0.0f, 25.0f, -130.0f}) {
                const Quat q = fromEuler({pitch, yaw, roll});
                EXPECT_TRUE(sameRotation(fromEuler(toEuler(q)), q)) << pitch << " " << yaw << " " << roll;
            }
}

TEST(LookRotation, TurnsForwardOntoKnownDirections) {
    // Lengths other than 1, as in (0, 0, -3), show that only the direction counts. For (1, 1, 0) a
    // pitch of -45 raises the view before the yaw of 90 turns it to +x.
    const struct {
        Vec3 forward;
        Vec3 euler;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0}},    {{1, 0, 0}, {0, 90, 0}},  {{0, 0, -3}, {0, 180, 0}},
        {{-1, 0, 0}, {0, 270, 0}}, {{0, -1, 1}, {45, 0, 0}}, {{1, 1, 0}, {-45, 90, 0}},
    };
    for (const auto& c : cases) {
        const Quat q = lookRotation(c.forward);
        EXPECT_TRUE(sameRotation(q, fromEuler(c.euler))) << test::str(c.forward);
        EXPECT_TRUE(vecNear(forwardOf(q), glm::normalize(c.forward)));
    }
}

TEST(LookRotation, KeepsTheGivenUp) {
    const Quat q = lookRotation(kForward, {1, 0, 0});
    EXPECT_TRUE(vecNear(forwardOf(q), kForward));
    EXPECT_TRUE(vecNear(upOf(q), {1, 0, 0}));
    // An up that leans forward is projected onto the plane across forward.
    EXPECT_TRUE(vecNear(upOf(lookRotation(kRight, {1, 1, 0})), kUp));
}

TEST(LookRotation, PitchesStraightUpOrDownFromFacingForward) {
    // A vertical forward runs along the world up, which leaves the yaw open; the expected answer
    // is a pure pitch with yaw 0.
    const Quat up = lookRotation({0, 1, 0});
    EXPECT_TRUE(vecNear(forwardOf(up), {0, 1, 0}));
    EXPECT_TRUE(sameRotation(up, fromEuler({-90, 0, 0})));
    EXPECT_TRUE(sameRotation(lookRotation({0, -2, 0}), fromEuler({90, 0, 0})));
    // A zero vector has no direction and must give no turn, not NaN from a division by its length.
    EXPECT_TRUE(sameRotation(lookRotation({0, 0, 0}), Quat(1, 0, 0, 0)));
}

TEST(LookRotation, StaysOrthonormalJustOffStraightUp) {
    // A hair off vertical, where a clamped right vector would skew the basis.
    const Vec3 forward = glm::normalize(Vec3(0.001f, 1, 0.001f));
    const Quat q = lookRotation(forward);
    EXPECT_NEAR(glm::length(q), 1, 1e-5f);
    EXPECT_TRUE(vecNear(forwardOf(q), forward));
    EXPECT_NEAR(glm::dot(upOf(q), forward), 0, 1e-4f);
    // Forward leans only about 0.0014 off vertical, so up lies almost level with a y of about that
    // size.
    EXPECT_NEAR(upOf(q).y, 0, 1e-2f);
}

TEST(Heading, MeasuresYawFromAbove) {
    // Height plays no part: (0, 7, 1) still heads 0, and a purely vertical direction gives 0 as
    // well. Directions to the left count on past 180, so (-1, 0, -1) is 225 and not -135.
    const struct {
        Vec3 dir;
        float deg;
    } cases[] = {{{0, 0, 1}, 0},  {{1, 0, 0}, 90},    {{0, 0, -1}, 180}, {{-1, 0, 0}, 270},
                 {{2, 0, 2}, 45}, {{-1, 0, -1}, 225}, {{0, 7, 1}, 0},    {{0, 1, 0}, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(heading(c.dir), c.deg, 1e-4f) << test::str(c.dir);
    // The pitch of 20 shortens the level part of forward without turning it.
    for (float yaw : {15.0f, 100.0f, 300.0f})
        EXPECT_NEAR(heading(forwardOf(fromEuler({20, yaw, 0}))), yaw, 1e-3f);
}

TEST(AngleBetween, IsTheTurnFromOneToTheOther) {
    const Quat a = fromEuler({0, 30, 0});
    EXPECT_NEAR(angleBetween(a, fromEuler({0, 100, 0})), 70, 1e-3f);
    EXPECT_NEAR(angleBetween(a, -a), 0, 1e-3f);
    // Yaw 380 is yaw 20, so the turn from 30 is 10 degrees and not 350.
    EXPECT_NEAR(angleBetween(a, fromEuler({0, 30 + 350, 0})), 10, 1e-3f);
    // Small turns stay accurate, where 2 * acos(w) loses them to rounding.
    EXPECT_NEAR(angleBetween(Quat(1, 0, 0, 0), angleAxis(0.01f, kUp)), 0.01f, 1e-4f);
}

TEST(Interpolation, TakesTheShortWay) {
    const Quat from = Quat(1, 0, 0, 0);
    const Quat to = angleAxis(350, kUp); // a 10 degree turn left, stored the long way round
    for (auto* interpolate : {&slerp, &nlerp}) {
        // At 350 degrees w is cos(175), so the dot product with from is negative. Without a change
        // of sign the halfway heading would be 175.
        const Quat mid = interpolate(from, to, 0.5f);
        EXPECT_NEAR(heading(forwardOf(mid)), 355, 1e-3f);
        EXPECT_TRUE(sameRotation(interpolate(from, -angleAxis(10, kUp), 0.5f), angleAxis(5, kUp)));
        EXPECT_TRUE(sameRotation(interpolate(from, to, 1), to));
        EXPECT_NEAR(glm::length(interpolate(from, to, 0.3f)), 1, 1e-6f);
    }
    // Only slerp turns at an even rate. A normalised linear blend would reach about 21.6 degrees
    // here, while at one half the two agree, so the loop can test both.
    EXPECT_TRUE(sameRotation(slerp(from, angleAxis(90, kUp), 0.25f), angleAxis(22.5f, kUp)));
}

TEST(RotateTowards, StepsByAtMostTheGivenAngleAndLandsExactly) {
    const Quat target = fromEuler({0, 90, 0});
    Quat q(1, 0, 0, 0);
    q = rotateTowards(q, target, 30);
    EXPECT_TRUE(sameRotation(q, fromEuler({0, 30, 0})));
    q = rotateTowards(q, target, 30);
    q = rotateTowards(q, target, 40);
    // After steps to 30 and 60 only 30 degrees remain, less than the step of 40. Exact equality
    // asks for the target itself, free of rounding.
    EXPECT_EQ(q, target);
    // A negative step must hold still, not turn away from the target.
    EXPECT_TRUE(sameRotation(rotateTowards(q, fromEuler({0, 0, 0}), -5), q));
}

} // namespace
} // namespace eng::math
