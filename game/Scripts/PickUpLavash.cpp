/*
 * Supplies the lavash's prompt and its IngredientPick entry. Its step, PickLavash, is also the one
 * cleanUpOrder returns to, so each new order begins here.
 */
#include "game/Scripts/PickUpLavash.h"

#include "engine/core/registration.h"
#include "game/Scripts/IngredientPick.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(PickUpLavash, InteractableBase) {}

void PickUpLavash::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Pick Lavash");
}

void PickUpLavash::UseBtn() {
    pickIngredient({ShawarmaStep::PickLavash, "Lavash Picked", &ShawarmaManager::lavashObject,
                    &ShawarmaManager::lavashArrowObject},
                   *this);
}
