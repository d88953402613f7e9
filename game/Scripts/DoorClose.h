#pragma once

#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "game/Scripts/InteractableBase.h"

// The shop's back door. It stands open when the shift starts; `isOpen` is true once it is shut.
// Its first shutting during the tutorial moves the tutorial on and turns the view to the grill's
// switch board.
class DoorClose : public InteractableBase {
public:
    SN_COMPONENT(DoorClose)

    eng::Ref<eng::Transform> door;
    eng::Vec3 openEuler{0, 90, 0};
    float speed = 6;
    bool isOpen = false;
    int index = 0;
    eng::Quat closedRot{1, 0, 0, 0};
    eng::Quat openRot{1, 0, 0, 0};

    void onStart() override;
    void GetInteractionPrompt() override;
    void UseBtn() override;
    void DoorAnimationWithTween();
};
