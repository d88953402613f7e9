#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace eng::ui {

// The touch kit's look area: a finger dragged over it turns the view. Each frame the look axes
// read the finger's movement in that frame times sensitivity (positive right and up), as mouse
// movement does; a finger held still reads 0, and letting go releases the axes.
class LookPad : public Component, public PointerHandler {
public:
    SN_COMPONENT(LookPad)

    std::string xAxis = "Mouse X";
    std::string yAxis = "Mouse Y";
    float sensitivity = 0.1f; // look units per pixel

    void onLateUpdate() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    Vec2 moved_{0, 0};
    bool held_ = false;
};

} // namespace eng::ui
