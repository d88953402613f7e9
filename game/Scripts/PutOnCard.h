#pragma once

#include <string>

#include "game/Scripts/InteractableBase.h"
#include "game/Scripts/ShawarmaManager.h"

// The board: each picked ingredient is placed on it, and the filled board is rolled.
class PutOnCard : public InteractableBase {
public:
    SN_COMPONENT(PutOnCard)

    static inline eng::Ref<PutOnCard> instance;

    // The place step the board waits for.
    ShawarmaStep requiredStep = ShawarmaStep::PickLavash;
    // The prompt shown last.
    std::string prompt;

    void onCreate() override;

    void GetInteractionPrompt() override;
    void UseBtn() override;
    void ChectRequiredStep();
};
