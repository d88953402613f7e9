/*
 * Runs a controller's state machine and writes the resulting pose to the transforms of its object
 * and those below. Setters store parameter values as floats; step() then advances the clocks, lets
 * at most one transition start, and applies the current state's clip, with the next state's
 * blended over it during a fade. Set-up is lazy: ensureReady() resets everything for a new
 * controller, and the first step after that binds curve paths to transforms. next_ is -1 while no
 * fade is running.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace eng {

SN_REGISTER_COMPONENT(Animator, Component) {
    r.field("controller", &Animator::controller);
    r.field("applyRootMotion", &Animator::applyRootMotion);
    r.field("speed", &Animator::speed);
    r.method("SetTrigger", &Animator::SetTrigger);
    r.method("Play", &Animator::Play);
}

std::string Animator::label() const {
    return "Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) + "'";
}

void Animator::onEnable() {
    if (auto* s = system<AnimSystem>()) s->add(this);
    ensureReady();
}

// Hiding the object resets the state machine: shown again (an object reused from a pool), it
// starts over from the default state with the controller's default parameter values.
void Animator::onDisable() {
    if (auto* s = system<AnimSystem>()) s->remove(this);
    ready_ = nullptr;
}

// ready_ remembers which controller the values and state indices were built for, so assigning
// another one resets them on the next call. Setters call this too, so a parameter set while the
// object is disabled survives the following onEnable(), which finds the work done.
bool Animator::ensureReady() {
    if (!controller) return false;
    if (ready_ == controller.get()) return true;
    ready_ = controller.get();
    values_.clear();
    for (const auto& p : controller->parameters)
        values_.push_back(p.defaultValue);
    current_ = controller->defaultState;
    time_ = 0;
    next_ = -1;
    bound_ = false;
    return true;
}

namespace {
// The transform a curve's path leads to: from the animator's object, or else from the first
// object below it at any depth named as the path begins (a model's skeleton inside the rig).
Transform* findTarget(Transform& root, std::string_view path) {
    if (path.empty()) return &root;
    if (Transform* t = root.find(path)) return t;
    const std::string_view first = path.substr(0, path.find('/'));
    const std::string_view rest =
        first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
    // Breadth first: children are appended while the index moves on, so the shallowest match wins.
    // For "Hips/Spine" the first object named Hips is taken and Spine looked up from it; if that
    // fails, no other Hips is tried.
    std::vector<Transform*> open(root.children().begin(), root.children().end());
    for (std::size_t i = 0; i < open.size(); ++i) {
        Transform* t = open[i];
        if (t->gameObject()->name == first) return rest.empty() ? t : t->find(rest);
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
    return nullptr;
}
} // namespace

// Bound on the first step rather than on enabling, so that transforms made when the object
// comes to life (a skinned model's joints) are there to be found.
void Animator::bind() {
    bound_ = true;
    bindings_.clear();
    bindings_.resize(controller->clips.size());
    for (std::size_t c = 0; c < controller->clips.size(); ++c) {
        const AnimationClip& clip = *controller->clips[c];
        for (const AnimationCurve& curve : clip.curves) {
            Transform* t = findTarget(*transform(), curve.path);
            if (!t)
                Log::warning(label() + ": clip '" + controller->clipNames[c] + "' moves '" + curve.path +
                             "', which the object does not have");
            // A missing target is stored too, which keeps bindings_[c][i] in step with curve i of
            // clip c; applyState() skips it.
            bindings_[c].push_back(t);
        }
    }
}

// Gives the parameter's index, or -1, on which setters do nothing and getters return zero or
// false.
int Animator::parameter(std::string_view name, Type type, bool typeMatters) const {
    // Callers set parameters every frame: each fault is reported once per animator and name.
    auto warnOnce = [&](const std::string& text) {
        if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
        warned_.emplace_back(name);
        Log::warning(text);
    };
    if (!controller) {
        warnOnce(label() + ": no controller, so no parameter '" + std::string(name) + "'");
        return -1;
    }
    int i = controller->findParameter(name);
    if (i < 0) {
        warnOnce(label() + ": controller '" + controller->name + "' has no parameter '" + std::string(name) +
                 "'");
        return -1;
    }
    if (typeMatters && controller->parameters[i].type != type) {
        warnOnce(label() + ": parameter '" + std::string(name) + "' is of another type");
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float value) {
    int i = parameter(name, Type::Float);
    if (i >= 0 && ensureReady()) values_[i] = value;
}
void Animator::setInteger(std::string_view name, int value) {
    int i = parameter(name, Type::Int);
    if (i >= 0 && ensureReady()) values_[i] = float(value);
}
void Animator::setBool(std::string_view name, bool value) {
    int i = parameter(name, Type::Bool);
    if (i >= 0 && ensureReady()) values_[i] = value ? 1.0f : 0.0f;
}
// The trigger stays set until a transition that tests it starts, or until resetTrigger() or a
// reset of the state machine clears it, so it may be set frames ahead.
void Animator::setTrigger(std::string_view name) {
    int i = parameter(name, Type::Trigger);
    if (i >= 0 && ensureReady()) values_[i] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    int i = parameter(name, Type::Trigger);
    if (i >= 0 && ensureReady()) values_[i] = 0;
}
// Unlike the setters, getters do not set up the state machine: before that is done the answer is
// 0, not the controller's default.
float Animator::getFloat(std::string_view name) const {
    int i = parameter(name, Type::Float);
    return i >= 0 && ready_ ? values_[i] : 0.0f;
}
int Animator::getInteger(std::string_view name) const {
    int i = parameter(name, Type::Int);
    return i >= 0 && ready_ ? int(values_[i]) : 0;
}
bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, Type::Bool);
    return i >= 0 && ready_ && values_[i] != 0;
}
bool Animator::hasParameter(std::string_view name) const {
    return controller && controller->findParameter(name) >= 0;
}

// During a fade this is still the state being left, as step() moves current_ on only when the fade
// ends.
std::string_view Animator::currentStateName() const {
    if (!controller || !ready_ || current_ < 0 || current_ >= int(controller->states.size())) return {};
    return controller->states[current_].name;
}

void Animator::play(std::string_view state) {
    if (!ensureReady()) {
        Log::warning(label() + ": no controller to play '" + std::string(state) + "'");
        return;
    }
    int s = controller->findState(state);
    if (s < 0) {
        Log::warning(label() + ": controller '" + controller->name + "' has no state '" + std::string(state) +
                     "'");
        return;
    }
    // Jumps without testing conditions and drops a fade in progress; parameters keep their values,
    // and the pose follows at the next step.
    current_ = s;
    time_ = 0;
    next_ = -1;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[c.parameter];
        bool ok = false;
        switch (c.op) {
        case AnimatorCondition::Op::If:
            ok = v != 0;
            break;
        case AnimatorCondition::Op::IfNot:
            ok = v == 0;
            break;
        case AnimatorCondition::Op::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorCondition::Op::Less:
            ok = v < c.threshold;
            break;
        case AnimatorCondition::Op::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorCondition::Op::NotEquals:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::startTransition(const AnimatorTransition& t) {
    // Only the transition taken uses up its triggers; left set, they could fire it again later.
    for (const AnimatorCondition& c : t.conditions)
        if (controller->parameters[c.parameter].type == Type::Trigger) values_[c.parameter] = 0;
    if (t.duration <= 0) {
        applyState(current_, time_, 1); // the state being left ends on its pose at this moment
        current_ = t.to;
        time_ = 0;
        next_ = -1;
        return;
    }
    // The target runs on its own clock from 0. With a duration of 0.5 and steps of 0.125 its
    // weight goes 0, 0.25, 0.5, 0.75, and then it becomes the current state.
    next_ = t.to;
    nextTime_ = 0;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

void Animator::step(float dt) {
    if (!ensureReady() || !transform()) return;
    if (!bound_) bind();
    dt *= speed;
    const auto& states = controller->states;
    // State speeds scale clip time only; the fade below runs on the animator's speed alone.
    time_ += dt * states[current_].speed;
    if (next_ >= 0) {
        nextTime_ += dt * states[next_].speed;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            // The target keeps the time it reached during the fade, so its motion goes on without
            // a jump.
            time_ = nextTime_;
            next_ = -1;
        }
    }
    // Transitions cannot interrupt a fade, but one may start in the very frame a fade ends. The
    // first in list order that qualifies wins.
    if (next_ < 0) {
        for (const AnimatorTransition& t : controller->transitions) {
            if (t.from != AnimatorTransition::kAnyState && t.from != current_) continue;
            // Without this, a condition that stays true would restart the state again and again.
            if (t.from == AnimatorTransition::kAnyState && t.to == current_ && !t.canTransitionToSelf)
                continue;
            // exitTime counts clip lengths, and a negative one means no wait. Since time_ is not
            // wrapped, a clip of length 2 with exitTime 0.75 passes from 1.5 on, later loops
            // included. A state without a clip counts as length 1.
            if (t.exitTime >= 0) {
                int clip = states[current_].clip;
                float length = clip >= 0 ? controller->clips[clip]->length : 1.0f;
                if (time_ / length < t.exitTime) continue;
            }
            if (!conditionsHold(t)) continue;
            startTransition(t);
            break; // one transition a frame
        }
    }
    // The current state goes first at full weight, as the base the next one blends over; what the
    // next clip does not move keeps the current pose.
    applyState(current_, time_, 1);
    if (next_ >= 0) applyState(next_, nextTime_, fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1);
}

// Writes the state's pose; a weight below 1 blends it over what is there (a cross-fade; rotations
// by normalised lerp, which is close to slerp for the small turns between two poses and far cheaper).
void Animator::applyState(int state, float time, float weight) {
    int c = controller->states[state].clip;
    if (c < 0) return;
    const AnimationClip& clip = *controller->clips[c];
    // A looping clip of length 2 at time 4.5 is sampled at 0.5; one that does not loop holds its
    // end.
    float t = clip.loop ? std::fmod(time, clip.length) : std::min(time, clip.length);
    const auto& binds = bindings_[c];
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        Transform* target = binds[i].get();
        if (!target) continue;
        const AnimationCurve& curve = clip.curves[i];
        const bool root = target == transform();
        switch (curve.property) {
        case AnimationCurve::Property::Position:
            // Without root motion, curves on the animator's own object leave its position and
            // rotation alone; its scale is written regardless.
            if (root && !applyRootMotion) break;
            target->setLocalPosition(
                weight >= 1 ? curve.sample(t) : glm::mix(target->localPosition(), curve.sample(t), weight));
            break;
        case AnimationCurve::Property::Rotation:
            if (root && !applyRootMotion) break;
            target->setLocalRotation(
                weight >= 1 ? curve.sampleRotation(t)
                            : math::nlerp(target->localRotation(), curve.sampleRotation(t), weight));
            break;
        case AnimationCurve::Property::Scale:
            target->setLocalScale(weight >= 1 ? curve.sample(t)
                                              : glm::mix(target->localScale(), curve.sample(t), weight));
            break;
        }
    }
}

} // namespace eng
