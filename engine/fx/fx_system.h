#pragma once

#include <string>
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

    void lateUpdate() override;

    void add(ParticleSystem* system);
    void remove(ParticleSystem* system);
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

    // How every particle system loaded so far is drawn, playing or not, each way once: the
    // renderer loads the images and prepares the drawing before a system that comes to life
    // mid-play first needs them.
    struct Look {
        std::string texture;
        bool additive = false;
        bool operator==(const Look&) const = default;
    };
    void noteLook(const Look& look);
    const std::vector<Look>& looks() const { return looks_; }

private:
    const Time& time_;
    std::vector<ParticleSystem*> systems_;
    std::vector<Look> looks_;
};

} // namespace eng
