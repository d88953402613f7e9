#include "engine/input/input_system.h"

#include "engine/core/engine.h"

namespace eng {

namespace {
[[maybe_unused]] const bool registered = SystemRegistry::add(
    SystemOrder::Input, [](Engine& engine) { return std::make_unique<InputSystem>(engine); });
} // namespace

// Input::current() and VirtualInput::current() read these.
Input* g_currentInput = nullptr;
VirtualInput* g_currentVirtualInput = nullptr;

InputSystem::InputSystem(Engine& engine) : engine_(engine), virtual_(input_) {
    g_currentInput = &input_;
    g_currentVirtualInput = &virtual_;
}

InputSystem::~InputSystem() {
    if (g_currentInput == &input_) g_currentInput = nullptr;
    if (g_currentVirtualInput == &virtual_) g_currentVirtualInput = nullptr;
}

void InputSystem::beginFrame() {
    const float dt = engine_.time().unscaledDeltaTime();
    input_.sample(dt);
    virtual_.sample(dt);
}

void InputSystem::endFrame() {
    input_.endFrame();
    virtual_.endFrame();
}

} // namespace eng
