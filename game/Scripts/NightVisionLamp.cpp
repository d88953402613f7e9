/*
 * Colours a lamp every frame from the night-vision value of the camera GameManager::index selects.
 * Since lit() reads the effect itself, the lamp keeps no state that could drift from the picture.
 */
#include "game/Scripts/NightVisionLamp.h"

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/VHS_Cinematic_Effect.h"

SN_REGISTER_COMPONENT(NightVisionLamp, eng::Component) {
    r.field("lamp", &NightVisionLamp::lamp);
    r.field("onColor", &NightVisionLamp::onColor);
    r.field("offColor", &NightVisionLamp::offColor);
}

bool NightVisionLamp::lit() const {
    const GameManager* game = GameManager::Instance.get();
    // The index is checked before use, so an empty cameraSwitch list reads as unlit.
    if (!game || game->index < 0 || game->index >= static_cast<int>(game->cameraSwitch.size())) return false;
    const eng::GameObject* camera = game->cameraSwitch[game->index].get();
    const auto* effect = camera ? camera->getComponent<VHS_Cinematic_Effect>() : nullptr;
    return effect && effect->nightVision > 0.5f;
}

void NightVisionLamp::onUpdate() {
    if (lamp) lamp->color = lit() ? onColor : offColor;
}
