/*
 * Adds the listed keys and gamepad buttons to the named button of the running VirtualInput, once,
 * when the component is created.
 */
#include "engine/input/input_binding.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/virtual_input.h"

namespace eng {

SN_REGISTER_COMPONENT(InputBinding, Component) {
    r.field("button", &InputBinding::button);
    r.field("keys", &InputBinding::keys);
    r.field("gamepadButtons", &InputBinding::gamepadButtons);
}

void InputBinding::onCreate() {
    if (button.empty()) {
        Log::warning("InputBinding on " + gameObject()->name + ": no button name; nothing is bound");
        return;
    }
    VirtualInput* kit = system<VirtualInput>();
    // Without a running input system the bindings are skipped silently; only the empty name above
    // is logged.
    if (!kit) return;
    for (Key k : keys)
        kit->bindButton(button, k);
    for (GamepadButton b : gamepadButtons)
        kit->bindGamepadButton(button, b);
}

} // namespace eng
