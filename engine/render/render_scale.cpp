#include "engine/render/render_scale.h"

#include <algorithm>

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
        scale_ = std::max(floor, scale_ - 0.1f);
        slow_ = 0;
    } else if (quick_ >= kFramesToDecide) {
        scale_ = std::min(1.0f, scale_ + 0.1f);
        quick_ = 0;
    }
}

} // namespace eng
