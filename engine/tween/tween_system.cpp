/*
 * Keeps tween records in reusable slots and moves them forward once per update. A record goes from
 * Free to Running in create, to Ended in finish, and back to Free in the second pass of update.
 * Handles name a slot and a generation, and finish raises the generation, so old handles stop
 * matching. advance runs a record's delay, then start, apply and nextLoop, and hands over to
 * finish after the last loop. Setters and callbacks may create or kill tweens at any point, which
 * is why loops go by index and ended slots are not freed at once.
 */
#include "engine/tween/tween_system.h"

#include <utility>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace eng {
namespace {

// Starts at 1 because a default Tween has serial 0. Each system takes a new serial, so handles
// from an earlier one do not match.
std::uint32_t g_nextSerial = 1;

// Exists for its initializer, which registers the factory during static initialization.
[[maybe_unused]] const bool g_registered =
    SystemRegistry::add(SystemOrder::Tweens, [](Engine& e) -> std::unique_ptr<EngineSystem> {
        return std::make_unique<TweenSystem>(e.time());
    });

Vec3 xyz(const Vec4& v) {
    return {v.x, v.y, v.z};
}

} // namespace

SN_REGISTER_ENUM(LoopMode, {{"Restart", int(LoopMode::Restart)},
                            {"Yoyo", int(LoopMode::Yoyo)},
                            {"Incremental", int(LoopMode::Incremental)}})

TweenSystem::TweenSystem(const Time& time) : time_(time), serial_(g_nextSerial++) {
    SystemSlot<TweenSystem>::take(this);
    active_.reserve(256);
    free_.reserve(256);
}

TweenSystem::~TweenSystem() {
    SystemSlot<TweenSystem>::release(this);
}

// Checks the serial first, since a slot number means something only within its own system. If slot
// 3 had generation 1 and its tween ended, the record now has generation 2 and the old handle finds
// nothing.
TweenSystem::Record* TweenSystem::find(const Tween& t) {
    if (t.system_ != serial_ || t.slot_ >= records_.size()) return nullptr;
    Record& r = records_[t.slot_];
    return r.generation == t.generation_ && r.state == State::Running ? &r : nullptr;
}

Tween TweenSystem::handleOf(std::uint32_t slot) const {
    return Tween(serial_, slot, records_[slot].generation);
}

Tween TweenSystem::create(Kind kind, Object* target, float duration) {
    SN_ASSERT_MAIN_THREAD("TweenSystem::create");
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    // The generation must survive the reset. Back at 1, it could match handles of tweens that used
    // this slot before.
    std::uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.state = State::Running;
    r.kind = kind;
    // Remembered apart from the reference, which reads null once the object is destroyed; this
    // tells a lost target from a tween that never had one.
    r.hasTarget = target != nullptr;
    r.target = target;
    // A negative duration counts as 0, which reaches its end at the first advance.
    r.duration = duration > 0 ? duration : 0;
    r.createdFrame = time_.frameCount();
    active_.push_back(slot);
    return handleOf(slot);
}

// Start and end go straight into the new record. `start` lasts only without `get`, as start()
// overwrites it with the getter's value.
Tween TweenSystem::createValue(Object* target, std::function<Vec4()> get, Vec4 start, Vec4 end,
                               std::function<void(const Vec4&)> set, float duration) {
    Tween t = create(Kind::Value, target, duration);
    Record& r = records_[t.slot_];
    r.get = std::move(get);
    r.from = start;
    r.to = end;
    r.set = std::move(set);
    return t;
}

// `to` holds whatever the kind needs: a position, a scale, Euler angles for AddLocalRotation or
// the point for LookAt. Plain rotations use qTo through the other overload.
void TweenSystem::setEnd(const Tween& t, Vec4 end) {
    if (Record* r = find(t)) r->to = end;
}
void TweenSystem::setEnd(const Tween& t, Quat end) {
    if (Record* r = find(t)) r->qTo = end;
}
void TweenSystem::setCall(const Tween& t, std::function<void()> fn) {
    if (Record* r = find(t)) r->call = std::move(fn);
}
void TweenSystem::setUp(const Tween& t, Vec3 up) {
    if (Record* r = find(t)) r->up = up;
}

void TweenSystem::update() {
    SN_ASSERT_MAIN_THREAD("TweenSystem::update");
    updating_ = true;
    const float scaled = time_.deltaTime();
    const float unscaled = time_.unscaledDeltaTime();
    const std::size_t n = active_.size(); // tweens made by callbacks wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t slot = active_[i];
        const Record& r = records_[slot];
        // A callback earlier in this pass may have ended this tween; its slot stays listed until
        // the pass below.
        if (r.state != State::Running) continue;
        advance(slot, r.ignoreTimeScale ? unscaled : scaled);
    }
    // Slots are freed only here, after all advancing. Freed in finish, a slot could be taken by a
    // callback's new tween while still listed, and would then stand in active_ twice. Packing
    // forward keeps creation order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        std::uint32_t slot = active_[i];
        Record& r = records_[slot];
        if (r.state == State::Running)
            active_[kept++] = slot;
        else
            release(r, slot);
    }
    active_.resize(kept);
    updating_ = false;
}

