#pragma once

#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "game/Scripts/InteractableBase.h"

// What the shop's two doors share: the turning transform, its open rotation, the tween's time, the
// open flag, and the swing itself with the fridge's sounds.
class SwingingDoor : public InteractableBase {
public:
    SN_COMPONENT(SwingingDoor)

    eng::Ref<eng::Transform> door;
    eng::Vec3 openEuler{0, 90, 0};
    float speed = 6;
    bool isOpen = false;
    eng::Quat closedRot{1, 0, 0, 0};
    eng::Quat openRot{1, 0, 0, 0};

    void onStart() override;

protected:
    SwingingDoor() = default;
    // Turns the door to openEuler (open) or to its zero rotation (shut), stopping a swing under
    // way. Needs a door.
    void swing(bool open);
};
