/*
 * Works out the scale between screen pixels and canvas units, and keeps the enabled canvases in a
 * shared live list that sorted() puts in order on request.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.h"
#include "engine/render/live_list.h"
#include "engine/render/screen.h"
#include "engine/render/stable_order.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(Canvas, Component) {
    r.field("referenceResolution", &Canvas::referenceResolution);
    r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.field("sortingOrder", &Canvas::sortingOrder);
}

Canvas::~Canvas() {
    // Runs for canvases that were never enabled too, such as a temporary one made just to compute
    // a scale, so the pointer may not be in the list.
    LiveList<Canvas>::remove(this);
}
void Canvas::onEnable() {
    LiveList<Canvas>::add(this);
}
void Canvas::onDisable() {
    LiveList<Canvas>::remove(this);
}

float Canvas::scaleFactor() const {
    // A zero or negative reference side has no usable ratio, so one unit is then one pixel.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float w = std::log2(Screen::width() / referenceResolution.x);
    float h = std::log2(Screen::height() / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms lets opposite ratios cancel: width at 2x and height at 0.5x with
    // match 0.5 give 2^0 = 1, where a plain average would give 1.25.
    return std::exp2(w + (h - w) * m);
}

Rect Canvas::canvasArea() const {
    float s = scaleFactor();
    return {0, 0, Screen::width() / s, Screen::height() / s};
}

const std::vector<Canvas*>& Canvas::sorted() {
    auto& v = LiveList<Canvas>::all();
    stableOrder(v, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return v;
}

} // namespace eng::ui
