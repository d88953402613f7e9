#include "engine/render/render_scale.h"

#include <algorithm>
#include <cstddef>

namespace eng {

float RenderScale::floorFor(int screenHeight) {
    if (screenHeight <= kFloorLines) return 1;
    return std::max(0.5f, float(kFloorLines) / float(screenHeight));
}

void RenderScale::setFixed(float scale) {
    adaptive_ = false;
    scale_ = std::clamp(scale, 0.1f, 1.0f);
}

void RenderScale::setAdaptive() {
    adaptive_ = true;
    slow_ = quick_ = 0;
}

std::vector<float> RenderScale::reachable(int screenHeight) const {
    if (!adaptive_) return {scale_};
    // Each step down and up from the scale now, with frameTook's own arithmetic, until no step
    // gives a scale not yet listed (a bound in case the rounding of the steps never repeats).
    const float floor = floorFor(screenHeight);
    std::vector<float> scales{std::clamp(scale_, floor, 1.0f)};
    auto add = [&](float s) {
        if (std::find(scales.begin(), scales.end(), s) == scales.end()) scales.push_back(s);
    };
    for (std::size_t i = 0; i < scales.size() && scales.size() < 64; ++i) {
        const float s = scales[i];
        add(std::max(floor, s - kStep));
        add(std::min(1.0f, s + kStep));
    }
    return scales;
}

int RenderScale::pixels(int full, float scale) {
    return std::max(1, int(float(full) * scale + 0.5f));
}

void RenderScale::frameTook(float seconds, int screenHeight) {
    if (!adaptive_) return;
    const float floor = floorFor(screenHeight);
    scale_ = std::clamp(scale_, floor, 1.0f);
    // Slow: the target missed (by more than the jitter of a paced frame). Quick: the pixels drawn
    // could grow by a third (the step up) and still make the target.
    const bool slow = seconds > kTargetFrameSeconds * 1.03f;
    const bool quick = seconds < kTargetFrameSeconds * 0.7f;
    slow_ = slow ? slow_ + 1 : 0;
    quick_ = quick ? quick_ + 1 : 0;
    if (slow_ >= kFramesToDecide) {
        scale_ = std::max(floor, scale_ - kStep);
        slow_ = 0;
    } else if (quick_ >= kFramesToDecide) {
        scale_ = std::min(1.0f, scale_ + kStep);
        quick_ = 0;
    }
}

} // namespace eng
