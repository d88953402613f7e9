#pragma once

#include "engine/tween/ease.h"

namespace eng {
class Transform;
}

// The guided turn that points the player at something: movement and look stop, the controller's
// camera turns to face the target while the body turns to the target's heading, and when the
// camera arrives the player may move again, looking on from where the camera ended.
struct GuidedCameraTurn {
    eng::Transform* target = nullptr;
    // The body to turn to the target's heading; none turns only the camera.
    eng::Transform* body = nullptr;
    float bodyTime = 0.5f;
    float cameraTime = 1.0f;
    eng::Ease cameraEase = eng::Ease::Linear;

    // Does nothing without a player controller or a target.
    void start() const;
};
