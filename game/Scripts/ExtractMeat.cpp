/*
 * Shows the meat, disables the extractor and hides the arrow held by GameManager, skipping
 * whichever of them is not set.
 */
#include "game/Scripts/ExtractMeat.h"

#include "engine/core/registration.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PickUpMeat.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(ExtractMeat, InteractableBase) {}

void ExtractMeat::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Extract Meat");
}

void ExtractMeat::UseBtn() {
    if (GameManager* game = GameManager::Instance) {
        if (game->meatObject) game->meatObject->setActive(true);
        if (game->meatExtractor) game->meatExtractor->setEnabled(false);
        if (game->meatArrow) game->meatArrow->setActive(false);
    }
    // Static state of PickUpMeat, set back to 0 even without a GameManager.
    PickUpMeat::meatIndex = 0;
}
