/*
 * Turns pointer events into a held state and onClick calls, and tints the object's Graphic to
 * match.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(Button, Component) {
    r.field("interactable", &Button::interactable);
    r.field("pressedColor", &Button::pressedColor);
    r.field("disabledColor", &Button::disabledColor);
    r.field("onClick", &Button::onClick);
    r.method("set_interactable", &Button::setInteractable);
}

void Button::click() {
    // Checked here so that calls from code obey the same rule as pointer clicks.
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::onLateUpdate() {
    // Disabled wins over pressed, so a button disabled while held shows disabledColor at once.
    if (auto* g = gameObject()->getComponent<Graphic>())
        g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : Color{1, 1, 1, 1};
}

void Button::onPointerDown(const PointerEvent&) {
    // A press that begins while disabled stays unpressed even if the button is enabled before
    // release.
    pressed_ = interactable;
}
void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
}
void Button::onPointerClick(const PointerEvent&) {
    click();
}

} // namespace eng::ui
