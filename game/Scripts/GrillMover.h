#pragma once

#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"
#include "game/Scripts/InteractableBase.h"

// The grill's switch: on, the spit turns without end, the meat fries and smokes; off, it all stops
// where it stands.
class GrillMover : public InteractableBase {
public:
    SN_COMPONENT(GrillMover)

    eng::Ref<eng::Transform> grill;
    eng::Ref<eng::Transform> grillSwitch;
    eng::Ref<eng::ParticleSystem> smokeParticle;
    eng::Vec3 grillRotation{0, 360, 0};
    float rotationSpeed = 4;
    int loop = -1;
    bool isGrillRotate = false;
    eng::Tween grillTween;

    void GetInteractionPrompt() override;
    void UseBtn() override;
    void GrillAnimationTweening();
};
