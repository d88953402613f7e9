#pragma once

#include <functional>
#include <string>

#include "engine/math/types.h"

namespace eng {

class GameObject;

// How a play script or a test clicks a UI element by name, or whatever is at a point. The UI
// module registers the handlers. A click on an object goes through the same hit test as a pointer
// at the element's centre and returns false, with a reason, when the object cannot be clicked
// (hidden, not interactable, nothing to click, covered by another element).
struct ClickResult {
    bool clicked = false;
    std::string reason; // why not, when not clicked
};
using ClickHandler = std::function<ClickResult(GameObject& object)>;
// A click at a window position in pixels (top-left origin), whatever is there.
using PointClickHandler = std::function<ClickResult(Vec2 windowPosition)>;

class ClickHook {
public:
    // Replaces the handler; an empty function removes it. Returns the previous one.
    static ClickHandler setHandler(ClickHandler handler);
    // Clicks through the handler; without one, reports that no UI module is present.
    static ClickResult click(GameObject& object);

    static PointClickHandler setPointHandler(PointClickHandler handler);
    static ClickResult clickAt(Vec2 windowPosition);
};

} // namespace eng
