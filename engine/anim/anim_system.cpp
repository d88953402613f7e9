/*
 * Keeps the list of animators, which add themselves when enabled and remove themselves when
 * disabled, and advances each by the same frame delta time.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace eng {
namespace {

[[maybe_unused]] const bool g_registered =
    SystemRegistry::add(SystemOrder::Animators, [](Engine& e) -> std::unique_ptr<EngineSystem> {
        return std::make_unique<AnimSystem>(e.time());
    });

} // namespace

AnimSystem::AnimSystem(const Time& time) : time_(time) {
    SystemSlot<AnimSystem>::take(this);
    animators_.reserve(64);
}

AnimSystem::~AnimSystem() {
    SystemSlot<AnimSystem>::release(this);
}

void AnimSystem::update() {
    const float dt = time_.deltaTime();
    // Indexed, since an animator added during a step may reallocate the vector and invalidate
    // iterators.
    for (std::size_t i = 0; i < animators_.size(); ++i)
        animators_[i]->step(dt);
}

// Adding twice has no effect, so no animator is stepped twice a frame.
void AnimSystem::add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimSystem::remove(Animator* animator) {
    std::erase(animators_, animator);
}

} // namespace eng
