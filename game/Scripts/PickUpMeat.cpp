/*
 * Supplies the meat's prompt and pick-up, and counts the portions taken. The count runs as
 * pickIngredient's afterBoardOffered callback, so a use out of turn isn't counted.
 */
#include "game/Scripts/PickUpMeat.h"

#include "engine/core/registration.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/IngredientPick.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(PickUpMeat, InteractableBase) {}

namespace {
// One extraction serves two orders: the second portion empties the spit and offers the extractor.
void countPortion(InteractableBase& pickUp) {
    PickUpMeat::meatIndex += 1;
    // Only the count of exactly 2 acts: the first portion leaves the meat in place, the second
    // hides it.
    if (PickUpMeat::meatIndex != 2) return;
    pickUp.gameObject()->setActive(false);
    if (GameManager* game = GameManager::Instance) {
        if (game->meatExtractor) game->meatExtractor->setEnabled(true);
        if (game->meatArrow) game->meatArrow->setActive(true);
    }
}
} // namespace

void PickUpMeat::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Pick Meat");
}

void PickUpMeat::UseBtn() {
    pickIngredient({ShawarmaStep::PickMeat, "Meat Picked", &ShawarmaManager::meatObject,
                    &ShawarmaManager::meatArrowObject, &countPortion},
                   *this);
}
