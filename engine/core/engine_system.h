#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

// A part of the engine that runs every frame beside the components (input, physics, audio,
// tweens, rendering). Modules register a factory; every engine makes one of each, in order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}            // after time has advanced, before the first-frame calls
    virtual void fixedStep(float /*dt*/) {} // after the components' physics-step calls
    virtual void update() {}                // after the every-frame calls and the scheduler
    virtual void lateUpdate() {}            // after the components' late calls
    virtual void render() {}
    virtual void endFrame() {}    // after destruction and any scene change
    virtual void sceneLoaded() {} // a scene's objects have just come to life
};

// Every system of the engine, in the order they run in each phase of a frame (first first).
// Each module registers the one of its place; see engine.h for what each does in which phase.
enum class SystemOrder : std::uint8_t {
    Window,     // render: pumps the window's events (beginFrame, before input samples them), draws
    Input,      // samples keys, axes and the touch-input kit; clears their edges at the frame's end
    Physics,    // steps the simulation and raises the triggers
    Tweens,     // moves what the frame's scripts and delayed calls tweened
    Navigation, // walks the agents towards the destinations the frame set
    Animators,  // poses the animated objects after the tweens moved them
    Particles,  // moves the particles once the emitters are where the frame put them
    Audio,      // voices follow their sources and the listener
    Ui,         // pointers over the canvases; draws over the cameras' image
    Count
};

std::string_view systemName(SystemOrder order);

// The running engine's system of type T, or of a part a system owns (the input system's Input and
// touch-input kit); null while none lives. Each takes its slot in its constructor and gives it up
// in its destructor, so a system reaches the ones made before it from its constructor on, and a
// lookup is one load, cheap enough for every frame.
template <class T> class SystemSlot {
public:
    static T* running() { return running_; }
    static void take(T* system) { running_ = system; }
    static void release(const T* system) {
        if (running_ == system) running_ = nullptr;
    }

private:
    static inline T* running_ = nullptr;
};

template <class T> T* system() {
    return SystemSlot<T>::running();
}

using SystemFactory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;

class SystemRegistry {
public:
    // Registers the system of that place. A place outside SystemOrder, or one that is taken
    // already, is a programming error: it throws std::logic_error and nothing is registered.
    static bool add(SystemOrder order, SystemFactory factory);
    struct Entry {
        SystemOrder order;
        SystemFactory factory;
    };
    // In SystemOrder.
    static const std::vector<Entry>& entries();
};

} // namespace eng
