#pragma once

#include "game/Scripts/SwingingDoor.h"

// The fridge door: opens and closes by use. Closing it puts its collider out of the aim's reach
// until the next hand-over of an order with a soda offers it again.
class DoorInteractable : public SwingingDoor {
public:
    SN_COMPONENT(DoorInteractable)

    void GetInteractionPrompt() override;
    void UseBtn() override;
    void DoorAnimationWithTween();

private:
    static bool sodaOwed();
};
