#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"

namespace eng {

class Time;

// Runs every tween of the engine in its update phase. Tween records live in a pool that only grows,
// so a frame with tweens running allocates nothing.
class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(const Time& time);
    ~TweenSystem() override;

    void update() override;

    enum class Kind : std::uint8_t {
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        AddLocalRotation,
        LookAt,
        LocalScale,
        Value, // generic: get/set through functions
        Call,  // delayed call
    };

    // Creates a tween; `target` is required for the transform kinds.
    Tween create(Kind kind, Object* target, float duration);
    // For the generic kind: the start comes from `get` when set, otherwise from `start`.
    Tween createValue(Object* target, std::function<Vec4()> get, Vec4 start, Vec4 end,
                      std::function<void(const Vec4&)> set, float duration);
    void setEnd(const Tween& t, Vec4 end);
    void setEnd(const Tween& t, Quat end);
    void setCall(const Tween& t, std::function<void()> fn);
    void setUp(const Tween& t, Vec3 up);

    int killTweensOf(Object* target, bool complete);
    bool isTweening(Object* target) const;
    // Tweens running or waiting.
    std::size_t activeCount() const;

private:
    friend class Tween;
    enum class State : std::uint8_t { Free, Running, Ended };

    struct Record {
        std::uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Value;
        bool hasTarget = false;
        bool started = false;
        bool ignoreTimeScale = false;
        Ease ease = kDefaultEase;
        LoopMode loopMode = LoopMode::Restart;
        int loops = 1; // -1 for endless
        int loopsDone = 0;
        float duration = 0;
        float delay = 0;
        float elapsed = 0; // within the current loop
        std::uint64_t createdFrame = 0;
        Ref<Object> target;
        Vec4 from{0}, to{0};
        Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
        Vec3 up{0, 1, 0};
        std::function<Vec4()> get;
        std::function<void(const Vec4&)> set;
        std::function<void()> call;
        std::function<void()> onComplete;
        std::function<void()> onKill;
    };

    Record* find(const Tween& t);
    Tween handleOf(std::uint32_t slot) const;
    // Advances one record by dt seconds of its clock.
    void advance(std::uint32_t slot, float dt);
    void start(Record& r);
    void apply(Record& r, float progress);
    void nextLoop(Record& r);
    // Ends a record: completed (final value and onComplete) or not, then onKill unless the target is gone.
    void finish(std::uint32_t slot, bool completed, bool targetGone);
    void release(Record& r, std::uint32_t slot);
    bool targetGone(const Record& r) const { return r.hasTarget && !r.target.get(); }
    void kill(const Tween& t, bool complete);

    const Time& time_;
    std::uint32_t serial_;
    std::deque<Record> records_; // stable addresses while callbacks add tweens
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_; // running slots, in creation order
    bool updating_ = false;
};

} // namespace eng
