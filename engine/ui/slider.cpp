/*
 * Keeps a constrained number and mirrors it in the anchors of the fill and handle elements.
 * Pointer presses and drags become a fraction of the slider's width and go through setValue, the
 * one path that notifies listeners. The scene's initial value is taken once, by whichever comes
 * first of creation and a setter.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registration.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(Slider, Component) {
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.field("interactable", &Slider::interactable);
    r.field("value", &Slider::initialValue);
    r.field("fillRect", &Slider::fillRect);
    r.field("handleRect", &Slider::handleRect);
    r.field("onValueChanged", &Slider::onValueChanged);
    r.method("set_value", &Slider::setValue);
}

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::takeInitialValue() {
    // Runs before each setter stores its value, so that a later onCreate cannot overwrite what
    // code has set.
    if (valueTaken_) return;
    value_ = constrain(initialValue);
    valueTaken_ = true;
}

void Slider::onCreate() {
    takeInitialValue();
    updateVisuals();
}

void Slider::setValueWithoutNotify(float v) {
    takeInitialValue();
    value_ = constrain(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    takeInitialValue();
    float next = constrain(v);
    // Dragging within one whole-number step ends here, so listeners are not called again for the
    // same value.
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    onValueChanged.invoke(value_);
}

float Slider::value() const {
    return valueTaken_ ? value_ : constrain(initialValue);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the left end.
    return maxValue == minValue ? 0.0f : (value() - minValue) / (maxValue - minValue);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.get()) {
        // Equal x anchors let the handle keep its own width while it moves.
        handle->anchorMin = {t, handle->anchorMin.y};
        handle->anchorMax = {t, handle->anchorMax.y};
    }
}

void Slider::onLateUpdate() {
    // Repeated each frame so that direct changes to minValue or maxValue also reach the visuals.
    updateVisuals();
}

void Slider::setFromPointer(Vec2 screen) {
    if (!interactable) return;
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    // On a slider 200 pixels wide starting at x = 100, a pointer at 150 gives 0.25; over a range
    // of 0 to 10 that is 2.5, or 3 with wholeNumbers.
    float t = r.width > 0 ? std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    setFromPointer(e.position);
}
void Slider::onDrag(const PointerEvent& e) {
    setFromPointer(e.position);
}

} // namespace eng::ui
