/*
 * Finds the element's rectangle on its own object and multiplies its colour by the tint channel by
 * channel, leaving both stored values unchanged.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"

namespace eng::ui {

SN_REGISTER_COMPONENT(Graphic, Component) {
    r.field("color", &Graphic::color);
    r.field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->getComponent<RectTransform>();
}

Color Graphic::drawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

} // namespace eng::ui
