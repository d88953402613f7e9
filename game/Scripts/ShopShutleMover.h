#pragma once

#include "engine/core/transform.h"
#include "game/Scripts/InteractableBase.h"

// The shop's shutter: rolled up, the shop is open and a customer waiting down the street walks in;
// let down, the shop is closed and the customer waiting at the counter is turned away.
class ShopShutleMover : public InteractableBase {
public:
    SN_COMPONENT(ShopShutleMover)

    eng::Ref<eng::Transform> shutle;
    bool isShutleOpen = false;
    float speed = 4;

    void GetInteractionPrompt() override;
    void UseBtn() override;
    void ShutleAnimationWithTween();
};
