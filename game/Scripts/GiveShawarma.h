#pragma once

#include "engine/physics/box_collider.h"
#include "game/Scripts/InteractableBase.h"

// The hand-over of the rolled shawarma to the customer at the counter. It can be aimed at only
// while the rolled shawarma lies on the board.
class GiveShawarma : public InteractableBase {
public:
    SN_COMPONENT(GiveShawarma)

    void onCreate() override;
    void onUpdate() override;

    void GetInteractionPrompt() override;
    void UseBtn() override;
    // The order's clean-up, run by a delayed call: task panel hidden, counter back to its first
    // step, delivery marker hidden.
    void nextTask();
    void SecondTask();

private:
    eng::Ref<eng::BoxCollider> handOverCollider;
};
