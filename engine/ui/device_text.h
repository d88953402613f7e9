#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace eng::ui {

// A text that names what the player plays with, such as a key in a button's label: after a key or
// mouse press it reads `keyboardMouse`, after a gamepad button `gamepad`, and after a touch (or
// for a device whose text is empty) the text the scene gave the label.
class DeviceText : public Component {
public:
    SN_COMPONENT(DeviceText)

    Ref<Text> label; // the Text on the same object when not set
    std::string keyboardMouse;
    std::string gamepad;

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

private:
    void apply();
    int device_ = -1;
    std::string touchText_;
};

} // namespace eng::ui
