/*
 * Checks the float and vector helpers at their edges: the points where angles wrap, steps that are
 * negative or longer than the way left, and ranges of no length.
 */
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

namespace eng::math {
namespace {

TEST(SignedAngle, WrapsIntoMinus180To180) {
    // Both 180 and -180 must give 180, so the range leaves out its lower end.
    const struct {
        float in, out;
    } cases[] = {{350, -10}, {10, 10},    {0, 0},      {180, 180},     {-180, 180},
                 {540, 180}, {-190, 170}, {190, -170}, {720.5f, 0.5f}, {-359, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(signedAngle(c.in), c.out, 1e-4f) << c.in;
}

TEST(Repeat, StaysInsideHalfOpenRange) {
    EXPECT_FLOAT_EQ(repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(repeat(360, 360), 0);
    // -1e-6 + 360 rounds to 360 in float; the result must still be below the length.
    EXPECT_LT(repeat(-1e-6f, 360), 360.0f);
    EXPECT_GE(repeat(-1e-6f, 360), 0.0f);
}

TEST(DeltaAngle, TakesTheShortWayAcrossZero) {
    // 10 - 350 is -340, and a full turn more makes it 20.
    EXPECT_NEAR(deltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(deltaAngle(10, 350), -20, 1e-4f);
    EXPECT_NEAR(deltaAngle(170, -170), 20, 1e-4f);
    EXPECT_NEAR(deltaAngle(-720, 30), 30, 1e-4f);
    // An exact half turn could go either way; it counts as positive.
    EXPECT_NEAR(deltaAngle(0, 180), 180, 1e-4f);
}

TEST(MoveTowards, StepsWithoutOvershooting) {
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(moveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(moveTowards(5, 10, -3), 5);

    EXPECT_TRUE(approx(moveTowards(Vec3(0), Vec3(0, 0, 10), 4), Vec3(0, 0, 4)));
    // The distance of 0.5 is under the step of 4, so the target must come back exactly.
    EXPECT_EQ(moveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3.5f), 4), Vec3(1, 2, 3.5f));
    EXPECT_EQ(moveTowards(Vec3(0), Vec3(0, 0, 10), -1), Vec3(0));
}

TEST(InverseLerp, UndoesLerpAndSurvivesAnEmptyRange) {
    EXPECT_FLOAT_EQ(inverseLerp(2, 6, lerp(2, 6, 0.25f)), 0.25f);
    // A falling range works too: (5 - 6) / (2 - 6) = 0.25.
    EXPECT_FLOAT_EQ(inverseLerp(6, 2, 5), 0.25f);
    // Here the division would be 0 / 0, so 0 is expected instead of NaN.
    EXPECT_FLOAT_EQ(inverseLerp(3, 3, 3), 0);
}

} // namespace
} // namespace eng::math
