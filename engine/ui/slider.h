#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

// A value between minValue and maxValue, set by dragging along the slider's width (left is the
// minimum). The fill element stretches to the value and the handle follows it. onValueChanged
// gets the new value (as a float) whenever it changes.
class Slider : public Component, public PointerHandler {
public:
    SN_COMPONENT(Slider)

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent onValueChanged;

    float value() const;
    // Clamped (and rounded for whole numbers); listeners hear it only if it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 along the range.
    float normalizedValue() const;

    void onCreate() override;
    void onLateUpdate() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    // The value field as read from the scene; applied, without notifying, when created, unless
    // code set a value first (a slider on a hidden panel is created only when the panel shows).
    float initialValue = 0;

private:
    void takeInitialValue();
    bool valueTaken_ = false;
    float constrain(float v) const;
    void updateVisuals();
    void setFromPointer(Vec2 screen);
    float value_ = 0;
};

} // namespace eng::ui
