#pragma once

// 4x4 transforms. Matrices are column-major and act on column vectors: world = M * local.
#include "engine/math/types.h"

namespace eng::math {

struct TrsParts {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

// Scales, then rotates, then translates.
Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

// Splits a matrix made by trs (no shear, no projection) back into its parts. A mirrored
// matrix comes back with a negative x scale. When an axis is scaled to zero its direction
// is rebuilt from the other two; with more than one flat axis the rotation is identity.
TrsParts decompose(const Mat4& m);

// Inverse of a matrix whose last row is (0, 0, 0, 1), such as any trs or view matrix.
Mat4 inverseAffine(const Mat4& m);

Vec3 transformPoint(const Mat4& m, const Vec3& point);
Vec3 transformDirection(const Mat4& m, const Vec3& dir);

// World to camera for a camera at `position` turned by `rotation`: the camera looks
// along its +Z with +Y up, and view space keeps that frame.
Mat4 viewMatrix(const Vec3& position, const Quat& rotation);

// Left-handed perspective for OpenGL clip space: view-space +Z between zNear and zFar
// maps to depth -1..1. fovY is the full vertical angle in degrees.
Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);

} // namespace eng::math
