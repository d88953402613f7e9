/*
 * Checks the matrix helpers mostly by round trip: a matrix is built from position, rotation and
 * scale, then taken apart or inverted, and the outcome is compared with what went in. Where a
 * mirrored scale allows several valid sets of parts, the rebuilt matrix is compared instead. The
 * camera tests share a fixture that carries world points into clip space, so view and projection
 * are checked together.
 */
#include "engine/math/matrix.h"

#include "engine/math/rotation.h"
#include "tests/engine/math/math_expect.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace eng::math {
namespace {

using test::sameRotation;
using test::vecNear;

// glm stores columns first, so a[c][r] is row r of column c. The tolerance is absolute, for each
// element.
bool matNear(const Mat4& a, const Mat4& b, float tol = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > tol) return false;
    return true;
}

TEST(Trs, ScalesThenRotatesThenTranslates) {
    // Forward (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 onto (2, 0, 0) and moved
    // to (3, 2, 3). A direction leaves out the move.
    const Mat4 m = trs({1, 2, 3}, fromEuler({0, 90, 0}), {2, 2, 2});
    EXPECT_TRUE(vecNear(transformPoint(m, kForward), {3, 2, 3}));
    EXPECT_TRUE(vecNear(transformDirection(m, kForward), {2, 0, 0}));
}

TEST(Decompose, RecoversThePartsOfTrs) {
    // The one negative scale stands on x, where decompose puts a mirror, so the parts can be
    // compared directly.
    const struct {
        Vec3 position, euler, scale;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, -2, 3}, {30, 200, -45}, {1, 1, 1}},
        {{5, 0, -7}, {-80, 10, 170}, {2, 0.5f, 3}},
        {{0.1f, 0.2f, 0.3f}, {10, 20, 30}, {0.001f, 0.001f, 0.001f}}, // a model authored in millimetres
        {{4, 4, 4}, {0, 135, 0}, {-1, 2, 1}},                         // mirrored
    };
    for (const auto& c : cases) {
        const Quat rotation = fromEuler(c.euler);
        const TrsParts parts = decompose(trs(c.position, rotation, c.scale));
        EXPECT_TRUE(vecNear(parts.position, c.position)) << test::str(c.euler);
        EXPECT_TRUE(sameRotation(parts.rotation, rotation, 1e-2f)) << test::str(c.euler);
        // The default tolerance of 1e-4 would be a tenth of the 0.001 scale; 1e-5 keeps it to one
        // percent.
        EXPECT_TRUE(vecNear(parts.scale, c.scale, 1e-5f)) << test::str(c.euler);
    }
}

TEST(Decompose, PutsAnyMirrorOnX) {
    const Mat4 m = trs({1, 2, 3}, fromEuler({20, 40, 60}), {1, -2, 3});
    // Scale (1, -2, 3) equals (-1, 2, 3) followed by a half turn about z, so the rotation comes
    // back different too and only the rebuilt matrix can match.
    const TrsParts parts = decompose(m);
    EXPECT_LT(parts.scale.x, 0);
    EXPECT_GT(parts.scale.y, 0);
    EXPECT_TRUE(matNear(trs(parts.position, parts.rotation, parts.scale), m));
}

TEST(Decompose, KeepsTheRotationOfAFlattenedAxis) {
    const Quat rotation = fromEuler({15, 60, 5});
    for (int flat = 0; flat < 3; ++flat) {
        Vec3 scale(2);
        // A zero scale wipes out one column of the matrix. The other two still fix the rotation,
        // as the third axis is perpendicular to both.
        scale[flat] = 0;
        const TrsParts parts = decompose(trs({1, 1, 1}, rotation, scale));
        EXPECT_TRUE(sameRotation(parts.rotation, rotation, 1e-2f)) << flat;
        EXPECT_TRUE(vecNear(parts.scale, scale)) << flat;
    }
    // With two columns gone the turn about the remaining axis is lost, and no rotation is
    // expected.
    EXPECT_TRUE(sameRotation(decompose(trs({}, rotation, {0, 0, 1})).rotation, Quat(1, 0, 0, 0)));
}

TEST(InverseAffine, UndoesTrs) {
    const Mat4 m = trs({3, -1, 2}, fromEuler({25, 70, -10}), {2, 3, 0.5f});
    EXPECT_TRUE(matNear(inverseAffine(m) * m, Mat4(1)));
}

struct CameraFixture : testing::Test {
    const Vec3 eye{2, 1.6f, -3};
    const Quat rotation = fromEuler({15, 120, 0});
    const float zNear = 0.1f, zFar = 100;
    // Members initialise in the order they are declared, so this must stay below the four values
    // it reads.
    const Mat4 viewProj = perspective(60, 16.0f / 9.0f, zNear, zFar) * viewMatrix(eye, rotation);

    Vec4 clip(const Vec3& world) const { return viewProj * Vec4(world, 1); }
    // Tests before the divide by w, against OpenGL's clip volume of -w to w on each axis. A point
    // behind the eye has a negative w and fails.
    static bool inFrustum(const Vec4& c) {
        return c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
    }
};

TEST_F(CameraFixture, SeesWhatIsAheadAndNotWhatIsBehind) {
    for (float d : {0.2f, 1.0f, 50.0f, 99.0f})
        EXPECT_TRUE(inFrustum(clip(eye + forwardOf(rotation) * d))) << d;
    for (float d : {-0.2f, -1.0f, -50.0f})
        EXPECT_FALSE(inFrustum(clip(eye + forwardOf(rotation) * d))) << d;
    // Straight ahead but past zFar, so depth alone must reject it.
    EXPECT_FALSE(inFrustum(clip(eye + forwardOf(rotation) * 101.0f)));
}

TEST_F(CameraFixture, MapsNearAndFarToOpenGlDepth) {
    const Vec4 nearPoint = clip(eye + forwardOf(rotation) * zNear);
    const Vec4 farPoint = clip(eye + forwardOf(rotation) * zFar);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-3f);
}

TEST_F(CameraFixture, KeepsRightOnTheRightAndUpAtTheTop) {
    const Vec3 ahead = eye + forwardOf(rotation) * 5.0f;
    // One unit aside at depth 5 must land on the positive half of its own screen axis and in the
    // middle of the other; a change of handedness would flip the sign of x.
    const Vec4 right = clip(ahead + rightOf(rotation));
    const Vec4 up = clip(ahead + upOf(rotation));
    EXPECT_GT(right.x / right.w, 0.1f);
    EXPECT_NEAR(right.y / right.w, 0, 1e-4f);
    EXPECT_GT(up.y / up.w, 0.1f);
    EXPECT_NEAR(up.x / up.w, 0, 1e-4f);
}

TEST(ViewMatrix, AgreesWithALeftHandedLookAt) {
    const Vec3 eye{1, 2, 3}, target{-4, 0, 8};
    // The line to the target is not vertical, which matters because kUp would then give neither
    // side a right vector.
    EXPECT_TRUE(matNear(viewMatrix(eye, lookRotation(target - eye)), glm::lookAtLH(eye, target, kUp)));
}

} // namespace
} // namespace eng::math
