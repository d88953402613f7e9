#pragma once

#include "engine/core/engine_system.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"

namespace eng {

// Owns the engine's Input and the touch-input kit and runs their frame phases: sampling at the
// start of a frame, clearing the edges at its end. The window's system runs before it, so the
// frame's events are in before the sample.
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    Input& input() { return input_; }
    VirtualInput& virtualInput() { return virtual_; }

    void beginFrame() override;
    void endFrame() override;

private:
    Engine& engine_;
    Input input_;
    VirtualInput virtual_;
};

} // namespace eng
