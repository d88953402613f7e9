/*
 * Switches a list of objects on or off according to the input device in use, polled every frame.
 */
#include "engine/ui/touch_layout.h"

#include "engine/core/registration.h"
#include "engine/ui/control_sink.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(TouchLayout, Component) {
    r.field("controls", &TouchLayout::controls);
}

namespace {
bool playingByTouch() {
    return ControlSink::deviceInUse() == ControlSink::Device::Touch;
}
} // namespace

void TouchLayout::onEnable() {
    apply(playingByTouch());
}

void TouchLayout::onUpdate() {
    const bool touch = playingByTouch();
    // Acting only on a change leaves alone what other code does to the controls' active state in
    // between.
    if (!applied_ || touch != touch_) apply(touch);
}

void TouchLayout::apply(bool touch) {
    applied_ = true;
    touch_ = touch;
    for (const Ref<GameObject>& control : controls)
        if (control) control->setActive(touch);
}

} // namespace eng::ui
