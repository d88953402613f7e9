#pragma once

#include "game/Scripts/InteractableBase.h"

// The cheese on the counter: picked when the order comes to it, then placed on the board.
class PickUpCheeze : public InteractableBase {
public:
    SN_COMPONENT(PickUpCheeze)

    void GetInteractionPrompt() override;
    void UseBtn() override;
};
