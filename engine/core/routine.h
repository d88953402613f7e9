#pragma once

// Step routines: C++20 coroutines that wait between steps.
//
//   eng::Routine Blink(Lamp* self) {
//       for (;;) { self->toggle(); co_await eng::WaitSeconds{0.5f}; }
//   }
//   component->startRoutine(Blink(this));
//
// A routine runs at once up to its first wait, then the scheduler resumes it once per frame when
// its wait is over (after the every-frame calls). Game-time waits stand still while the time scale
// is 0; real-time waits do not.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/routine_frames.h"

namespace eng {

using RoutineId = std::uint32_t;

struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    enum class WaitKind { None, GameTime, RealTime, Frame };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float duration = 0;      // seconds asked for; armed into `until` by the scheduler
        double until = 0;        // game or real time at which the wait ends
        std::uint64_t frame = 0; // the frame the wait began
        std::exception_ptr error;

        // Frames come from reused blocks: starting a routine in a steady frame allocates nothing.
        static void* operator new(std::size_t size) { return routine_frames::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            routine_frames::release(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            wait = WaitKind::GameTime;
            duration = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitRealSeconds w) {
            wait = WaitKind::RealTime;
            duration = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace eng
