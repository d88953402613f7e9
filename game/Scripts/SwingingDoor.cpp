/*
 * Tweens a door between two local rotations and plays the matching fridge sound. The swing leaves
 * isOpen alone, so the calling class has to keep that flag in step.
 */
#include "game/Scripts/SwingingDoor.h"

#include "engine/core/registration.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween.h"
#include "game/Scripts/SoundManager.h"

SN_REGISTER_COMPONENT(SwingingDoor, InteractableBase) {
    r.field("door", &SwingingDoor::door);
    r.field("openEuler", &SwingingDoor::openEuler);
    r.field("speed", &SwingingDoor::speed);
    r.field("isOpen", &SwingingDoor::isOpen);
}

void SwingingDoor::onStart() {
    // The fallback to the object's own transform must come first, because the next line reads
    // through door.
    if (!door) door = transform();
    closedRot = door->localRotation();
    openRot = closedRot * eng::math::fromEuler(openEuler);
}

void SwingingDoor::swing(bool open) {
    // Without this, a quick reversal would leave two tweens turning the same door.
    eng::tween::killTweensOf(door);
    SoundManager* sound = SoundManager::Instance;
    if (open) {
        eng::tween::localRotate(door, openEuler, speed).setEase(eng::Ease::OutQuad);
        if (sound) sound->PlaySoundFX(sound->fridgeOpen);
    } else {
        eng::tween::localRotate(door, eng::Vec3{0, 0, 0}, speed).setEase(eng::Ease::InQuad);
        if (sound) sound->PlaySoundFX(sound->fridgeClose);
    }
}
