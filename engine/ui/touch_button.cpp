/*
 * Passes a press on to the current ControlSink as a held key or a virtual button, and undoes it on
 * release or disable. The release reads the names again, so they must not change while held.
 */
#include "engine/ui/touch_button.h"

#include "engine/core/registration.h"
#include "engine/ui/control_sink.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(TouchButton, Component) {
    r.field("buttonName", &TouchButton::buttonName);
    r.field("keyName", &TouchButton::keyName);
}

void TouchButton::onPointerDown(const PointerEvent&) {
    held_ = true;
    ControlSink* sink = ControlSink::current();
    if (!sink) return;
    if (keyName.empty())
        sink->pressButton(buttonName);
    else
        sink->holdKey(keyName);
}

void TouchButton::onPointerUp(const PointerEvent&) {
    // onDisable calls this unconditionally; without a press there is nothing to release.
    if (!held_) return;
    held_ = false;
    ControlSink* sink = ControlSink::current();
    if (!sink) return;
    if (keyName.empty())
        sink->releaseButton(buttonName);
    else
        sink->releaseKey(keyName);
}

void TouchButton::onDisable() {
    onPointerUp({});
}

} // namespace eng::ui
