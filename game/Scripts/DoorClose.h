#pragma once

#include "game/Scripts/SwingingDoor.h"

// The shop's back door. It stands open when the shift starts; `isOpen` is true once it is shut.
// Its first shutting during the tutorial moves the tutorial on and turns the view to the grill's
// switch board.
class DoorClose : public SwingingDoor {
public:
    SN_COMPONENT(DoorClose)

    int index = 0;

    void GetInteractionPrompt() override;
    void UseBtn() override;
    void DoorAnimationWithTween();
};
