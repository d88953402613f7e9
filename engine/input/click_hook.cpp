/*
 * Hands clicks to replaceable handlers, one for objects and one for window positions, so callers
 * need no UI code.
 */
#include "engine/input/click_hook.h"

namespace eng {

namespace {
ClickHandler& handler() {
    // Built on first use, so it can be set even while other static objects are being initialised.
    static ClickHandler h;
    return h;
}
PointClickHandler& pointHandler() {
    static PointClickHandler h;
    return h;
}
} // namespace

ClickHandler ClickHook::setHandler(ClickHandler h) {
    ClickHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

ClickResult ClickHook::click(GameObject& object) {
    // Calling an empty std::function would throw.
    if (!handler()) return {false, "no UI module has registered a click handler"};
    return handler()(object);
}

PointClickHandler ClickHook::setPointHandler(PointClickHandler h) {
    PointClickHandler previous = std::move(pointHandler());
    // Moving out leaves the old handler unspecified, so it is assigned right after.
    pointHandler() = std::move(h);
    return previous;
}

ClickResult ClickHook::clickAt(Vec2 windowPosition) {
    if (!pointHandler()) return {false, "no UI module has registered a click handler"};
    return pointHandler()(windowPosition);
}

} // namespace eng
