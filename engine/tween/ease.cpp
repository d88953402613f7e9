/*
 * Maps a tween's linear progress to eased progress and ties each ease to its name. evaluateEase
 * settles both ends first, then works mainly from "in" curves: the local `out` mirrors one and
 * inOut joins two half-size copies. The name table is indexed by enum value and serves both
 * easeName and the enum registration.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/field_traits.h"
#include "engine/core/registration.h"

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola, each shifted to its own low point. As n equals d * d, the first arc
// reaches exactly 1 at t = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375 and climb back
// to 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In/out pairs built from an "in" curve.
template <class F> float inOut(F in, float t) {
    // `in` must give 1 at 1, or the halves would not meet at 0.5. With quad, t = 0.25 gives 0.25 /
    // 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float inElastic(float t) {
    // The formula alone gives about -0.0005 at 0, so the ends are set by hand.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

} // namespace

float evaluateEase(Ease ease, float t) {
    // The early returns also keep x within 0..1 for the curves below; beyond 1, circ would take
    // the root of a negative number.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto quad = [](float x) { return x * x; };
    auto cubic = [](float x) { return x * x * x; };
    auto quart = [](float x) { return x * x * x * x; };
    auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
    auto expo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); };
    auto circ = [](float x) { return 1 - std::sqrt(1 - x * x); };
    auto back = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
    // inOut halves its curve, so the larger constant makes up for it: InBack and InOutBack both
    // dip about 0.1 below 0.
    auto backInOut = [](float x) { return (kBackInOut + 1) * x * x * x - kBackInOut * x * x; };
    // Bounce is written the other way round: the "out" curve is the base and this mirrors it.
    auto inBounce = [](float x) { return 1 - outBounce(1 - x); };
    auto out = [t](auto in) { return 1 - in(1 - t); };

    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return quad(t);
    case Ease::OutQuad:
        return out(quad);
    case Ease::InOutQuad:
        return inOut(quad, t);
    case Ease::InCubic:
        return cubic(t);
    case Ease::OutCubic:
        return out(cubic);
    case Ease::InOutCubic:
        return inOut(cubic, t);
    case Ease::InQuart:
        return quart(t);
    case Ease::OutQuart:
        return out(quart);
    case Ease::InOutQuart:
        return inOut(quart, t);
    case Ease::InSine:
        return sine(t);
    case Ease::OutSine:
        return out(sine);
    case Ease::InOutSine:
        return inOut(sine, t);
    case Ease::InExpo:
        return expo(t);
    case Ease::OutExpo:
        return out(expo);
    case Ease::InOutExpo:
        return inOut(expo, t);
    case Ease::InCirc:
        return circ(t);
    case Ease::OutCirc:
        return out(circ);
    case Ease::InOutCirc:
        return inOut(circ, t);
    case Ease::InBack:
        return back(t);
    case Ease::OutBack:
        return out(back);
    case Ease::InOutBack:
        return inOut(backInOut, t);
    case Ease::InElastic:
        return inElastic(t);
    case Ease::OutElastic:
        return out(inElastic);
    case Ease::InOutElastic:
        return inOut(inElastic, t);
    case Ease::InBounce:
        return inBounce(t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return inOut(inBounce, t);
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

namespace {
// Must keep the order of the Ease enum, since the index is the enum value; an entry out of place
// would pair a name with the wrong curve.
constexpr std::string_view kEaseNames[] = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",  "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InSine",       "OutSine",   "InOutSine", "InExpo",
    "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc", "InBack",    "OutBack",
    "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
};

std::vector<std::pair<std::string, int>> easeNameList() {
    std::vector<std::pair<std::string, int>> names;
    for (int i = 0; i < int(std::size(kEaseNames)); ++i)
        names.emplace_back(std::string(kEaseNames[i]), i);
    return names;
}
} // namespace

std::string_view easeName(Ease ease) {
    // A negative value becomes a huge index here, so the single bound check covers both sides.
    auto i = static_cast<std::size_t>(ease);
    return i < std::size(kEaseNames) ? kEaseNames[i] : "Linear";
}

SN_REGISTER_ENUM(Ease, easeNameList())

} // namespace eng
