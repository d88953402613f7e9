#pragma once

#include "game/Scripts/InteractableBase.h"

// The lavash on the counter: picked when the order comes to it, then placed on the board.
class PickUpLavash : public InteractableBase {
public:
    SN_COMPONENT(PickUpLavash)

    void GetInteractionPrompt() override;
    void UseBtn() override;
};
