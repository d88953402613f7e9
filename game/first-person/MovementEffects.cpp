/*
 * Leans the node by the walking speeds PlayerController keeps in vertical and horizontal, so a
 * faster walk leans it further. Each frame builds the target from the rest rotation recorded in
 * onStart and eases the node toward it.
 */
#include "game/first-person/MovementEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace Quillstep {

SN_REGISTER_COMPONENT(MovementEffects, eng::Component) {
    r.field("RotationAmount", &MovementEffects::RotationAmount);
    r.field("RotationSmooth", &MovementEffects::RotationSmooth);
    r.field("CanMovementFX", &MovementEffects::CanMovementFX);
    r.field("MovementAmount", &MovementEffects::MovementAmount);
}

void MovementEffects::onStart() {
    Player = gameObject()->getComponentInParent<PlayerController>();
    InstallRotation = transform()->localRotation();
}

void MovementEffects::onUpdate() {
    // Without a PlayerController on the node or above it, the node keeps its rotation.
    if (!Player) return;
    const float dt = eng::time().deltaTime();
    MovementVector = {Player->vertical * RotationAmount, 0, -Player->horizontal * RotationAmount};
    if (CanMovementFX && Player->characterController)
        MovementVector.x += Player->characterController->velocity().y * MovementAmount;

    eng::Vec3 rest = eng::math::toEuler(InstallRotation);
    // Brings each angle into 0 to 360; the added turn handles negatives, as fmod keeps the sign:
    // -30 becomes 330, and 390 becomes 30.
    for (int i = 0; i < 3; ++i)
        rest[i] = std::fmod(std::fmod(rest[i], 360.0f) + 360.0f, 360.0f);
    const eng::Quat target = eng::math::fromEuler(rest + MovementVector);
    transform()->setLocalRotation(
        eng::math::nlerp(transform()->localRotation(), target, std::min(dt * RotationSmooth, 1.0f)));
}

} // namespace Quillstep
