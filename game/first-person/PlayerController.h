#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/input/key.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"

class IInteractable;
class IPickable;

namespace Quillstep {

// The first-person player: a body with a character controller that yaws and a camera node that
// pitches. It walks, runs, jumps, crouches, climbs ladders and plays footsteps; every frame it
// first aims at what is in front of it and offers what can be used or picked up there.
class PlayerController : public eng::Component {
public:
    SN_COMPONENT(PlayerController)

    static inline eng::Ref<PlayerController> instance;

    // Movement settings.
    eng::Ref<eng::Transform> Camera;
    float walkingSpeed = 3;
    float CroughSpeed = 1;
    float RuningSpeed = 4;
    float jumpSpeed = 6;
    float lookSpeed = 2;
    float upperLookLimit = 80;
    float lowerLookLimit = -120;
    float RunningFOV = 65;
    float SpeedToFOV = 4;
    float CroughHeight = 1;
    float gravity = 20;
    float timeToRunning = 2;
    bool canMove = true;
    bool CanRunning = true;
    bool CanClimbing = true;
    float Speed = 2;
    bool isClimbing = false;
    eng::Key CroughKey = eng::Key::LeftControl;
    std::shared_ptr<eng::AudioClip> footstepSound;
    float footstepInterval = 0.4f;

    // Interaction settings and state.
    float range = 3;
    eng::LayerMask interactLayer;
    eng::LayerMask obstacleLayer;
    eng::Ref<eng::Component> current;             // an IInteractable
    eng::Ref<eng::Component> currentPickable;     // an IPickable
    eng::Ref<eng::Component> currentPickableComp; // the hit collider behind it
    eng::Ref<eng::Component> heldPickable;        // an IPickable
    eng::Ref<eng::Component> heldPickableComp;
    eng::Ref<eng::Transform> holdWeaponPoint;
    float throwForce = 10;
    bool handFull = false;

    // Run-time state.
    eng::Ref<eng::CharacterController> characterController;
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::AudioSource> audioSource;
    eng::Vec3 moveDirection{0, 0, 0};
    bool isCrough = false;
    float rotationX = 0;
    bool isRunning = false;
    float InstallFOV = 60;
    bool Moving = false;
    float vertical = 0;
    float horizontal = 0;
    float Lookvertical = 0;
    float Lookhorizontal = 0;
    float footstepTimer = 0;
    float RunningValue = 0;
    float WalkingValue = 0;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void ChangeState();

    void DetectInteractable();
    void ClearAllUI();
    void PlayerUseBtn();
    void PickBtn();
    void ThrowBtn();

    IInteractable* currentInteractable() const;

private:
    // Move, jump and look input counts only while `canMove` is on and the player walks the shift
    // (the pointer captured, no pause screen, loading bar or advert over the HUD): nothing pressed
    // on such a screen moves, jumps or turns the player behind it.
    bool takesWalkInput() const;
    void move(float dt);
    void playFootsteps(float dt);
    void look(float dt);
    void crouch(float dt);
    bool isLadder(const eng::Collider& other) const;
    // Nothing held any more: the HUD offers the use button again.
    void emptyHands();

    float standingHeight_ = 2; // the controller's height on the first frame
    bool standingUp_ = false;  // easing back to the standing height and walk after a crouch
};

} // namespace Quillstep
