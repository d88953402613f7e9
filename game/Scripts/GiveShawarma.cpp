#include "game/Scripts/GiveShawarma.h"

#include "engine/core/layers.h"
#include "engine/core/registration.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/OrderCleanUp.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(GiveShawarma, InteractableBase) {
    r.method("nextTask", &GiveShawarma::nextTask);
    r.method("SecondTask", &GiveShawarma::SecondTask);
}

void GiveShawarma::onCreate() {
    handOverCollider = gameObject()->getComponent<eng::BoxCollider>();
}

void GiveShawarma::onUpdate() {
    // Serving pays a waiting customer whether or not the shawarma was rolled, so the hand-over is
    // offered only while the rolled shawarma is there to give.
    ShawarmaManager* counter = ShawarmaManager::Instance;
    if (!handOverCollider || !counter || !counter->completeRollShawarma) return;
    const bool rolled = counter->completeRollShawarma->activeInHierarchy();
    if (handOverCollider->enabled() != rolled) handOverCollider->setEnabled(rolled);
}

void GiveShawarma::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Give it to customer");
}

void GiveShawarma::UseBtn() {
    AIShopManager* customers = AIShopManager::Instance;
    if (customers) customers->ServeCurrentCustomer();
    if (ShawarmaManager::Instance) ShawarmaManager::Instance->HideBoardContents();
    SecondTask();

    ShopAI* waiting = customers ? customers->CurrentAI.get() : nullptr;
    if (!waiting) return; // a refused customer or one already gone: its order is over, unmarked
    GameManager* game = GameManager::Instance;
    if (game) show(game->dilverObject, true);
    if (waiting->state == ShopAI::State::WaitingForSoda) {
        // The soda is behind the fridge door; the clean-up follows the soda instead.
        const int offered = eng::Layers::nameToLayer("Interactable");
        if (game && game->fridgeDoorCollider && offered >= 0) game->fridgeDoorCollider->setLayer(offered);
    } else {
        invoke("nextTask", 1.0f);
    }
}

void GiveShawarma::nextTask() {
    cleanUpOrder();
}

void GiveShawarma::SecondTask() {
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->ShowNextObjective();
}
