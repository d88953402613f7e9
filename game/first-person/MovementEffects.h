#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "game/first-person/PlayerController.h"

namespace Quillstep {

// Tilts its node (the player's view) into the walk: forward with forward speed, sideways against
// sideways speed and, if switched on, with the body's vertical speed.
class MovementEffects : public eng::Component {
public:
    SN_COMPONENT(MovementEffects)

    float RotationAmount = 0.2f;
    float RotationSmooth = 6;
    bool CanMovementFX = true;
    float MovementAmount = 0.5f;

    eng::Ref<PlayerController> Player;
    eng::Quat InstallRotation{1, 0, 0, 0};
    eng::Vec3 MovementVector{0, 0, 0};

    void onStart() override;
    void onUpdate() override;
};

} // namespace Quillstep
