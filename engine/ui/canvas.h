#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// The root of a screen overlay. Its elements are laid out in canvas units that scale with the
// screen: a layout made for referenceResolution keeps its proportions at any size, matching the
// width (match 0), the height (match 1) or a blend of both.
class Canvas : public Component {
public:
    SN_COMPONENT(Canvas)

    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0; // higher draws on top and is hit first

    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The whole screen in canvas units.
    Rect canvasArea() const;

    // Enabled canvases, lowest sorting order first.
    static const std::vector<Canvas*>& sorted();
};

} // namespace eng::ui
