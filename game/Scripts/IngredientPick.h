#pragma once

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/Scripts/InteractableBase.h"
#include "game/Scripts/ShawarmaManager.h"

// What one ingredient's pick-up switches: shared by the five pick-ups, which differ only in these.
struct IngredientPick {
    ShawarmaStep pickStep;
    const char* logLine;
    eng::Ref<eng::BoxCollider> ShawarmaManager::*collider;
    eng::Ref<eng::GameObject> ShawarmaManager::*arrow;
    // Runs after the board is offered and before the task guide advances (the meat's counter).
    void (*afterBoardOffered)(InteractableBase& pickUp) = nullptr;
};

// Picks the ingredient when the counter is at its step; out of turn it does nothing at all.
void pickIngredient(const IngredientPick& pick, InteractableBase& pickUp);
