#pragma once

// Tweens: values that move from where they are to a target over a time, driven by the tween
// system once per frame (engine update phase). Each tween belongs to a target object and dies with
// it: a tween whose target is destroyed is dropped quietly, without calling its callbacks.
//
//   eng::Tween t = eng::tween::localRotate(door, {0, 90, 0}, 6).setEase(eng::Ease::OutQuad);
//   (the UI module builds its fill and fade shorthands on floatTo)
//   eng::tween::killTweensOf(door);          // stops where it stands, no completion
//   if (t.isActive()) ...
//
// Tweens run on game time (standing still at time scale 0) unless setIgnoreTimeScale(true).

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"

namespace eng {

class Transform;

enum class LoopMode {
    Restart,     // every loop starts again from the start value
    Yoyo,        // every other loop runs backwards
    Incremental, // every loop carries on from where the last one ended, adding the same change
};

// A kept reference to a tween. Default-constructed it refers to none; once the tween has ended
// (completed or killed) every call on it is ignored and isActive() reads false.
class Tween {
public:
    Tween() = default;

    // Options; they apply to a tween that has not started yet, except the ease and loops, which
    // apply at once. Each returns the handle for chaining.
    Tween& setEase(Ease ease);
    // count: total number of runs; -1 repeats without end. 0 is taken as 1.
    Tween& setLoops(int count, LoopMode mode = LoopMode::Restart);
    Tween& setDelay(float seconds);
    // True: runs on real time, also while the time scale is 0.
    Tween& setIgnoreTimeScale(bool ignore = true);
    // After the last loop (never for endless loops), before onKill.
    Tween& onComplete(std::function<void()> callback);
    // When the tween ends for any reason except its target being destroyed: after completion, or
    // when killed.
    Tween& onKill(std::function<void()> callback);

    // Ends the tween: where it stands, or (complete = true) at its final value with onComplete.
    void kill(bool complete = false);
    // Running or waiting for its delay.
    bool isActive() const;

private:
    friend class TweenSystem;
    Tween(std::uint32_t system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    std::uint32_t system_ = 0; // serial of the tween system that made it; 0 for none
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Creating tweens on the running engine's tween system. Durations are in seconds; a duration of 0
// sets the final value on the next update. Start values are read when the tween starts (after its
// delay), so a tween started during another one carries on from the pose reached.
namespace tween {

Tween move(Transform* target, Vec3 position, float duration);
Tween localMove(Transform* target, Vec3 localPosition, float duration);
// World / local rotation to the given Euler angles (degrees) or quaternion, the shortest way.
Tween rotate(Transform* target, Vec3 eulerDegrees, float duration);
Tween localRotate(Transform* target, Vec3 eulerDegrees, float duration);
// Adds the Euler angles (degrees) about the target's own axes over the duration: (0, 360, 0) is one
// full turn. With LoopMode::Incremental and -1 loops it turns for ever.
Tween addLocalRotation(Transform* target, Vec3 eulerDegrees, float duration);
// Turns the target's world rotation until its forward faces the point, keeping `up` as its up
// (no axis constraint). The facing is computed when the tween starts.
Tween lookAt(Transform* target, Vec3 worldPoint, float duration, Vec3 up = kUp);
Tween scale(Transform* target, Vec3 localScale, float duration);
Tween scale(Transform* target, float uniformScale, float duration);

// Generic tweens of any value of a target object: `get` reads the start value when the tween
// starts, `set` writes every frame. The target only ties the tween's life to an object (and is what
// killTweensOf matches); it may be null for a tween that belongs to no object.
Tween floatTo(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
              float duration);
Tween floatFromTo(Object* target, float start, float end, std::function<void(float)> set, float duration);

// Calls fn after `seconds`; ignoreTimeScale counts real time. With an owner, the call is dropped if
// the owner is destroyed first. The handle can be killed like any tween.
Tween delayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false,
                  Object* owner = nullptr);

// Kills every tween of the target (or, for a game object, of the object and its components):
// where they stand, or completed. Returns how many were killed.
int killTweensOf(Object* target, bool complete = false);
// Whether the target has a tween running or waiting.
bool isTweening(Object* target);

} // namespace tween
} // namespace eng
