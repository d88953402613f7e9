/*
 * Resets the shared order state held by the UI, counter and game managers. Each manager is checked
 * on its own, so a missing one doesn't keep the others from being reset.
 */
#include "game/Scripts/OrderCleanUp.h"

#include "game/Scripts/GameManager.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/UIManager.h"

void cleanUpOrder() {
    if (UIManager* hud = UIManager::instance)
        if (hud->taskObjectivePanel) hud->taskObjectivePanel->setActive(false);
    if (ShawarmaManager::Instance) ShawarmaManager::Instance->currentStep = ShawarmaStep::PickLavash;
    hideDeliveryMarker();
}

void hideDeliveryMarker() {
    if (GameManager* game = GameManager::Instance) show(game->dilverObject, false);
}
