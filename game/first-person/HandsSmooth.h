#pragma once

#include "engine/core/component.h"
#include "engine/input/key.h"
#include "engine/math/types.h"
#include "engine/physics/character_controller.h"

namespace Quillstep {

// Sways the hands against the look, bobs them with the body's vertical speed, tilts them as the
// player walks and, if switched on, rolls them while crouching.
class HandsSmooth : public eng::Component {
public:
    SN_COMPONENT(HandsSmooth)

    eng::Ref<eng::CharacterController> CharakterC;
    float smooth = 4;
    float amount = 0.03f;
    float maxAmount = 0.04f;
    float RotationSmooth = 4;
    float RotationAmount = 1;
    float MaxRotationAmount = 5;
    float RotationMovementMultipler = 1;
    bool EnabledCroughRotation = false;
    float RotationCroughSmooth = 15;
    float RotationCroughMultipler = 18;
    eng::Key CroughKey = eng::Key::LeftControl;

    float CroughRotation = 0;
    eng::Vec3 InstallPosition{0, 0, 0};
    eng::Quat InstallRotation{1, 0, 0, 0};

    void onStart() override;
    void onUpdate() override;
};

} // namespace Quillstep
