#pragma once

#include <functional>
#include <memory>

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

using SystemFactory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;

class SystemRegistry {
public:
    // Lower order runs first in every phase.
    static bool add(int order, SystemFactory factory);
    struct Entry {
        int order;
        SystemFactory factory;
    };
    static const std::vector<Entry>& entries();
};

} // namespace eng
