/*
 * Computes UI rectangles by recursion: canvasRect gets the parent's rectangle first and layoutIn
 * places this element inside it, the walk ending at a canvas or the whole screen. screenRect then
 * multiplies by the canvas's scale factor. Nothing is cached, so a changed anchor or position
 * shows in the next call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(RectTransform, Component) {
    r.field("anchorMin", &RectTransform::anchorMin);
    r.field("anchorMax", &RectTransform::anchorMax);
    r.field("pivot", &RectTransform::pivot);
    r.field("anchoredPosition", &RectTransform::anchoredPosition);
    r.field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::layoutIn(const Rect& parent) const {
    Vec2 lo = parent.min() + anchorMin * Vec2(parent.width, parent.height);
    Vec2 hi = parent.min() + anchorMax * Vec2(parent.width, parent.height);
    Vec2 size = hi - lo + sizeDelta;
    // On a stretched element the pivot also picks the point within the anchored span. Anchors (0,
    // 0) and (1, 1) with sizeDelta (-20, -20) in an 800 by 600 parent at the origin give a size of
    // 780 by 580 placed at (10, 10), if the pivot is central and anchoredPosition zero.
    Vec2 anchorPoint = lo + (hi - lo) * pivot;
    Vec2 origin = anchorPoint + anchoredPosition - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
    return gameObject()->getComponentInParent<Canvas>();
}

Rect RectTransform::canvasRect() const {
    // The canvas object itself fills the screen; below it each element lays out in its parent.
    if (auto* c = gameObject()->getComponent<Canvas>()) return c->canvasArea();
    GameObject* parent = gameObject()->parentObject();
    Rect parentRect;
    if (parent) {
        if (auto* prt = parent->getComponent<RectTransform>())
            parentRect = prt->canvasRect();
        else if (auto* c = parent->getComponent<Canvas>())
            parentRect = c->canvasArea();
        else
            parentRect = {0, 0, float(Screen::width()), float(Screen::height())};
    } else {
        parentRect = {0, 0, float(Screen::width()), float(Screen::height())};
    }
    return layoutIn(parentRect);
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

} // namespace eng::ui
