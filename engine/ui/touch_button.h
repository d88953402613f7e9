#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace eng::ui {

// An on-screen button of the touch kit: holds a virtual button ("Jump") while a finger presses
// it. Buttons that call gameplay methods (use, pick, throw, shoot) are ordinary Buttons instead.
class TouchButton : public Component, public PointerHandler {
public:
    SN_COMPONENT(TouchButton)

    std::string buttonName = "Jump";

    bool held() const { return held_; }

    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    bool held_ = false;
};

} // namespace eng::ui
