#pragma once

#include <deque>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/Scripts/ShopAI.h"

// Types a customer's lines one after another on the dialogue panel; after the last one the
// customer holds out its money.
class DialogueManager : public eng::Component {
public:
    SN_COMPONENT(DialogueManager)

    static inline eng::Ref<DialogueManager> Instance;

    eng::Ref<eng::ui::Text> characterName;
    eng::Ref<eng::ui::Text> dialogueArea;
    std::deque<DialogueLine> lines;
    bool isDialogueActive = false;
    float typingSpeed = 0.2f;

    void onCreate() override;

    void StartDialogue(const Dialogue& dialogue);
    void DisplayNextDialogueLine();
    void EndDialogue();
    eng::Routine TypeSentence(DialogueLine line);
};
