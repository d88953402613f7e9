/*
 * Runs delayed method calls and step routines for components, both kept in lists that run() walks.
 * Stopping or cancelling only sets a flag and lowers the owner's pending count; the entries leave
 * the lists at the end of run() or in clear(). Calls and routines can therefore start and stop
 * others during a walk, since the lists only grow at the back meanwhile.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

Scheduler::~Scheduler() {
    clear();
}

bool Scheduler::invoke(Component* target, std::string_view method, float delaySeconds) {
    if (!target) return false;
    const MethodInfo* m = target->classInfo().findMethod(method);
    if (!m || m->arg != ArgKind::None) {
        Log::error("Trying to invoke method " + target->classInfo().name + "." + std::string(method) +
                   " which is not a registered method without arguments.");
        return false;
    }
    // A negative delay counts as zero. The call is made from run(), never from here.
    invocations_.push_back({target, m, time_.timePrecise() + std::max(0.0f, delaySeconds), false});
    ++target->pendingInvokes_;
    return true;
}

// The flag makes sure the target's count is lowered once per call, however often it is cancelled.
// A target that is gone has no count to lower.
void Scheduler::cancel(Invocation& i) {
    if (i.cancelled) return;
    i.cancelled = true;
    if (Component* c = i.target.get()) --c->pendingInvokes_;
}

// Leaves the coroutine frame alone, because a routine may stop itself and a running coroutine must
// not be destroyed.
void Scheduler::end(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    if (Component* c = e.owner.get()) --c->pendingRoutines_;
}

void Scheduler::cancelInvoke(Component* target, std::string_view method) {
    // The count spares a search through the list for a component with nothing pending.
    if (!target || target->pendingInvokes_ == 0) return;
    for (auto& i : invocations_)
        if (i.target == target && i.method->name == method) cancel(i);
}

void Scheduler::dropDestroyedOwners() {
    for (auto& i : invocations_)
        if (Component* c = i.target.get(); c && c->destroyRequested()) cancel(i);
    for (auto& e : routines_)
        if (Component* c = e.owner.get(); c && c->destroyRequested()) end(e);
}

bool Scheduler::isInvoking(const Component* target, std::string_view method) const {
    if (!target || target->pendingInvokes_ == 0) return false;
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& i) {
        return !i.cancelled && i.target.get() == target && i.method->name == method;
    });
}

RoutineId Scheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h || !owner) {
        if (h) h.destroy();
        return 0;
    }
    RoutineId id = nextId_++;
    // Listed before its first step, so that a stopAll() from inside the routine finds it.
    routines_.push_back({id, owner, h, false});
    ++owner->pendingRoutines_;
    // Runs at once up to its first wait. The entry is looked up again: the routine may start others.
    if (step(h)) {
        auto it =
            std::find_if(routines_.begin(), routines_.end(), [id](const Entry& e) { return e.id == id; });
        if (it != routines_.end()) end(*it);
    }
    return id;
}

void Scheduler::stop(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id) end(e);
}

void Scheduler::stopAll(const Component* owner) {
    if (!owner) return;
    for (std::size_t k = 0; k < routines_.size() && owner->pendingRoutines_ > 0; ++k)
        if (routines_[k].owner.get() == owner) end(routines_[k]);
}

// Notes when a wait began and when it ends. A game-time wait of 0.5 armed in frame 100 at time
// 10.0 gets until = 10.5.
void Scheduler::arm(Routine::promise_type& p) const {
    p.frame = time_.frameCount();
    if (p.wait == Routine::WaitKind::GameTime) p.until = time_.timePrecise() + p.duration;
    if (p.wait == Routine::WaitKind::RealTime) p.until = time_.unscaledTimePrecise() + p.duration;
}

bool Scheduler::waitOver(const Routine::promise_type& p) const {
    using K = Routine::WaitKind;
    switch (p.wait) {
    case K::None:
        return true;
    case K::Frame:
        return time_.frameCount() > p.frame;
    case K::GameTime:
        // A later frame is needed as well, so a wait of zero seconds still lasts until the next
        // frame. The 1e-9 keeps a rounding error in the summed time from costing one frame more.
        return time_.frameCount() > p.frame && time_.timePrecise() >= p.until - 1e-9;
    case K::RealTime:
        return time_.frameCount() > p.frame && time_.unscaledTimePrecise() >= p.until - 1e-9;
    }
    return true;
}

// Resumes the routine if its wait is over; true means that it has finished or failed and the
// caller must end() it.
bool Scheduler::step(Routine::Handle h) {
    auto& p = h.promise();
    if (!waitOver(p)) return false;
    // Cleared first, so that what stands here after the resume is the wait the routine has just
    // reached.
    p.wait = Routine::WaitKind::None;
    h.resume();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::error(std::string("A step routine stopped with an error: ") + e.what());
        } catch (...) {
            Log::error("A step routine stopped with an unknown error.");
        }
        return true;
    }
    if (h.done()) return true;
    arm(p);
    return false;
}

void Scheduler::run() {
    // Delayed calls due now, in the order they were asked for. Calls added while running wait for
    // the next frame.
    const double now = time_.timePrecise();
    const std::size_t invokeCount = invocations_.size();
    for (std::size_t i = 0; i < invokeCount; ++i) {
        Invocation& inv = invocations_[i];
        if (inv.cancelled || inv.due > now) continue;
        // Marked done before the call, so the method can invoke itself again and isInvoking() does
        // not count the call being made. The call may grow the list, so `inv` must not be used
        // after it.
        cancel(inv);
        Component* c = inv.target.get();
        if (c && !c->destroyRequested()) invocations_[i].method->call(c, MethodArg{});
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.target; });

    // Routines started during this loop lie beyond the count; start() has already given them their
    // first step.
    const std::size_t routineCount = routines_.size();
    for (std::size_t i = 0; i < routineCount; ++i) {
        if (routines_[i].stopped) continue;
        Component* owner = routines_[i].owner.get();
        if (!owner || owner->destroyRequested()) {
            end(routines_[i]);
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        if (step(h)) end(routines_[i]); // routines_ may have grown: index again
    }
    auto dead = std::partition(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.stopped; });
    // No routine is being stepped here any more, so the stopped frames can be destroyed.
    for (auto it = dead; it != routines_.end(); ++it)
        it->handle.destroy();
    routines_.erase(dead, routines_.end());
}

void Scheduler::clear() {
    for (auto& i : invocations_)
        cancel(i);
    for (auto& e : routines_) {
        end(e);
        // Every entry still in the list has its frame, stopped or not. As frames are destroyed at
        // once here, clear() must not be called from inside a routine.
        e.handle.destroy();
    }
    routines_.clear();
    invocations_.clear();
}

} // namespace eng
