/*
 * Reads the state of AIShopManager's current customer to choose a prompt and an action. A use
 * moves the state on from WaitingForTalk to GiveMoney, and from there to WaitingShawarma; in other
 * states UseBtn does nothing. Both methods look the customer up afresh and stop when there is
 * none.
 */
#include "game/Scripts/AiInteract.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/DialogueManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"

using State = ShopAI::State;

SN_REGISTER_COMPONENT(AiInteract, InteractableBase) {}

namespace {
ShopAI* currentCustomer() {
    return AIShopManager::Instance ? AIShopManager::Instance->CurrentAI.get() : nullptr;
}

const char* promptFor(const ShopAI& ai) {
    switch (ai.state) {
    case State::WaitingForTalk:
        return "Talk";
    case State::GiveMoney:
        return "Take Money";
    case State::WaitingShawarma:
        return ShopAI::IsHorror(ai.aiType) ? "Looking suspicious" : "Waiting For Shawarma";
    // Null means that no prompt is shown.
    default:
        return nullptr;
    }
}

void startTalk(ShopAI& ai) {
    // Checked before anything is hidden: EndDialogue brings playerUI back, so without a
    // DialogueManager it would stay hidden.
    if (!DialogueManager::Instance) return;
    if (GameManager::Instance) show(GameManager::Instance->playerUI, false);
    // Instance needs no check, as the customer was reached through it.
    AIShopManager::Instance->MoveCameraToTask();
    // Panel and Talking flag go on before StartDialogue, because a dialogue without lines calls
    // EndDialogue at once, which switches both off again.
    if (UIManager::instance) show(UIManager::instance->dialoguePanel, true);
    if (ai.animator) ai.animator->setBool("Talking", true);
    DialogueManager::Instance->StartDialogue(ai.dialogue);
    ai.state = State::GiveMoney;
}

void takeMoney(ShopAI& ai) {
    eng::Log::info("Player Ny Customer Sy Cash Recevie Ker Liya hai ");
    if (ai.animator) ai.animator->setTrigger("ReturnCash");
    show(ai.cashObject, false);
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->ShowNextObjective();
    // Taking the money adds no coins here; it enables lavashObject and shows the raw shawarma and
    // the arrow.
    if (ShawarmaManager* s = ShawarmaManager::Instance) {
        if (s->lavashObject) s->lavashObject->setEnabled(true);
        show(s->rawShawarma, true);
        show(s->lavashArrowObject, true);
    }
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->StartTutorial();
    ai.state = State::WaitingShawarma;
}
} // namespace

void AiInteract::GetInteractionPrompt() {
    ShopAI* ai = currentCustomer();
    if (!ai) return;
    const char* prompt = promptFor(*ai);
    if (prompt && UIManager::instance) UIManager::instance->Show(prompt);
}

void AiInteract::UseBtn() {
    ShopAI* ai = currentCustomer();
    if (!ai) return;
    if (ai->state == State::WaitingForTalk)
        startTalk(*ai);
    else if (ai->state == State::GiveMoney)
        takeMoney(*ai);
}