// Reads the start values as late as possible, after the delay. The target must be alive for
// transform kinds, which callers check first.
void TweenSystem::start(Record& r) {
    r.started = true;
    // Value and Call leave before the cast below, because their target may be null or something
    // other than a Transform.
    if (r.kind == Kind::Value) {
        if (r.get) r.from = r.get();
        return;
    }
    if (r.kind == Kind::Call) return;
    auto* t = static_cast<Transform*>(r.target.get()); // the transform kinds are made only on transforms
    switch (r.kind) {
    case Kind::Position:
        r.from = Vec4(t->position(), 0);
        break;
    case Kind::LocalPosition:
        r.from = Vec4(t->localPosition(), 0);
        break;
    case Kind::LocalScale:
        r.from = Vec4(t->localScale(), 0);
        break;
    case Kind::Rotation:
        r.qFrom = t->rotation();
        break;
    case Kind::LocalRotation:
    case Kind::AddLocalRotation:
        r.qFrom = t->localRotation();
        break;
    case Kind::LookAt: {
        r.qFrom = t->rotation();
        Vec3 dir = xyz(r.to) - t->position();
        // Closer than 1e-6 the direction has no meaning, so the tween ends at the rotation it
        // started from.
        r.qTo = glm::length(dir) > 1e-6f ? math::lookRotation(dir, r.up) : r.qFrom;
        break;
    }
    case Kind::Value:
        if (r.get) r.from = r.get();
        break;
    case Kind::Call:
        break;
    }
}

void TweenSystem::apply(Record& r, float progress) {
    if (r.kind == Kind::Call) return;
    // Flipped before easing, so the way back retraces the same curve: with loopsDone = 1, progress
    // 0.25 becomes 0.75. A two-loop Yoyo thus finishes at its start value.
    if (r.loopMode == LoopMode::Yoyo && (r.loopsDone % 2) == 1) progress = 1 - progress;
    const float e = evaluateEase(r.ease, progress);
    if (r.kind == Kind::Value) {
        if (r.set) r.set(glm::mix(r.from, r.to, e));
        return;
    }
    auto* t = static_cast<Transform*>(r.target.get());
    switch (r.kind) {
    case Kind::Position:
        t->setPosition(xyz(glm::mix(r.from, r.to, e)));
        break;
    case Kind::LocalPosition:
        t->setLocalPosition(xyz(glm::mix(r.from, r.to, e)));
        break;
    case Kind::LocalScale:
        t->setLocalScale(xyz(glm::mix(r.from, r.to, e)));
        break;
    case Kind::Rotation:
    case Kind::LookAt:
        t->setRotation(math::slerp(r.qFrom, r.qTo, e));
        break;
    case Kind::LocalRotation:
        t->setLocalRotation(math::slerp(r.qFrom, r.qTo, e));
        break;
    case Kind::AddLocalRotation:
        // Scales the angles before making a quaternion, so (0, 360, 0) at e = 0.5 is a half turn.
        // Multiplying on the right turns about the target's own axes.
        t->setLocalRotation(glm::normalize(r.qFrom * math::fromEuler(xyz(r.to) * e)));
        break;
    case Kind::Value:
        if (r.set) r.set(glm::mix(r.from, r.to, e));
        break;
    case Kind::Call:
        break;
    }
}

// Moves the range on by one full change, for Incremental only; the other modes keep their start
// and end.
void TweenSystem::nextLoop(Record& r) {
    if (r.loopMode != LoopMode::Incremental) return;
    switch (r.kind) {
    case Kind::AddLocalRotation:
        // Only the start moves; `to` is already a change, not an end.
        r.qFrom = glm::normalize(r.qFrom * math::fromEuler(xyz(r.to)));
        break;
    case Kind::Rotation:
    case Kind::LocalRotation:
    case Kind::LookAt: {
        // The step must be taken before qFrom is overwritten. A turn from 0 to 90 degrees goes on
        // from 90 to 180.
        Quat step = glm::inverse(r.qFrom) * r.qTo;
        r.qFrom = r.qTo;
        r.qTo = glm::normalize(r.qTo * step);
        break;
    }
    default: {
        // A range of 0 to 2 becomes 2 to 4.
        Vec4 step = r.to - r.from;
        r.from = r.to;
        r.to += step;
        break;
    }
    }
}

