#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

// A coloured rectangle, optionally with a sprite. Filled images show only fillAmount (0..1) of
// themselves: horizontally from the left (origin 0) or the right (1), vertically from the bottom
// (0) or the top (1), or radially as a clock hand sweeping from the bottom (0), right (1), top (2)
// or left (3), clockwise unless told otherwise.
class Image : public Graphic {
public:
    SN_COMPONENT(Image)

    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Texture> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    void setFillAmount(float amount);
    void populate(UiBatch& batch, const Rect& screenRect) override;
};

} // namespace eng::ui
