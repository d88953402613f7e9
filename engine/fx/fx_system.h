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

    static FxSystem* current();

    void lateUpdate() override;

    void add(ParticleSystem* system);
    void remove(ParticleSystem* system);
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

    // The images of every particle system loaded so far, playing or not, each once: the renderer
    // loads them before a system that comes to life mid-play first needs one.
    void noteTexture(const std::string& name);
    const std::vector<std::string>& textures() const { return textures_; }

private:
    const Time& time_;
    std::vector<ParticleSystem*> systems_;
    std::vector<std::string> textures_;
};

} // namespace eng
