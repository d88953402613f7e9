#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_batch.h"

namespace eng::ui {

// A visible UI element: fills its rectangle with geometry. raycastTarget elements take pointer
// hits (and so block what lies under them).
class Graphic : public Component {
public:
    SN_COMPONENT(Graphic)

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void setAlpha(float a) { color.a = a; }

    RectTransform* rectTransform() const;
    // Adds this element's triangles for its screen rectangle.
    virtual void populate(UiBatch& batch, const Rect& screenRect) = 0;
    // The colour it is drawn with: its own, times its selectable's tint.
    Color drawColor() const;
    // Set by a button or slider on the same object (pressed or disabled look).
    Color tint{1, 1, 1, 1};
};

} // namespace eng::ui
