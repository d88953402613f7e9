#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registration.h"

namespace eng {

class Transform;

// Plays an animator controller on this object's transform and its children. Parameters are named
// as in the controller; setting one the controller lacks logs a warning and does nothing.
// Stepped by the animation system on game time. Hiding the object resets it to the default state.
class Animator final : public Component {
public:
    SN_COMPONENT(Animator)

    std::shared_ptr<AnimatorController> controller;
    // Off: clips do not move or turn the object itself (another part, e.g. a navigation agent, does).
    bool applyRootMotion = true;
    float speed = 1;

    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // The state playing (the one being left, during a cross-fade); "" without a controller.
    std::string_view currentStateName() const;
    bool isInTransition() const { return next_ >= 0; }
    // Seconds since the current state began.
    float stateTime() const { return time_; }
    // Jumps to a state at once; a warning if there is none of that name.
    void play(std::string_view state);

    // One step of dt seconds; called by the animation system.
    void step(float dt);

    void SetTrigger(std::string value) { setTrigger(value); }
    void Play(std::string value) { play(value); }

    void onEnable() override;
    void onDisable() override;

private:
    using Type = AnimatorParameter::Type;
    bool ensureReady();
    // The parameter's index, or -1 after a warning (unknown name or other type).
    int parameter(std::string_view name, Type type, bool typeMatters = true) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void startTransition(const AnimatorTransition& t);
    void applyState(int state, float time, float weight);
    void bind();
    std::string label() const;

    const AnimatorController* ready_ = nullptr; // the controller the runtime state was made for
    std::vector<float> values_;
    int current_ = 0;
    float time_ = 0;
    int next_ = -1;
    float nextTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    // Per clip, per curve: the transform it moves (null: missing, or root motion switched off).
    std::vector<std::vector<Ref<Transform>>> bindings_;
    bool bound_ = false;
    mutable std::vector<std::string> warned_; // parameter names already warned about
};

} // namespace eng
