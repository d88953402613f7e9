/*
 * Shows the salad prompt and hands the pick to pickIngredient, with the salad's step, a message
 * and the manager's members for its collider and arrow.
 */
#include "game/Scripts/PickUpSalad.h"

#include "engine/core/registration.h"
#include "game/Scripts/IngredientPick.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(PickUpSalad, InteractableBase) {}

void PickUpSalad::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Pick Salad");
}

void PickUpSalad::UseBtn() {
    pickIngredient({ShawarmaStep::PickSalad, "Salad Picked", &ShawarmaManager::saladObject,
                    &ShawarmaManager::saladArrowObject},
                   *this);
}
