#include "game/Scripts/OrderCleanUp.h"

#include "game/Scripts/GameManager.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/UIManager.h"

void cleanUpOrder() {
    if (UIManager* hud = UIManager::instance)
        if (hud->taskObjectivePanel) hud->taskObjectivePanel->setActive(false);
    if (ShawarmaManager::Instance) ShawarmaManager::Instance->currentStep = ShawarmaStep::PickLavash;
    if (GameManager* game = GameManager::Instance)
        if (game->dilverObject) game->dilverObject->setActive(false);
}
