#include "engine/ui/touch_button.h"

#include "engine/core/registration.h"
#include "engine/ui/control_sink.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(TouchButton, Component) {
    r.field("buttonName", &TouchButton::buttonName);
}

void TouchButton::onPointerDown(const PointerEvent&) {
    held_ = true;
    if (ControlSink* sink = ControlSink::current()) sink->pressButton(buttonName);
}

void TouchButton::onPointerUp(const PointerEvent&) {
    if (!held_) return;
    held_ = false;
    if (ControlSink* sink = ControlSink::current()) sink->releaseButton(buttonName);
}

void TouchButton::onDisable() {
    onPointerUp({});
}

} // namespace eng::ui
