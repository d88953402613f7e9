/*
 * Runs one guided turn of the player's view. It locks movement, starts the camera and body tweens,
 * and gives control back when the camera tween completes.
 */
#include "game/Scripts/GuidedCameraTurn.h"

#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween.h"
#include "game/first-person/PlayerController.h"

using Quillstep::PlayerController;

void GuidedCameraTurn::start() const {
    PlayerController* player = PlayerController::instance;
    if (!player || !player->Camera || !target) return;
    player->canMove = false;

    eng::Tween cameraTurn =
        eng::tween::lookAt(player->Camera, target->position(), cameraTime).setEase(cameraEase);
    if (body) {
        // Only the yaw is used, so the body stays upright when the target is higher or lower.
        const float yaw = eng::math::heading(target->position() - body->position());
        eng::tween::rotate(body, eng::Vec3{0, yaw, 0}, bodyTime).setEase(eng::Ease::OutQuad);
    }
    eng::Ref<PlayerController> controller = player;
    cameraTurn.onComplete([controller] {
        if (!controller) return;
        controller->canMove = true;
        float pitch = controller->Camera ? controller->Camera->localEulerAngles().x : 0.0f;
        // Euler angles may read 350 for a look of -10. Without this step the clamp would take 350
        // for an extreme pitch and snap the view to upperLookLimit.
        if (pitch > 180) pitch -= 360;
        if (pitch < controller->lowerLookLimit)
            pitch = controller->lowerLookLimit;
        else if (pitch > controller->upperLookLimit)
            pitch = controller->upperLookLimit;
        controller->rotationX = pitch;
    });
}
