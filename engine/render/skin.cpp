/*
 * Names skeleton nodes by walking up their parents, and blends joint matrices to move single
 * points.
 */
#include "engine/render/skin.h"

namespace eng {

std::string Skin::path(int node) const {
    std::string out;
    for (int n = node; n >= 0; n = nodes[std::size_t(n)].parent)
        out = out.empty() ? nodes[std::size_t(n)].name : nodes[std::size_t(n)].name + "/" + out;
    return out;
}

Vec3 skinPoint(std::span<const Mat4> jointMatrices, const SkinWeights& w, Vec3 p, float wComponent) {
    Mat4 blended(0);
    // Zero weights are skipped, so the joint index in an unused slot is never read.
    for (int i = 0; i < 4; ++i)
        if (w.weights[i] != 0) blended += jointMatrices[w.joints[std::size_t(i)]] * w.weights[i];
    return Vec3(blended * Vec4(p, wComponent));
}

} // namespace eng
