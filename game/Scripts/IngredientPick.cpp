/*
 * Carries out one ingredient pick-up for the counter. It advances the step, closes the ingredient
 * and opens the board, with the member pointers in IngredientPick choosing which collider and
 * arrow to switch.
 */
#include "game/Scripts/IngredientPick.h"

#include "engine/core/log.h"
#include "game/Scripts/PutOnCard.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TaskObjectiveManager.h"

void pickIngredient(const IngredientPick& pick, InteractableBase& pickUp) {
    ShawarmaManager* manager = ShawarmaManager::Instance;
    if (!manager || manager->currentStep != pick.pickStep) return;
    eng::Log::info(pick.logLine);
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundFX(SoundManager::Instance->pickClip);
    manager->NextStep();
    // A disabled collider keeps the ingredient from being offered again.
    if (auto& collider = manager->*pick.collider) collider->setEnabled(false);
    // The board expects the step right after the pick, so ShawarmaStep must list each placing step
    // directly behind its pick.
    if (PutOnCard::instance)
        PutOnCard::instance->requiredStep = static_cast<ShawarmaStep>(static_cast<int>(pick.pickStep) + 1);
    if (manager->cardBoardObject) manager->cardBoardObject->setEnabled(true);
    if (pick.afterBoardOffered) pick.afterBoardOffered(pickUp);
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->ShowNextObjective();
    if (auto& arrow = manager->*pick.arrow) arrow->setActive(false);
    if (manager->cardBoardArrowObject) manager->cardBoardArrowObject->setActive(true);
}
