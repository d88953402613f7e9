#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"

// A zone of the first play: the first time the player walks into it while the tutorial runs, the
// view and the body turn towards a point of the shop.
class PlayerTrigger : public eng::Component {
public:
    SN_COMPONENT(PlayerTrigger)

    eng::Ref<eng::Transform> lookAtPosition;
    eng::Ref<eng::Transform> player;
    float cameraMoveTime = 1;
    eng::Ease cameraEaseType = eng::Ease::Linear;
    bool isEnter = false;

    void onTriggerEnter(eng::Collider& other) override;
    void MoveCameraToTask();
};
