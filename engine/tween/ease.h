#pragma once

#include <string_view>

namespace eng {

// Shapes of a tween's progress over its duration. In* start slow, Out* end slow, InOut* both.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween has unless it is given another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1; 0 maps to 0 and 1 to 1 (Back and Elastic overshoot in between).
float evaluateEase(Ease ease, float t);

// Scene files spell eases by these names ("Linear", "OutQuad", ...).
std::string_view easeName(Ease ease);

} // namespace eng
