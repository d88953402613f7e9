/*
 * Turns drags into look-axis values: movement adds up in moved_ during a frame, the late update
 * clears it, and letting go hands the axes back to the sink.
 */
#include "engine/ui/look_pad.h"

#include "engine/core/registration.h"
#include "engine/ui/control_sink.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(LookPad, Component) {
    r.field("xAxis", &LookPad::xAxis);
    r.field("yAxis", &LookPad::yAxis);
    r.field("sensitivity", &LookPad::sensitivity);
}

void LookPad::onPointerDown(const PointerEvent&) {
    held_ = true;
    moved_ = {0, 0};
    if (ControlSink* sink = ControlSink::current()) {
        sink->setAxis(xAxis, 0);
        sink->setAxis(yAxis, 0);
    }
}

void LookPad::onDrag(const PointerEvent& e) {
    if (!held_) return;
    // Summed because a frame can bring several drags: 3 and then 5 pixels at sensitivity 0.1 set
    // the axis to 0.8, where e.delta alone would leave 0.5.
    moved_ += e.delta;
    if (ControlSink* sink = ControlSink::current()) {
        sink->setAxis(xAxis, moved_.x * sensitivity);
        sink->setAxis(yAxis, moved_.y * sensitivity);
    }
}

// After the frame's readers: the next frame starts from no movement.
void LookPad::onLateUpdate() {
    if (!held_) return;
    moved_ = {0, 0};
    if (ControlSink* sink = ControlSink::current()) {
        sink->setAxis(xAxis, 0);
        sink->setAxis(yAxis, 0);
    }
}

void LookPad::onPointerUp(const PointerEvent&) {
    held_ = false;
    moved_ = {0, 0};
    if (ControlSink* sink = ControlSink::current()) {
        sink->releaseAxis(xAxis);
        sink->releaseAxis(yAxis);
    }
}

void LookPad::onDisable() {
    // Ends a drag cut short by disabling; otherwise held_ would stay set and the axes would not be
    // released.
    if (held_) onPointerUp({});
}

} // namespace eng::ui
