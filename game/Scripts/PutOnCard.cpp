/*
 * Places the picked ingredient on the board and, once the meat lies there, rolls the shawarma.
 * UseBtn compares the board's requiredStep with the manager's currentStep, advances the manager,
 * and then lets ChectRequiredStep switch the scene objects. The class itself moves requiredStep
 * only from PlaceMeat to Deliver; for the other place steps the field has to be set before the
 * board is used.
 */
#include "game/Scripts/PutOnCard.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(PutOnCard, InteractableBase) {
    r.field("requiredStep", &PutOnCard::requiredStep);
    r.field("prompt", &PutOnCard::prompt);
}

namespace {
void advanceTaskGuide() {
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->ShowNextObjective();
}
} // namespace

void PutOnCard::onCreate() {
    instance = this;
}

void PutOnCard::GetInteractionPrompt() {
    // The text follows the board's own step, not the manager's, so a prompt can appear for a use
    // that UseBtn then refuses.
    switch (requiredStep) {
    case ShawarmaStep::PlaceLavash:
        prompt = "Place Lavash on it";
        break;
    case ShawarmaStep::PlaceSauce:
        prompt = "Place Sauce on it";
        break;
    case ShawarmaStep::PlaceSalad:
        prompt = "Place Salad on it";
        break;
    case ShawarmaStep::PlaceCheese:
        prompt = "Place Cheese on it";
        break;
    case ShawarmaStep::PlaceMeat:
        prompt = "Place Meat on it";
        break;
    case ShawarmaStep::Deliver:
        prompt = "Roll The Shawarma";
        break;
    default:
        prompt = "Place On It";
        break;
    }
    if (UIManager::instance) UIManager::instance->Show(prompt);
}

void PutOnCard::UseBtn() {
    ShawarmaManager* manager = ShawarmaManager::Instance;
    // After the roll requiredStep stays at Deliver (10) while currentStep is 11, so using the
    // board again does nothing.
    if (!manager || requiredStep != manager->currentStep) return;
    eng::Log::info(ShawarmaStepName(requiredStep) + " placed on card");
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundFX(SoundManager::Instance->placeClip);
    // Placing the sauce moves the manager from 3 to 4, which offers the salad. ChectRequiredStep
    // still handles the sauce, because it reads requiredStep and not currentStep.
    manager->NextStep();
    ChectRequiredStep();
}

void PutOnCard::ChectRequiredStep() {
    ShawarmaManager* manager = ShawarmaManager::Instance;
    if (!manager) return;
    eng::Ref<eng::GameObject> placed;
    switch (requiredStep) {
    case ShawarmaStep::PlaceLavash:
        placed = manager->lavashObjectOnCard;
        break;
    case ShawarmaStep::PlaceSauce:
        placed = manager->sauceObjectOnCard;
        break;
    case ShawarmaStep::PlaceSalad:
        placed = manager->saladObjectOnCard;
        break;
    case ShawarmaStep::PlaceCheese:
        placed = manager->cheezeObjectOnCard;
        break;
    case ShawarmaStep::PlaceMeat:
        // The board stays offered: the next use rolls the shawarma.
        show(manager->meatObjectOnCard, true);
        if (manager->cardBoardObject) manager->cardBoardObject->setEnabled(true);
        advanceTaskGuide();
        show(manager->cardBoardArrowObject, true);
        // NextStep has just moved the manager from 9 to 10; without the same move here the next
        // use would fail the comparison in UseBtn.
        requiredStep = ShawarmaStep::Deliver;
        return;
    case ShawarmaStep::Deliver:
        show(manager->completeRollShawarma, true);
        if (manager->cardBoardObject) manager->cardBoardObject->setEnabled(false);
        show(manager->rawShawarma, false);
        show(manager->cardBoardArrowObject, false);
        advanceTaskGuide();
        return;
    default:
        return;
    }
    // Shared ending for lavash, sauce, salad and cheese. Meat and the roll return earlier because
    // they leave the board in a different state.
    show(placed, true);
    if (manager->cardBoardObject) manager->cardBoardObject->setEnabled(false);
    advanceTaskGuide();
    show(manager->cardBoardArrowObject, false);
}
