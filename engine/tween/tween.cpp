/*
 * Puts a thin front on TweenSystem: handle methods look their record up again on every call, and
 * the free functions create records and fill them in. A handle holds no pointer, so a call on an
 * ended tween, or with no system running, does nothing. The creating functions return an empty
 * handle when there is no system. End values are stored right after creation, before an update can
 * start the tween.
 */
#include "engine/tween/tween.h"

#include <utility>

#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_system.h"

namespace eng {

Tween& Tween::setEase(Ease ease) {
    if (auto* s = system<TweenSystem>())
        if (auto* r = s->find(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::setLoops(int count, LoopMode mode) {
    if (auto* s = system<TweenSystem>())
        if (auto* r = s->find(*this)) {
            // Any negative count becomes -1 (endless) and 0 becomes 1. Lowering the count below
            // the loops already done ends the tween with its current loop.
            r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            r->loopMode = mode;
        }
    return *this;
}

// Replaces what is left of the delay, so calling it while waiting begins the wait anew. Ignored
// once the start value has been read; a negative delay counts as 0.
Tween& Tween::setDelay(float seconds) {
    if (auto* s = system<TweenSystem>())
        if (auto* r = s->find(*this); r && !r->started) r->delay = seconds > 0 ? seconds : 0;
    return *this;
}

// The clock is chosen afresh at each update, so this also works in mid-run, and the delay counts
// on the same clock.
Tween& Tween::setIgnoreTimeScale(bool ignore) {
    if (auto* s = system<TweenSystem>())
        if (auto* r = s->find(*this)) r->ignoreTimeScale = ignore;
    return *this;
}

// Keeps one callback: a second call replaces the first.
Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto* s = system<TweenSystem>())
        if (auto* r = s->find(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::onKill(std::function<void()> callback) {
    if (auto* s = system<TweenSystem>())
        if (auto* r = s->find(*this)) r->onKill = std::move(callback);
    return *this;
}

void Tween::kill(bool complete) {
    if (auto* s = system<TweenSystem>()) s->kill(*this, complete);
}

// Already false inside the tween's own onComplete and onKill, because the record is ended before
// they run.
bool Tween::isActive() const {
    auto* s = system<TweenSystem>();
    return s && s->find(*this) != nullptr;
}

namespace tween {
namespace {

using Kind = TweenSystem::Kind;

// An empty handle carries serial 0, which no system uses, so callers can pass it on to setEnd or
// setUp without a check.
Tween make(Kind kind, Transform* target, float duration) {
    auto* s = system<TweenSystem>();
    if (!s || !target) return {};
    return s->create(kind, target, duration);
}

Tween vectorTween(Kind kind, Transform* target, Vec3 end, float duration) {
    Tween t = make(kind, target, duration);
    if (auto* s = system<TweenSystem>()) s->setEnd(t, Vec4(end, 0));
    return t;
}

// Normalized so that the slerp runs between unit quaternions.
Tween quatTween(Kind kind, Transform* target, Quat end, float duration) {
    Tween t = make(kind, target, duration);
    if (auto* s = system<TweenSystem>()) s->setEnd(t, glm::normalize(end));
    return t;
}

} // namespace

Tween move(Transform* target, Vec3 position, float duration) {
    return vectorTween(Kind::Position, target, position, duration);
}
Tween localMove(Transform* target, Vec3 localPosition, float duration) {
    return vectorTween(Kind::LocalPosition, target, localPosition, duration);
}
Tween rotate(Transform* target, Vec3 eulerDegrees, float duration) {
    return quatTween(Kind::Rotation, target, math::fromEuler(eulerDegrees), duration);
}
Tween localRotate(Transform* target, Vec3 eulerDegrees, float duration) {
    return quatTween(Kind::LocalRotation, target, math::fromEuler(eulerDegrees), duration);
}
// Passes the angles on as a vector: as a quaternion, (0, 360, 0) would be no turn at all.
Tween addLocalRotation(Transform* target, Vec3 eulerDegrees, float duration) {
    return vectorTween(Kind::AddLocalRotation, target, eulerDegrees, duration);
}
// The end value stored here is the point itself; the rotation is worked out from it and `up` when
// the tween starts.
Tween lookAt(Transform* target, Vec3 worldPoint, float duration, Vec3 up) {
    Tween t = vectorTween(Kind::LookAt, target, worldPoint, duration);
    if (auto* s = system<TweenSystem>()) s->setUp(t, up);
    return t;
}
Tween scale(Transform* target, Vec3 localScale, float duration) {
    return vectorTween(Kind::LocalScale, target, localScale, duration);
}
Tween scale(Transform* target, float uniformScale, float duration) {
    return vectorTween(Kind::LocalScale, target, Vec3(uniformScale), duration);
}

// The float travels in the x of a Vec4, the one value type of the generic kind. Without `get` the
// tween starts from 0.
Tween floatTo(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
              float duration) {
    auto* s = system<TweenSystem>();
    if (!s) return {};
    return s->createValue(
        target,
        get ? std::function<Vec4()>([get = std::move(get)] { return Vec4(get(), 0, 0, 0); }) : nullptr,
        Vec4(0), Vec4(end, 0, 0, 0),
        [set = std::move(set)](const Vec4& v) {
            if (set) set(v.x);
        },
        duration);
}

// Passing no getter is what keeps `start`, since a getter would overwrite it when the tween
// starts.
Tween floatFromTo(Object* target, float start, float end, std::function<void(float)> set, float duration) {
    auto* s = system<TweenSystem>();
    if (!s) return {};
    return s->createValue(
        target, nullptr, Vec4(start, 0, 0, 0), Vec4(end, 0, 0, 0),
        [set = std::move(set)](const Vec4& v) {
            if (set) set(v.x);
        },
        duration);
}

// The wait is the tween's duration, not its delay. Killing the handle with complete = true
// therefore runs fn at once, while a plain kill drops it.
Tween delayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale, Object* owner) {
    auto* s = system<TweenSystem>();
    if (!s) return {};
    Tween t = s->create(TweenSystem::Kind::Call, owner, seconds);
    s->setCall(t, std::move(fn));
    t.setEase(Ease::Linear).setIgnoreTimeScale(ignoreTimeScale);
    return t;
}

int killTweensOf(Object* target, bool complete) {
    auto* s = system<TweenSystem>();
    return s ? s->killTweensOf(target, complete) : 0;
}

// Matches this very object only; unlike killTweensOf, a game object does not stand for its
// components.
bool isTweening(Object* target) {
    auto* s = system<TweenSystem>();
    return s && s->isTweening(target);
}

} // namespace tween
} // namespace eng
