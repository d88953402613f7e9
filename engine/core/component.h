#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

// Declares the reflection hooks of a component or data record class. Put it in the public part of
// the class body; the matching SN_REGISTER_* goes in the class's .cpp.
#define SN_COMPONENT(T)                                                                                      \
    static const ::eng::ClassInfo& staticClass();                                                            \
    const ::eng::ClassInfo& classInfo() const override {                                                     \
        return staticClass();                                                                                \
    }

namespace eng {

class Collider;
class GameObject;
class Transform;
class World;

// Behaviour attached to a scene object. The engine calls the virtual hooks; the order within a
// frame is documented in engine.h.
class Component : public Object {
public:
    static const ClassInfo& staticClass();
    virtual const ClassInfo& classInfo() const { return staticClass(); }

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // As the component enters the world with its scene or as part of a copy, active or not, its
    // fields set: make ready here what coming to life later in play would otherwise load or allocate.
    virtual void onLoad() {}
    // Created, when the object is (or first becomes) active; once, before the first frame.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Just before the first every-frame call.
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onDestroy() {}
    // The object's layer changed.
    virtual void onLayerChanged() {}
    // Trigger contacts, called on the components of both objects by the physics module: enter once,
    // stay every physics step while touching, exit when apart, disabled or destroyed.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // Delayed calls by method name, on game time. They run even while the object is hidden.
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    // Step routines. Stopped when the object is hidden or the component destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls a public method by name with zero or one argument; logs an error if it is unknown.
    bool callMethod(std::string_view method, const MethodArg& arg = {});

    bool destroyRequested() const { return destroyRequested_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran and onDisable has not
    bool destroyRequested_ = false;
    bool finished_ = false; // its destroy hooks have run
    // Routines and delayed calls of the scheduler that this component owns and that are still
    // pending: stopping or cancelling them for a component that has none costs nothing.
    std::uint32_t pendingRoutines_ = 0;
    std::uint32_t pendingInvokes_ = 0;
};

} // namespace eng
