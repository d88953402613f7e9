/*
 * Builds tweens whose getter and setter hold a Ref instead of a raw pointer, so once the element
 * is gone they read 0 and write nothing.
 */
#include "engine/ui/ui_tweens.h"

namespace eng::tween {

Tween fillAmount(ui::Image* image, float end, float duration) {
    Ref<ui::Image> ref(image);
    return floatTo(
        image, [ref] { return ref ? ref->fillAmount : 0.0f; },
        [ref](float v) {
            if (ref) ref->setFillAmount(v);
        },
        end, duration);
}

Tween fade(ui::Graphic* graphic, float alpha, float duration) {
    Ref<ui::Graphic> ref(graphic);
    return floatTo(
        graphic, [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (ref) ref->color.a = a;
        },
        alpha, duration);
}

} // namespace eng::tween
