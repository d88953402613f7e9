/*
 * Supplies the cheese's prompt and its IngredientPick entry. The step check and all switching
 * happen in pickIngredient, so using it out of turn changes nothing.
 */
#include "game/Scripts/PickUpCheeze.h"

#include "engine/core/registration.h"
#include "game/Scripts/IngredientPick.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(PickUpCheeze, InteractableBase) {}

void PickUpCheeze::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Pick Cheeze");
}

void PickUpCheeze::UseBtn() {
    pickIngredient({ShawarmaStep::PickCheese, "Cheeze Picked", &ShawarmaManager::cheezeObject,
                    &ShawarmaManager::cheezeArrowObject},
                   *this);
}
