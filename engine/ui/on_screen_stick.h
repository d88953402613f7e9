#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// The touch kit's move stick: pressing inside its area and dragging sets two axes from -1 to 1
// by the finger's offset from the area's centre, radius canvas units being full deflection. The
// knob follows the finger; letting go releases the axes (and the knob returns).
class OnScreenStick : public Component, public PointerHandler {
public:
    SN_COMPONENT(OnScreenStick)

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 100;
    Ref<RectTransform> knob;

    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    void follow(Vec2 screen);
    Vec2 value_{0, 0};
    bool held_ = false;
};

} // namespace eng::ui
