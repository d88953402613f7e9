#pragma once

#include <functional>
#include <string>

namespace eng {

class GameObject;

// How a play script or a test clicks a UI element without going through screen coordinates.
// The UI module registers a handler that performs a click on an object (its button's on-click,
// a toggle, ...); the handler returns false, with a reason, when the object cannot be clicked
// (no clickable component, not interactable, hidden).
struct ClickResult {
    bool clicked = false;
    std::string reason; // why not, when not clicked
};
using ClickHandler = std::function<ClickResult(GameObject& object)>;

class ClickHook {
public:
    // Replaces the handler; an empty function removes it. Returns the previous one.
    static ClickHandler setHandler(ClickHandler handler);
    static bool hasHandler();
    // Clicks through the handler; without one, reports that no UI module is present.
    static ClickResult click(GameObject& object);
};

} // namespace eng
