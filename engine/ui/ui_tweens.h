#pragma once

// Tweens of UI elements, beside the transform tweens of engine/tween:
//   eng::tween::fillAmount(loadingBar, 1, 3).onComplete([] { ... });
//   eng::tween::fade(alertText, 0, 0.5f).onKill([] { ... });
// Each belongs to its element: killTweensOf(element) stops it.

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace eng::tween {

Tween fillAmount(ui::Image* image, float end, float duration);
// The colour's alpha only.
Tween fade(ui::Graphic* graphic, float alpha, float duration);

} // namespace eng::tween
