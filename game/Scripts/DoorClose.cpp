#include "game/Scripts/DoorClose.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TutorialHooks.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(DoorClose, InteractableBase) {
    r.field("door", &DoorClose::door);
    r.field("openEuler", &DoorClose::openEuler);
    r.field("speed", &DoorClose::speed);
    r.field("isOpen", &DoorClose::isOpen);
    r.field("index", &DoorClose::index);
}

void DoorClose::onStart() {
    if (!door) door = transform();
    closedRot = door->localRotation();
    openRot = closedRot * eng::math::fromEuler(openEuler);
}

void DoorClose::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show(isOpen ? "Open Door" : "Close Door");
}

void DoorClose::UseBtn() {
    isOpen = !isOpen;
    eng::Log::info(std::string("Door is now: ") + (isOpen ? "Closed" : "Open"));
    DoorAnimationWithTween();
}

void DoorClose::DoorAnimationWithTween() {
    if (!door) return;
    eng::tween::killTweensOf(door);
    SoundManager* sound = SoundManager::Instance;
    if (!isOpen) {
        eng::tween::localRotate(door, openEuler, speed).setEase(eng::Ease::OutQuad);
        if (sound) sound->PlaySoundFX(sound->fridgeOpen);
        return;
    }
    eng::tween::localRotate(door, eng::Vec3{0, 0, 0}, speed).setEase(eng::Ease::InQuad);
    if (sound) sound->PlaySoundFX(sound->fridgeClose);
    if (!tutorialRunning()) return;
    if (index == 0) {
        advanceTutorial();
        if (GameManager::Instance) GameManager::Instance->MoveCameraToSwitchBoard();
    }
    index = 1;
}
