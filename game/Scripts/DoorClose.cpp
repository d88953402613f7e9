/*
 * Flips isOpen on each use and swings the door to match; index then remembers that the tutorial
 * step has been taken, so later shuttings only swing the door.
 */
#include "game/Scripts/DoorClose.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/TutorialHooks.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(DoorClose, SwingingDoor) {
    r.field("index", &DoorClose::index);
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
    swing(!isOpen); // isOpen means shut for this door
    // A shutting outside the tutorial leaves index untouched, so the step can still be taken
    // later.
    if (!isOpen || !tutorialRunning()) return;
    if (index == 0) {
        advanceTutorial();
        if (GameManager::Instance) GameManager::Instance->MoveCameraToSwitchBoard();
    }
    index = 1;
}
