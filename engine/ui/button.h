#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

// A clickable element. While not interactable it ignores pointers and shows disabledColor on the
// graphic of its object; while pressed, pressedColor.
class Button : public Component, public PointerHandler {
public:
    SN_COMPONENT(Button)

    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    UiEvent onClick;

    void setInteractable(bool on) { interactable = on; }
    // As if clicked (ignored while not interactable or not active).
    void click();

    void onLateUpdate() override;
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;

private:
    bool pressed_ = false;
};

} // namespace eng::ui
