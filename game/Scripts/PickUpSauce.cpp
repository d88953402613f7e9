/*
 * Shows the sauce prompt and hands the pick to pickIngredient, with the sauce's step, a message
 * and the manager's members for its collider and arrow.
 */
#include "game/Scripts/PickUpSauce.h"

#include "engine/core/registration.h"
#include "game/Scripts/IngredientPick.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(PickUpSauce, InteractableBase) {}

void PickUpSauce::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Pick Sauce");
}

void PickUpSauce::UseBtn() {
    pickIngredient({ShawarmaStep::PickSauce, "Sauce Picked", &ShawarmaManager::sauceObject,
                    &ShawarmaManager::sacueArrowObject},
                   *this);
}
