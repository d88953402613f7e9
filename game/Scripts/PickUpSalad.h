#pragma once

#include "game/Scripts/InteractableBase.h"

// The salad on the counter: picked when the order comes to it, then placed on the board.
class PickUpSalad : public InteractableBase {
public:
    SN_COMPONENT(PickUpSalad)

    void GetInteractionPrompt() override;
    void UseBtn() override;
};
