#pragma once

#include "game/Scripts/InteractableBase.h"

// A soda in the fridge, served to a customer who waits for one.
class PickUpSoda : public InteractableBase {
public:
    SN_COMPONENT(PickUpSoda)

    void GetInteractionPrompt() override;
    void UseBtn() override;
    // The same clean-up as the hand-over's.
    void nextTask();
};
