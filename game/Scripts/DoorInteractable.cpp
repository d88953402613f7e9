#include "game/Scripts/DoorInteractable.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/TutorialHooks.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(DoorInteractable, SwingingDoor) {}

void DoorInteractable::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show(isOpen ? "Close Door" : "Open Door");
}

void DoorInteractable::UseBtn() {
    isOpen = !isOpen;
    eng::Log::info(std::string("Door is now: ") + (isOpen ? "Open" : "Closed"));
    DoorAnimationWithTween();
}

void DoorInteractable::DoorAnimationWithTween() {
    if (!door) return;
    swing(isOpen);
    if (isOpen) {
        if (tutorialRunning()) advanceTutorial();
        return;
    }
    // A customer still waiting for a soda keeps the door on offer: shut for good, the can behind
    // it could never be fetched and the order would be stuck.
    if (sodaOwed()) return;
    GameManager* game = GameManager::Instance;
    const int unoffered = eng::Layers::nameToLayer("Default");
    if (game && game->fridgeDoorCollider && unoffered >= 0) game->fridgeDoorCollider->setLayer(unoffered);
}

bool DoorInteractable::sodaOwed() {
    AIShopManager* customers = AIShopManager::Instance;
    ShopAI* current = customers ? customers->CurrentAI.get() : nullptr;
    return current && current->state == ShopAI::State::WaitingForSoda;
}
