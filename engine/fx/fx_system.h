#pragma once

#include <vector>

#include "engine/core/engine_system.h"

namespace eng {

class ParticleSystem;
class Time;

// Steps every enabled particle system once a frame, after the late updates, so particles leave from
// where their emitters ended the frame.
class FxSystem final : public EngineSystem {
public:
    explicit FxSystem(const Time& time);
    ~FxSystem() override;

    static FxSystem* current();

    void lateUpdate() override;

    void add(ParticleSystem* system);
    void remove(ParticleSystem* system);
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

private:
    const Time& time_;
    std::vector<ParticleSystem*> systems_;
};

} // namespace eng
