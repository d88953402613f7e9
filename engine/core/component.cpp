/*
 * Turns a component's enabled flag into paired onEnable and onDisable calls, and forwards its
 * delayed calls and step routines to the scheduler of the world its object is in. Without an
 * object or a world there is no scheduler, and those requests do nothing or answer false or 0.
 * setEnabled() also queues a component that has not started, so its onStart comes later from the
 * world and not from here.
 */
#include "engine/core/component.h"

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"

namespace eng {

const ClassInfo& Component::staticClass() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = "Component";
        return i;
    }();
    return info;
}

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyRequested_;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Off a live, active object only the flag is stored, and no hook runs here.
    if (!owner_ || !owner_->world() || !owner_->activeInHierarchy() || !created_) return;
    if (on && destroyRequested_) return; // on its way out: no life begins again
    // enabledCalled_ changes before the hook runs, so a setEnabled(false) made inside onEnable
    // finds it set and still runs the matching onDisable.
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
        if (!started_) owner_->world()->pendingStart_.push_back(this);
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

namespace {
Scheduler* schedulerOf(const Component* c) {
    GameObject* o = c->gameObject();
    return o && o->world() ? &o->world()->scheduler() : nullptr;
}
} // namespace

void Component::invoke(std::string_view method, float delaySeconds) {
    SN_ASSERT_MAIN_THREAD("Component::invoke");
    if (Scheduler* s = schedulerOf(this)) s->invoke(this, method, delaySeconds);
}
void Component::cancelInvoke(std::string_view method) {
    SN_ASSERT_MAIN_THREAD("Component::cancelInvoke");
    if (Scheduler* s = schedulerOf(this)) s->cancelInvoke(this, method);
}
bool Component::isInvoking(std::string_view method) const {
    Scheduler* s = schedulerOf(this);
    return s && s->isInvoking(this, method);
}

RoutineId Component::startRoutine(Routine routine) {
    SN_ASSERT_MAIN_THREAD("Component::startRoutine");
    Scheduler* s = schedulerOf(this);
    // A scheduler implies an owner, so owner_ is not null when it is dereferenced here; the
    // message below must allow for null.
    if (!s || !owner_->activeInHierarchy()) {
        Log::error("A step routine cannot start on " + classInfo().name + " because its object '" +
                   (owner_ ? owner_->name : std::string()) + "' is not active.");
        return 0;
    }
    return s->start(this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    SN_ASSERT_MAIN_THREAD("Component::stopRoutine");
    if (Scheduler* s = schedulerOf(this)) s->stop(id);
}
void Component::stopAllRoutines() {
    SN_ASSERT_MAIN_THREAD("Component::stopAllRoutines");
    if (Scheduler* s = schedulerOf(this)) s->stopAll(this);
}

// The lookup goes through the virtual classInfo(), so it starts at the object's actual class. The
// argument is converted to the type the method declares, in a separate value; an unknown name and
// an argument that does not convert end in the same error.
bool Component::callMethod(std::string_view method, const MethodArg& arg) {
    const MethodInfo* m = classInfo().findMethod(method);
    MethodArg converted;
    if (!m || !convertMethodArg(arg, m->arg, converted)) {
        Log::error("No method " + classInfo().name + "." + std::string(method) + " takes that argument.");
        return false;
    }
    m->call(this, converted);
    return true;
}

} // namespace eng
