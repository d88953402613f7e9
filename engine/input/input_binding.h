#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/input/key.h"

namespace eng {

// Part of a scene's input rig: on a desktop, these keys and gamepad buttons also press the named
// touch-kit button. Bindings are added when the component comes to life and stay with the kit
// (adding one twice changes nothing). A scene file writes:
//   { "type": "InputBinding", "fields": { "button": "Throw", "keys": ["G"], "gamepadButtons": ["Y"] } }
class InputBinding : public Component {
public:
    SN_COMPONENT(InputBinding)

    std::string button;
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepadButtons;

    void onCreate() override;
};

} // namespace eng
