#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace eng::ui {

// An on-screen button of the touch kit: holds a virtual button ("Jump"), or with keyName a key of
// the kit ("LeftShift" to run), while a finger presses it. Buttons that call gameplay methods (use,
// pick, throw, shoot) are ordinary Buttons instead.
class TouchButton : public Component, public PointerHandler {
public:
    SN_COMPONENT(TouchButton)

    std::string buttonName = "Jump";
    std::string keyName; // when set, the key is held instead of the button

    bool held() const { return held_; }

    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    bool held_ = false;
};

} // namespace eng::ui
