#pragma once

#include <vector>

#include "engine/core/engine_system.h"

namespace eng {

class Animator;
class Time;

// Steps every enabled animator once a frame, after the tweens, on game time.
class AnimSystem final : public EngineSystem {
public:
    explicit AnimSystem(const Time& time);
    ~AnimSystem() override;

    void update() override;
    void add(Animator* animator);
    void remove(Animator* animator);

private:
    const Time& time_;
    std::vector<Animator*> animators_;
};

} // namespace eng
