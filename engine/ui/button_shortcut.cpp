/*
 * Polls the current sink on each update and turns a press of the kit button into Button::click(),
 * once the frame of enabling has passed and the element is not covered.
 */
#include "engine/ui/button_shortcut.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/control_sink.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(ButtonShortcut, Component) {
    r.field("kitButton", &ButtonShortcut::kitButton);
}

void ButtonShortcut::onEnable() {
    shownOnFrame_ = time().frameCount();
}

void ButtonShortcut::onUpdate() {
    if (time().frameCount() == shownOnFrame_) return;
    ControlSink* sink = ControlSink::current();
    if (!sink || !sink->buttonDown(kitButton)) return;
    // Without a UiSystem the covered test is skipped and the press goes through.
    if (UiSystem* ui = system<UiSystem>(); ui && ui->isCovered(*gameObject())) return;
    if (Button* button = gameObject()->getComponent<Button>()) button->click();
}

} // namespace eng::ui
