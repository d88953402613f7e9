/*
 * Turns a press and its drags into two axis values for the current ControlSink and moves the knob
 * to match. Press and drag both go through follow, which measures in screen pixels but writes the
 * knob's position in canvas units; release zeroes the state and frees both axes.
 */
#include "engine/ui/on_screen_stick.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control_sink.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(OnScreenStick, Component) {
    r.field("horizontalAxis", &OnScreenStick::horizontalAxis);
    r.field("verticalAxis", &OnScreenStick::verticalAxis);
    r.field("radius", &OnScreenStick::radius);
    r.field("knob", &OnScreenStick::knob);
}

void OnScreenStick::follow(Vec2 screen) {
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    Canvas* canvas = rt->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // With radius 100 and scale 2, a finger 100 pixels right of the centre gives 0.5, and the knob
    // moves 50 units.
    Vec2 offset = (screen - rt->screenRect().center()) / (std::max(radius, 1.0f) * scale);
    // Dividing by the length keeps the direction: (1.5, 2) becomes (0.6, 0.8).
    if (float len = glm::length(offset); len > 1) offset /= len;
    value_ = offset;
    held_ = true;
    if (RectTransform* k = knob.get()) k->anchoredPosition = offset * radius;
    if (ControlSink* sink = ControlSink::current()) {
        sink->setAxis(horizontalAxis, value_.x);
        sink->setAxis(verticalAxis, value_.y);
    }
}

void OnScreenStick::onPointerDown(const PointerEvent& e) {
    follow(e.position);
}
void OnScreenStick::onDrag(const PointerEvent& e) {
    follow(e.position);
}

void OnScreenStick::onPointerUp(const PointerEvent&) {
    value_ = {0, 0};
    held_ = false;
    if (RectTransform* k = knob.get()) k->anchoredPosition = {0, 0};
    if (ControlSink* sink = ControlSink::current()) {
        sink->releaseAxis(horizontalAxis);
        sink->releaseAxis(verticalAxis);
    }
}

void OnScreenStick::onDisable() {
    // Without this, a stick disabled in mid-drag would leave its axes deflected.
    if (held_) onPointerUp({});
}

} // namespace eng::ui
