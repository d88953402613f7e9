#pragma once

#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "game/Scripts/InteractableBase.h"

// The fridge door: opens and closes by use. Closing it puts its collider out of the aim's reach
// until the next hand-over of an order with a soda offers it again.
class DoorInteractable : public InteractableBase {
public:
    SN_COMPONENT(DoorInteractable)

    eng::Ref<eng::Transform> door;
    eng::Vec3 openEuler{0, 90, 0};
    float speed = 6;
    bool isOpen = false;
    eng::Quat closedRot{1, 0, 0, 0};
    eng::Quat openRot{1, 0, 0, 0};

    void onStart() override;
    void GetInteractionPrompt() override;
    void UseBtn() override;
    void DoorAnimationWithTween();

private:
    static bool sodaOwed();
};
