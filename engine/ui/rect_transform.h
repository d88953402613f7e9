#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng::ui {

class Canvas;

// A rectangle in canvas units (x right, y up, origin at the bottom left).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// The layout of a UI element inside its parent's rectangle (or the canvas's): anchors are
// fractions of the parent (0, 0 bottom left; 1, 1 top right). With both anchors at one point the
// element keeps sizeDelta as its size at anchoredPosition from that point; with anchors apart it
// stretches, sizeDelta then being added to the anchored span. The pivot is the element's own point
// that anchoredPosition places.
class RectTransform : public Component {
public:
    SN_COMPONENT(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle in screen pixels (origin at the bottom left), following the parents up to the
    // canvas. An element outside any canvas is laid out on the whole screen.
    Rect screenRect() const;
    // The same in the canvas's units.
    Rect canvasRect() const;
    Canvas* canvas() const;

    // This element's rectangle given its parent's.
    Rect layoutIn(const Rect& parent) const;
};

} // namespace eng::ui
