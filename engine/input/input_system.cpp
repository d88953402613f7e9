/*
 * Registers InputSystem with the engine and publishes it, its Input and its VirtualInput through
 * the system slots for as long as it lives.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"

namespace eng {

namespace {
[[maybe_unused]] const bool registered = SystemRegistry::add(
    SystemOrder::Input, [](Engine& engine) { return std::make_unique<InputSystem>(engine); });
} // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine), virtual_(input_) {
    SystemSlot<InputSystem>::take(this);
    SystemSlot<Input>::take(&input_);
    SystemSlot<VirtualInput>::take(&virtual_);
}

InputSystem::~InputSystem() {
    SystemSlot<VirtualInput>::release(&virtual_);
    SystemSlot<Input>::release(&input_);
    SystemSlot<InputSystem>::release(this);
}

void InputSystem::beginFrame() {
    const float dt = engine_.time().unscaledDeltaTime();
    // Input goes first: the kit's sample reads the key and gamepad states that this call settles
    // for the frame.
    input_.sample(dt);
    virtual_.sample(dt);
}

void InputSystem::endFrame() {
    input_.endFrame();
    virtual_.endFrame();
}

} // namespace eng
