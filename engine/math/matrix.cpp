/*
 * Builds 4x4 transforms from position, rotation and scale, splits and inverts them, and makes
 * camera matrices, using glm. The functions share no state.
 */
#include "engine/math/matrix.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::math {

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns, not the rows, applies the scale before the rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

// Written here rather than taken from glm::decompose: that one rejects any matrix whose
// determinant is under float epsilon, which includes models scaled to millimetres (0.001).
TrsParts decompose(const Mat4& m) {
    TrsParts parts;
    parts.position = Vec3(m[3]);

    glm::mat3 axes(m);
    const Vec3 len(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    parts.scale = len;
    // A negative triple product means a mirrored basis. Lengths lose signs, so scale (2, -3, 1)
    // returns as (-2, 3, 1) with a half turn about Z, which is the same matrix.
    if (glm::dot(axes[0], glm::cross(axes[1], axes[2])) < 0.0f) parts.scale.x = -parts.scale.x;

    int flat = -1;
    for (int i = 0; i < 3; ++i) {
        if (len[i] > 0.0f) {
            axes[i] /= parts.scale[i];
        } else if (flat < 0) {
            flat = i;
        } else {
            return parts; // two flat axes: no rotation can be recovered
        }
    }
    if (flat >= 0) {
        // Cyclic order keeps the basis right-handed: for flat = 1, a = 2 and b = 0, and Z x X
        // gives Y.
        const int a = (flat + 1) % 3, b = (flat + 2) % 3;
        axes[flat] = glm::cross(axes[a], axes[b]);
    }
    parts.rotation = glm::normalize(glm::quat_cast(axes));
    return parts;
}

Mat4 inverseAffine(const Mat4& m) {
    return glm::affineInverse(m);
}

Vec3 transformPoint(const Mat4& m, const Vec3& point) {
    return Vec3(m * Vec4(point, 1.0f));
}

Vec3 transformDirection(const Mat4& m, const Vec3& dir) {
    // With w = 0 the translation drops out; scale still applies, so the result may not be unit
    // length.
    return Vec3(m * Vec4(dir, 0.0f));
}

Mat4 viewMatrix(const Vec3& position, const Quat& rotation) {
    const Mat4 unrotate = glm::mat4_cast(glm::conjugate(rotation));
    return glm::translate(unrotate, -position);
}

Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    return glm::perspectiveLH_NO(fovYDeg * kDeg2Rad, aspect, zNear, zFar);
}

} // namespace eng::math
