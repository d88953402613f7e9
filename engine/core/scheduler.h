#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

class Component;

// Delayed calls by method name and step routines, run once per frame after the every-frame calls.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // false (and an error in the log) when the component has no such method without arguments.
    bool invoke(Component* target, std::string_view method, float delaySeconds);
    void cancelInvoke(Component* target, std::string_view method);
    bool isInvoking(const Component* target, std::string_view method) const;

    RoutineId start(Component* owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    std::size_t routineCount() const { return routines_.size(); }

    void run();
    void clear();
    // Stops the routines and cancels the delayed calls of every component asked to be destroyed,
    // in one pass (the world calls it once per flush, not once per component).
    void dropDestroyedOwners();

private:
    struct Invocation {
        Ref<Component> target;
        const MethodInfo* method;
        double due;
        bool cancelled;
    };
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped;
    };
    // Resumes a routine if its wait is over; true when it has ended.
    bool step(Routine::Handle h);
    bool waitOver(const Routine::promise_type& p) const;
    void arm(Routine::promise_type& p) const;
    // Ends an entry and takes it off its owner's pending count, once.
    static void cancel(Invocation& i);
    static void end(Entry& e);

    const Time& time_;
    std::vector<Invocation> invocations_;
    std::vector<Entry> routines_;
    RoutineId nextId_ = 1;
};

} // namespace eng