// Moves one record through as much of its delay and as many loops as dt covers. The target is
// checked first because start and apply use it unchecked.
void TweenSystem::advance(std::uint32_t slot, float dt) {
    Record& r = records_[slot];
    if (targetGone(r)) {
        finish(slot, false, true);
        return;
    }
    // A tween made during this frame starts from its start value; its time counts from the next frame.
    if (r.createdFrame == time_.frameCount()) dt = 0;
    if (r.delay > 0) {
        r.delay -= dt;
        if (r.delay > 0) return;
        // Time left over from the delay goes to the tween: a delay of 0.1 with dt = 0.25 leaves
        // 0.15 to run.
        dt = -r.delay;
        r.delay = 0;
    }
    if (!r.started) start(r);
    r.elapsed += dt;
    // One frame may span several loops: with duration 0.5 and elapsed 1.2, two loops close and the
    // third is applied at 0.2 / 0.5 = 0.4. The state is tested again because a setter may kill
    // this very tween.
    while (r.state == State::Running) {
        if (r.duration > 0 && r.elapsed < r.duration) {
            apply(r, r.elapsed / r.duration);
            return;
        }
        const bool last = r.loops >= 0 && r.loopsDone + 1 >= r.loops;
        if (last) {
            finish(slot, true, false);
            return;
        }
        // Each loop reaches its end value before the count goes up, as Yoyo takes its direction
        // from loopsDone.
        apply(r, 1);
        ++r.loopsDone;
        nextLoop(r);
        // Without this return, elapsed would never shrink and an endless tween would hang the
        // frame. A finite count also spends one update per loop.
        if (r.duration <= 0) return; // an endless zero-length tween loops once a frame
        r.elapsed -= r.duration;
    }
}

void TweenSystem::finish(std::uint32_t slot, bool completed, bool targetGone) {
    Record& r = records_[slot];
    if (r.state != State::Running) return;
    if (completed && !targetGone) {
        // Completing a tween still in its delay must read the start values first, since apply
        // mixes from them.
        if (!r.started) start(r);
        apply(r, 1);
    }
    // Ended before any callback runs, so a callback that kills its own handle finds nothing and
    // cannot enter here again.
    r.state = State::Ended;
    ++r.generation; // handles read inactive from here on, also inside the callbacks
    if (targetGone) return;
    auto call = std::move(r.call);
    auto onComplete = std::move(r.onComplete);
    auto onKill = std::move(r.onKill);
    // `r` may move no more (records_ is a deque) but callbacks may reuse other slots; use locals only.
    if (completed) {
        // The delayed function runs first, then onComplete, then onKill; a plain kill reaches only
        // onKill.
        if (call) call();
        if (onComplete) onComplete();
    }
    if (onKill) onKill();
}

void TweenSystem::release(Record& r, std::uint32_t slot) {
    if (r.state == State::Running) {
        r.state = State::Ended;
        ++r.generation;
    }
    r.state = State::Free;
    // Drops the closures now, so an idle slot does not keep alive what they captured.
    r.target = nullptr;
    r.get = nullptr;
    r.set = nullptr;
    r.call = nullptr;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    free_.push_back(slot);
}

void TweenSystem::kill(const Tween& t, bool complete) {
    // If the target was destroyed since the last update, the tween ends silently, even with
    // complete = true.
    if (find(t)) finish(t.slot_, complete, targetGone(records_[t.slot_]));
}

int TweenSystem::killTweensOf(Object* target, bool complete) {
    SN_ASSERT_MAIN_THREAD("TweenSystem::killTweensOf");
    if (!target) return 0;
    auto* object = dynamic_cast<GameObject*>(target);
    int killed = 0;
    const std::size_t n = active_.size(); // tweens started by kill callbacks are left alone
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t slot = active_[i];
        Record& r = records_[slot];
        if (r.state != State::Running || !r.hasTarget) continue;
        // Null for a destroyed target, which matches nothing here; the next update drops that
        // tween.
        Object* o = r.target.get();
        bool match = o == target;
        if (!match && object && o) {
            auto* c = dynamic_cast<Component*>(o);
            match = c && c->gameObject() == object;
        }
        if (!match) continue;
        // Runs the callbacks at once, in creation order. The slot stays in active_ until the next
        // update.
        finish(slot, complete, false);
        ++killed;
    }
    return killed;
}

bool TweenSystem::isTweening(Object* target) const {
    if (!target) return false;
    for (std::uint32_t slot : active_) {
        const Record& r = records_[slot];
        if (r.state == State::Running && r.hasTarget && r.target.get() == target) return true;
    }
    return false;
}

// Counts by state because active_ may still list ended tweens until update packs it.
std::size_t TweenSystem::activeCount() const {
    std::size_t n = 0;
    for (std::uint32_t slot : active_)
        if (records_[slot].state == State::Running) ++n;
    return n;
}

} // namespace eng
