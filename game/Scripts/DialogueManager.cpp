/*
 * Feeds a conversation from a queue: StartDialogue copies the lines in, each
 * DisplayNextDialogueLine call takes one off and types it out, and a call on the empty queue ends
 * the conversation. A finished line does not bring up the next by itself; that waits for another
 * call. EndDialogue then moves AIShopManager's current customer on to paying.
 */
#include "game/Scripts/DialogueManager.h"

#include "engine/core/engine.h"
#include <algorithm>

#include "engine/core/registration.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(DialogueManager, eng::Component) {
    r.field("characterName", &DialogueManager::characterName);
    r.field("dialogueArea", &DialogueManager::dialogueArea);
    r.field("typingSpeed", &DialogueManager::typingSpeed);
    r.method("DisplayNextDialogueLine", &DialogueManager::DisplayNextDialogueLine);
}

namespace {
// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead) {
    // Largest lead first, since a bigger lead passes the lower tests too: 0xE2 fails 0xF0, passes
    // 0xE0 and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

void DialogueManager::onCreate() {
    // A later copy does not replace a first one that still exists.
    if (!Instance) Instance = this;
}

void DialogueManager::StartDialogue(const Dialogue& dialogue) {
    isDialogueActive = true;
    lines.clear();
    for (const DialogueLine& line : dialogue.dialogueLines)
        lines.push_back(line);
    DisplayNextDialogueLine();
}

void DialogueManager::DisplayNextDialogueLine() {
    if (lines.empty()) {
        EndDialogue();
        return;
    }
    DialogueLine line = std::move(lines.front());
    lines.pop_front();
    // Stops a line still being typed, or two routines would append to the same text at once.
    stopAllRoutines();
    startRoutine(TypeSentence(std::move(line)));
}

// One character per step, timed as the line's UTF-16 units: a character beyond the Basic
// Multilingual Plane takes two steps and appears whole on the second, as half of it cannot be shown.
eng::Routine DialogueManager::TypeSentence(DialogueLine line) {
    if (dialogueArea) dialogueArea->setText("");
    const std::string& text = line.line;
    for (std::size_t i = 0; i < text.size();) {
        // A sequence cut off at the end of the text is taken as far as it goes: lead 0xE2 with two
        // bytes left gives 2.
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (n == 4) co_await eng::WaitSeconds{typingSpeed};
        if (dialogueArea) dialogueArea->text.append(text, i, n);
        i += n;
        co_await eng::WaitSeconds{typingSpeed};
    }
}

void DialogueManager::EndDialogue() {
    isDialogueActive = false;
    if (UIManager::instance) show(UIManager::instance->dialoguePanel, false);
    if (GameManager::Instance) show(GameManager::Instance->playerUI, true);
    eng::prefs().setInt("Bosstutorial", 1);
    if (AIShopManager::Instance) {
        // A customer refused in the middle of a talk is no longer in CurrentAI, so it is not made
        // to hold out money.
        if (ShopAI* ai = AIShopManager::Instance->CurrentAI) {
            ai->state = ShopAI::State::GiveMoney;
            if (ai->animator) {
                ai->animator->setBool("Talking", false);
                ai->animator->setTrigger("GiveCash");
            }
            show(ai->cashObject, true);
        }
    }
    if (TaskObjectiveManager::instance) TaskObjectiveManager::instance->ShowNextObjective();
}
