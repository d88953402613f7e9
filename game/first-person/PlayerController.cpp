/*
 * Runs the player's frame: onUpdate finds what is in view, then moves, sounds steps, looks and
 * crouches. The view ray fills current and currentPickable, which PlayerUseBtn and PickBtn act on;
 * PickBtn turns the pickable into heldPickable, and ThrowBtn releases it through emptyHands.
 * WalkingValue carries the walking speed from crouch and the ladder triggers into move, while
 * moveDirection.y carries vertical speed between frames. The HUD is optional, so its pointer is
 * tested before use.
 */
#include "game/first-person/PlayerController.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/virtual_input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/physics/physics.h"
#include "game/Scripts/IInteractable.h"
#include "game/Scripts/IPickable.h"
#include "game/Scripts/InteractableBase.h"
#include "game/Scripts/UIManager.h"

namespace Quillstep {

SN_REGISTER_COMPONENT(PlayerController, eng::Component) {
    r.field("Camera", &PlayerController::Camera);
    r.field("walkingSpeed", &PlayerController::walkingSpeed);
    r.field("CroughSpeed", &PlayerController::CroughSpeed);
    r.field("RuningSpeed", &PlayerController::RuningSpeed);
    r.field("jumpSpeed", &PlayerController::jumpSpeed);
    r.field("lookSpeed", &PlayerController::lookSpeed);
    r.field("upperLookLimit", &PlayerController::upperLookLimit);
    r.field("lowerLookLimit", &PlayerController::lowerLookLimit);
    r.field("RunningFOV", &PlayerController::RunningFOV);
    r.field("SpeedToFOV", &PlayerController::SpeedToFOV);
    r.field("CroughHeight", &PlayerController::CroughHeight);
    r.field("gravity", &PlayerController::gravity);
    r.field("timeToRunning", &PlayerController::timeToRunning);
    r.field("canMove", &PlayerController::canMove);
    r.field("CanRunning", &PlayerController::CanRunning);
    r.field("CanClimbing", &PlayerController::CanClimbing);
    r.field("Speed", &PlayerController::Speed);
    r.field("isClimbing", &PlayerController::isClimbing);
    r.field("CroughKey", &PlayerController::CroughKey);
    r.field("footstepSound", &PlayerController::footstepSound);
    r.field("footstepInterval", &PlayerController::footstepInterval);
    r.field("range", &PlayerController::range);
    r.field("interactLayer", &PlayerController::interactLayer);
    r.field("obstacleLayer", &PlayerController::obstacleLayer);
    r.field("holdWeaponPoint", &PlayerController::holdWeaponPoint);
    r.field("throwForce", &PlayerController::throwForce);
    r.method("ChangeState", &PlayerController::ChangeState);
    r.method("PlayerUseBtn", &PlayerController::PlayerUseBtn);
    r.method("PickBtn", &PlayerController::PickBtn);
    r.method("ThrowBtn", &PlayerController::ThrowBtn);
}

namespace {

// a = a + (b - a) * clamp01(k * dt)
float ease(float a, float b, float rate, float dt) {
    // The rate is the share of the gap closed per second: at rate 5 a frame of 0.02 s closes a
    // tenth of it. The clamp makes a long frame land on b instead of passing it.
    return a + (b - a) * eng::math::clamp01(rate * dt);
}

UIManager* hud() {
    return UIManager::instance.get();
}

template <class T> T* as(const eng::Ref<eng::Component>& ref) {
    // Gives null both for an empty reference and for a component without the interface, so callers
    // need one test for the two cases.
    return dynamic_cast<T*>(ref.get());
}

std::string nameOf(const eng::Ref<eng::Component>& ref) {
    return ref ? ref->gameObject()->name : std::string();
}

} // namespace

IInteractable* PlayerController::currentInteractable() const {
    return as<IInteractable>(current);
}

void PlayerController::onCreate() {
    instance = this;
    audioSource = gameObject()->getComponent<eng::AudioSource>();
    if (!audioSource) {
        audioSource = gameObject()->addComponent<eng::AudioSource>();
        audioSource->playOnAwake = false;
    }
    // Applied to a source found on the object as well as to a new one, so footsteps are positional
    // and single either way.
    audioSource->spatialBlend = 1;
    audioSource->loop = false;
}

void PlayerController::onStart() {
    characterController = gameObject()->getComponent<eng::CharacterController>();
    cam = gameObject()->getComponentInChildren<eng::Camera>();
    auto& kit = eng::virtualInput();
    kit.setCursorLocked(true);
    kit.setCursorVisible(false);
    if (cam) InstallFOV = cam->fieldOfView;
    // These are the working speeds that change during play; RuningSpeed and walkingSpeed stay as
    // the values to ease back to.
    RunningValue = RuningSpeed;
    WalkingValue = walkingSpeed;
    if (characterController) standingHeight_ = characterController->height;
}

void PlayerController::onUpdate() {
    const float dt = eng::time().deltaTime();
    // What was held can be removed from the scene while in the hand; the hand is empty then.
    if (handFull && !heldPickable) emptyHands();
    DetectInteractable();
    // Comes before footsteps and look, which read the Moving and isRunning that it sets.
    move(dt);
    playFootsteps(dt);
    look(dt);
    crouch(dt);
}

// The shared gate of move and look. Without a HUD, canMove and the captured pointer decide alone.
bool PlayerController::takesWalkInput() const {
    // The HUD's rule holds from the moment a screen opens; the pointer follows it at the frame's end.
    const UIManager* ui = hud();
    return canMove && eng::virtualInput().cursorLocked() && (!ui || ui->playerWalking());
}

void PlayerController::move(float dt) {
    auto& kit = eng::virtualInput();
    const bool grounded = characterController && characterController->isGrounded();
    // Falling speed builds up from frame to frame. On a ladder gravity is left out, because
    // onTriggerStay sets the vertical speed there.
    if (!grounded && !isClimbing) moveDirection.y -= gravity * dt;

    const eng::Vec3 forward = transform()->forward();
    const eng::Vec3 right = transform()->right();
    // Crouching rules out running. crouch runs last in onUpdate, so isCrough here is the state
    // from the frame before.
    isRunning = !isCrough && CanRunning && kit.getKey(eng::Key::LeftShift);

    const bool walking = takesWalkInput();
    if (walking) {
        const float speed = isRunning ? RunningValue : WalkingValue;
        vertical = speed * kit.getAxis("Vertical");
        horizontal = speed * kit.getAxis("Horizontal");
    } else {
        // Only the walk stops; the controller is still moved below, so a player held in mid-air
        // goes on falling.
        vertical = 0;
        horizontal = 0;
    }
    // While not running, this follows the walking speed, so a run starts from the current pace.
    // Despite its name timeToRunning is a rate: from 3 toward 6 at rate 2, a frame of 0.1 s gives
    // 3.6.
    RunningValue = isRunning ? ease(RunningValue, RuningSpeed, timeToRunning, dt) : WalkingValue;

    const eng::Vec3 planar = forward * vertical + right * horizontal;
    // Only x and z are replaced; y keeps the jump, fall or climb speed.
    moveDirection.x = planar.x;
    moveDirection.z = planar.z;
    if (kit.getButton("Jump") && walking && grounded && !isClimbing) moveDirection.y = jumpSpeed;

    if (characterController) characterController->move(moveDirection * dt);
    // Taken from the input, not from the distance covered, so pushing against a wall still counts
    // as moving.
    Moving = horizontal != 0 || vertical != 0;
}

void PlayerController::playFootsteps(float dt) {
    if (!footstepSound || !audioSource) return;
    // A nonzero value silences the steps; a missing key reads as 0 and lets them play.
    if (eng::prefs().getInt("CanPlaySounds", 0) != 0) return;
    if (Moving && characterController && characterController->isGrounded()) {
        footstepTimer += dt;
        if (footstepTimer >= footstepInterval) {
            audioSource->playOneShot(footstepSound);
            footstepTimer = 0;
        }
    } else {
        // Standing still or being in the air fills the timer, so the first step sounds on the
        // first moving frame and not a whole interval later.
        footstepTimer = footstepInterval;
    }
}

void PlayerController::look(float dt) {
    if (!takesWalkInput()) return;
    auto& kit = eng::virtualInput();
    Lookvertical = -kit.getAxis("Mouse Y");
    Lookhorizontal = kit.getAxis("Mouse X");
    // A look that is not a number, or too large to turn by, would leave a NaN in the rotation and
    // the view black for good: that frame does not look.
    if (!std::isfinite(Lookvertical * lookSpeed) || !std::isfinite(Lookhorizontal * lookSpeed)) {
        Lookvertical = 0;
        Lookhorizontal = 0;
    }
    rotationX += Lookvertical * lookSpeed;
    // The stored angle itself is limited, so extra mouse travel is not saved up: with a limit of
    // 80, 78 plus 5 stays at 80, and turning back responds at once.
    if (rotationX > upperLookLimit) rotationX = upperLookLimit;
    if (rotationX < lowerLookLimit) rotationX = lowerLookLimit;
    if (Camera) Camera->setLocalRotation(eng::math::angleAxis(rotationX, eng::kRight));
    // The body takes only the sideways turn and Camera only the up and down one, so looking up or
    // down does not tilt the walking direction.
    transform()->setRotation(transform()->rotation() *
                             eng::math::angleAxis(Lookhorizontal * lookSpeed, eng::kUp));
    if (cam) {
        // Holding the run key while standing still does not change the field of view.
        const float target = isRunning && Moving ? RunningFOV : InstallFOV;
        cam->fieldOfView = ease(cam->fieldOfView, target, SpeedToFOV, dt);
    }
}

void PlayerController::crouch(float dt) {
    if (eng::virtualInput().getKey(CroughKey)) {
        isCrough = true;
        // Cancels a rise in progress, so crouching again continues from the height reached so far.
        standingUp_ = false;
        if (characterController)
            characterController->setHeight(ease(characterController->height, CroughHeight, 5, dt));
        WalkingValue = ease(WalkingValue, CroughSpeed, 6, dt);
        return;
    }
    // Letting go of the key stands the player up again, at the rates it crouched with.
    if (isCrough) {
        isCrough = false;
        standingUp_ = true;
    }
    if (!standingUp_) return;
    // On a ladder the standing walk is the halved one the ladder set.
    const float standingSpeed = isClimbing ? walkingSpeed * 0.5f : walkingSpeed;
    WalkingValue = ease(WalkingValue, standingSpeed, 6, dt);
    // Without a controller the height counts as already reached, and the speed alone decides when
    // the rise is over.
    float height = standingHeight_;
    if (characterController) {
        height = ease(characterController->height, standingHeight_, 5, dt);
        characterController->setHeight(height);
    }
    constexpr float kClose = 1e-3f;
    // Easing closes only a share of the gap each frame and might never arrive exactly, so within
    // 0.001 both values are set to their targets and the rise ends.
    if (std::abs(WalkingValue - standingSpeed) < kClose && std::abs(height - standingHeight_) < kClose) {
        WalkingValue = standingSpeed;
        if (characterController) characterController->setHeight(standingHeight_);
        standingUp_ = false;
    }
}

void PlayerController::ChangeState() {
    eng::virtualInput().setCursorLocked(true);
}

bool PlayerController::isLadder(const eng::Collider& other) const {
    return CanClimbing && other.gameObject()->compareTag("Ladder");
}

void PlayerController::onTriggerEnter(eng::Collider& other) {
    if (!isLadder(other)) return;
    CanRunning = false;
    isClimbing = true;
    // Scales the current speed, and onTriggerExit doubles it again: 3 becomes 1.5 on the ladder
    // and 3 after it, if nothing else changes it meanwhile.
    WalkingValue *= 0.5f;
}

void PlayerController::onTriggerStay(eng::Collider& other) {
    if (!isLadder(other) || !Camera) return;
    // This is the quaternion's x part, not an angle. A pitch of -60 degrees gives -0.5, so with
    // Speed 3.4 and the axis at 1 the climb speed is 3.4 * 0.5 / 1.7 = 1. The opposite pitch
    // reverses the direction, and a level view gives 0.
    const float qx = Camera->localRotation().x;
    moveDirection.y = eng::virtualInput().getAxis("Vertical") * Speed * (qx / -1.7f);
}

void PlayerController::onTriggerExit(eng::Collider& other) {
    if (!isLadder(other)) return;
    isClimbing = false;
    CanRunning = true;
    WalkingValue *= 2;
}

void PlayerController::DetectInteractable() {
    if (!cam) return;
    eng::Transform* eye = cam->transform();
    const eng::Vec3 direction = eye->forward();
    // The ray starts a little ahead of the eye, so its reach from the eye is 0.15 more than range.
    const eng::Vec3 origin = eye->position() + direction * 0.15f;
    eng::RaycastHit hit;
    // Obstacles are part of the mask so that a wall in front of an item is hit first and hides it
    // from the player.
    const eng::LayerMask mask{interactLayer.bits | obstacleLayer.bits};
    const bool hitSomething =
        eng::Physics::raycast(origin, direction, hit, range, mask, eng::QueryTriggers::Ignore);
    if (!hitSomething || obstacleLayer.contains(hit.collider->gameObject()->layer())) {
        if (current) ClearAllUI();
        return;
    }

    eng::GameObject* hitObject = hit.collider->gameObject();
    // Both lookups climb from the collider hit, so it may sit on a child of the object that
    // carries the behaviour.
    IInteractable* interactable = hitObject->getComponentInParent<IInteractable>();
    IPickable* pickable = hitObject->getComponentInParent<IPickable>();

    // The old outline goes before current is replaced; if the same target is still in view,
    // ShowOutline below brings it back in this frame.
    if (IInteractable* previous = currentInteractable()) previous->HideOutlne();
    current = nullptr;
    currentPickable = nullptr;
    currentPickableComp = nullptr;

    // The pick button is set once, to what this frame offers: hiding it and showing it again in
    // the same frame would make it count as just shown, and its key would never press it.
    UIManager* ui = hud();
    if (ui) ui->ShowUseBtn(false);
    const bool offerPick = pickable && !handFull;
    if (ui) ui->ShowPickBtn(offerPick);
    // With a full hand nothing in view becomes a target: current and currentPickable stay null.
    if (handFull) {
        if (ui) ui->Hide();
        return;
    }
    if (interactable) {
        current = dynamic_cast<eng::Component*>(interactable);
        interactable->GetInteractionPrompt();
        interactable->ShowOutline();
        // Something that is both interactable and pickable gets its prompt and outline but not the
        // use button, and goes on to be recorded for PickBtn.
        if (!pickable) {
            if (ui) ui->ShowUseBtn(true);
            return;
        }
    } else {
        if (ui) ui->Hide();
        if (!pickable) return;
    }
    currentPickable = dynamic_cast<eng::Component*>(pickable);
    currentPickableComp = hit.collider;
}

void PlayerController::ClearAllUI() {
    if (IInteractable* target = currentInteractable()) target->HideOutlne();
    current = nullptr;
    if (UIManager* ui = hud()) {
        ui->Hide();
        ui->ShowPickBtn(false);
    }
}

void PlayerController::PlayerUseBtn() {
    // A held item that can be used comes before anything in view, and using it leaves the target
    // and the HUD as they are.
    if (auto* held = as<InteractableBase>(heldPickable)) {
        held->UseBtn();
        return;
    }
    if (IInteractable* target = currentInteractable()) target->UseBtn();
    // The target is dropped after use; the next frame's ray can find it again if it is still in
    // view.
    ClearAllUI();
}

void PlayerController::PickBtn() {
    if (heldPickable) {
        eng::Log::warning("⚠️ Already holding an item!");
        return;
    }
    IPickable* pickable = as<IPickable>(currentPickable);
    if (!pickable) {
        eng::Log::warning("⚠️ No pickable found in front!");
        return;
    }
    // Camera stands in for a missing hold point, so picking up fails only when neither is set.
    eng::Transform* hand = holdWeaponPoint ? holdWeaponPoint.get() : Camera.get();
    if (!hand) {
        eng::Log::error("❌ No valid pick point! Set holdWeaponPoint in inspector!");
        return;
    }
    eng::Log::info("🔫 Picking up: " + nameOf(currentPickableComp));
    pickable->Pick(hand);
    // The references move from the offered slots to the held ones, and the offered ones are then
    // cleared so the same item is not offered twice.
    heldPickable = currentPickable;
    heldPickableComp = currentPickableComp;
    currentPickable = nullptr;
    currentPickableComp = nullptr;
    if (UIManager* ui = hud()) {
        ui->ShowPickBtn(false);
        ui->ShowThrow(true);
        ui->ShowUseBtn(true);
        ui->showShootingBtn(true);
        // The use button's object stays off while something is held; emptyHands turns it on again.
        if (ui->useBtn) ui->useBtn->gameObject()->setActive(false);
    }
    // Must go with a set heldPickable: onUpdate takes a full hand with an empty reference to mean
    // the item was removed, and empties the hand.
    handFull = true;
    eng::Log::info("✅ Picked up! Holding: " + nameOf(heldPickableComp));
}

void PlayerController::ThrowBtn() {
    IPickable* held = as<IPickable>(heldPickable);
    if (!held) {
        eng::Log::warning("⚠️ No item to throw!");
        return;
    }
    // The throw follows the view, including its up or down tilt; without a camera it goes along
    // the body's forward direction.
    const eng::Vec3 direction = cam ? cam->transform()->forward() : transform()->forward();
    eng::Log::info("🚀 Throwing: " + nameOf(heldPickableComp));
    held->Throw(direction, throwForce);
    // Comes after Throw and the log line above, since it clears the references both of them use.
    emptyHands();
    eng::Log::info("✅ Thrown!");
}

// Undoes what PickBtn set, for a thrown item and for one that vanished from the hand. It does not
// touch the item, so a throw has to happen first.
void PlayerController::emptyHands() {
    heldPickable = nullptr;
    heldPickableComp = nullptr;
    handFull = false;
    if (UIManager* ui = hud()) {
        ui->ShowPickBtn(false);
        ui->ShowThrow(false);
        ui->ShowUseBtn(false);
        ui->showShootingBtn(false);
        if (ui->useBtn) ui->useBtn->gameObject()->setActive(true);
    }
}

} // namespace Quillstep
