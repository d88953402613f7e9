#pragma once

#include "game/Scripts/InteractableBase.h"

// The sauce on the counter: picked when the order comes to it, then placed on the board.
class PickUpSauce : public InteractableBase {
public:
    SN_COMPONENT(PickUpSauce)

    void GetInteractionPrompt() override;
    void UseBtn() override;
};
