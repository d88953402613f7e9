/*
 * Steps the enabled particle systems once a frame and shares their images by name. Particle
 * systems add themselves when enabled and remove themselves when disabled. The list holds plain
 * pointers and owns nothing, so the removal must come before a system dies.
 */
#include "engine/fx/fx_system.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

[[maybe_unused]] const bool g_registered =
    SystemRegistry::add(SystemOrder::Particles, [](Engine& e) -> std::unique_ptr<EngineSystem> {
        return std::make_unique<FxSystem>(e.time());
    });

} // namespace

// The clock is kept by reference, so it must outlive this system.
FxSystem::FxSystem(const Time& time) : time_(time) {
    SystemSlot<FxSystem>::take(this);
    systems_.reserve(64);
}

FxSystem::~FxSystem() {
    SystemSlot<FxSystem>::release(this);
}

void FxSystem::lateUpdate() {
    const float dt = time_.deltaTime();
    if (dt <= 0) return;
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->simulate(dt);
}

Texture* FxSystem::image(const std::string& name) {
    if (name.empty()) return nullptr;
    for (auto& [n, t] : images_)
        if (n == name) return t.get();
    std::shared_ptr<Texture> t;
    try {
        t = Assets::load<Texture>(name);
    } catch (const LoadError& e) {
        Log::error(std::string(e.what()) + "; its particles are drawn as dots.");
    }
    // A failed load is stored as null too, so a bad name is read and logged once rather than at
    // each call.
    images_.emplace_back(name, t);
    return t.get();
}

void FxSystem::add(ParticleSystem* system) {
    // A system listed twice would be stepped twice a frame.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void FxSystem::remove(ParticleSystem* system) {
    std::erase(systems_, system);
}

} // namespace eng
