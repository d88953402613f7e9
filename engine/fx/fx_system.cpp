#include "engine/fx/fx_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"

namespace eng {
namespace {

[[maybe_unused]] const bool g_registered =
    SystemRegistry::add(SystemOrder::Particles, [](Engine& e) -> std::unique_ptr<EngineSystem> {
        return std::make_unique<FxSystem>(e.time());
    });

} // namespace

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

void FxSystem::noteLook(const Look& look) {
    if (std::find(looks_.begin(), looks_.end(), look) == looks_.end()) looks_.push_back(look);
}

void FxSystem::add(ParticleSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void FxSystem::remove(ParticleSystem* system) {
    std::erase(systems_, system);
}

} // namespace eng
