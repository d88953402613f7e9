/*
 * Serves a soda to the current customer if that customer is in WaitingForSoda, and hides the can.
 * One second later nextTask cleans up the order and shows the can again.
 */
#include "game/Scripts/PickUpSoda.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/OrderCleanUp.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(PickUpSoda, InteractableBase) {
    // The delayed call in UseBtn finds the method by this string, so both must stay the same.
    r.method("nextTask", &PickUpSoda::nextTask);
}

void PickUpSoda::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Pick up Soda");
}

void PickUpSoda::UseBtn() {
    AIShopManager* customers = AIShopManager::Instance;
    if (!customers || !customers->CurrentAI || customers->CurrentAI->state != ShopAI::State::WaitingForSoda)
        return;
    customers->ServeCurrentCustomerSoda();
    gameObject()->setActive(false);
    eng::Log::info("Picked up: " + gameObject()->name);
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->ShowNextObjective();
    // The can is already inactive here, so its return depends on this call.
    invoke("nextTask", 1.0f);
}

void PickUpSoda::nextTask() {
    cleanUpOrder();
    // The fridge is restocked: the can stands on its shelf again for the next order.
    gameObject()->setActive(true);
}
