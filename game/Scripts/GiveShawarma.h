#pragma once

#include "game/Scripts/InteractableBase.h"

// The hand-over of the rolled shawarma to the customer at the counter.
class GiveShawarma : public InteractableBase {
public:
    SN_COMPONENT(GiveShawarma)

    void GetInteractionPrompt() override;
    void UseBtn() override;
    // The order's clean-up, run by a delayed call: task panel hidden, counter back to its first
    // step, delivery marker hidden.
    void nextTask();
    void SecondTask();
};
