#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"

namespace eng {

class ParticleSystem;
class Texture;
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

    // The image a particle system names, under the assets folder: loaded once for every system
    // that names it, and null for an empty name or a file that cannot be read (logged once; the
    // particles are drawn as dots).
    Texture* image(const std::string& name);

private:
    const Time& time_;
    std::vector<ParticleSystem*> systems_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> images_;
};

} // namespace eng
