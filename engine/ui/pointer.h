#pragma once

#include "engine/math/types.h"

namespace eng::ui {

// One finger, or the mouse (id kMouse), over the UI. Positions are screen pixels from the bottom
// left.
struct PointerEvent {
    static constexpr long long kMouse = -1;
    long long id = kMouse;
    Vec2 position{0};
    Vec2 pressPosition{0};
    Vec2 delta{0};
};

// Implemented by components that react to pointers: buttons, sliders, the on-screen controls.
// The UI sends a press to the handler of the topmost hit element (searching up from it), then
// drags and the release to that same handler; a click is a release over the pressed element.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

} // namespace eng::ui
