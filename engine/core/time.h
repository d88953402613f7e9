#pragma once

#include <cstdint>

namespace eng {

// Game time (scaled, stands still at time scale 0) and real time (unscaled), in seconds.
// The runner advances it once per frame with the frame's real delta; nothing reads the wall
// clock for it, so tests step time exactly.
class Time {
public:
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float time() const { return static_cast<float>(time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double timePrecise() const { return time_; }
    double unscaledTimePrecise() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
    // Inside a physics step this is the fixed step, elsewhere the frame's scaled delta.
    float stepDeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    // A single frame's delta is limited so a stall does not become one huge step.
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    void beginFrame(float realDelta) {
        if (realDelta < 0) realDelta = 0;
        if (realDelta > kMaxDelta) realDelta = kMaxDelta;
        unscaledDeltaTime_ = realDelta;
        deltaTime_ = realDelta * timeScale_;
        unscaledTime_ += realDelta;
        time_ += deltaTime_;
        ++frameCount_;
    }
    void setInFixedStep(bool on) { inFixedStep_ = on; }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace eng
