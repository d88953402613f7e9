/*
 * Moves the hands toward a pose worked out afresh each frame from the mouse, the walk axes and the
 * body's vertical speed. onStart records the rest pose, and onUpdate adds offsets to that pose,
 * not to the current one, so they do not pile up. Position and rotation are each eased from where
 * they are now.
 */
#include "game/first-person/HandsSmooth.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"

namespace Quillstep {

SN_REGISTER_COMPONENT(HandsSmooth, eng::Component) {
    r.field("CharakterC", &HandsSmooth::CharakterC);
    r.field("smooth", &HandsSmooth::smooth);
    r.field("amount", &HandsSmooth::amount);
    r.field("maxAmount", &HandsSmooth::maxAmount);
    r.field("RotationSmooth", &HandsSmooth::RotationSmooth);
    r.field("RotationAmount", &HandsSmooth::RotationAmount);
    r.field("MaxRotationAmount", &HandsSmooth::MaxRotationAmount);
    r.field("RotationMovementMultipler", &HandsSmooth::RotationMovementMultipler);
    r.field("EnabledCroughRotation", &HandsSmooth::EnabledCroughRotation);
    r.field("RotationCroughSmooth", &HandsSmooth::RotationCroughSmooth);
    r.field("RotationCroughMultipler", &HandsSmooth::RotationCroughMultipler);
    r.field("CroughKey", &HandsSmooth::CroughKey);
}

namespace {
float limit(float value, float bound) {
    // The bound must not be negative, since std::clamp needs its lower limit to be no greater than
    // its upper.
    return std::clamp(value, -bound, bound);
}
} // namespace

void HandsSmooth::onStart() {
    InstallPosition = transform()->localPosition();
    InstallRotation = transform()->localRotation();
}

void HandsSmooth::onUpdate() {
    using eng::math::clamp01;
    const float dt = eng::time().deltaTime();
    const eng::Input& in = eng::input();
    const float mx = in.getAxis("Mouse X");
    const float my = in.getAxis("Mouse Y");
    const float h = in.getAxis("Horizontal");
    const float v = in.getAxis("Vertical");
    const float vy = CharakterC ? CharakterC->velocity().y : 0.0f;

    // Only the mouse part is limited: with amount 0.03 and maxAmount 0.04, a mouse x of 2 gives
    // -0.06, held to -0.04. The vertical speed is added outside the limit, so falling at 6 lifts
    // the hands by 0.1.
    const eng::Vec3 target = InstallPosition + eng::Vec3(limit(-mx * amount, maxAmount),
                                                         limit(-my * amount, maxAmount) - vy / 60, 0);
    transform()->setLocalPosition(
        eng::math::lerp(transform()->localPosition(), target, clamp01(dt * smooth)));

    const float crouchTarget = EnabledCroughRotation && in.getKey(CroughKey) ? RotationCroughMultipler : 0.0f;
    // Eased by itself, so releasing the key rolls the hands back to 0 gradually.
    CroughRotation = eng::math::lerp(CroughRotation, crouchTarget, clamp01(dt * RotationCroughSmooth));

    const float pitch =
        limit(my * RotationSmooth, MaxRotationAmount) + std::max(0.4f * v, 0.0f) * RotationMovementMultipler;
    // Crouch and sideways walk are added after the limit, so the roll can pass MaxRotationAmount:
    // 5 from the mouse plus 18 from the crouch makes 23.
    const float roll =
        limit(-mx * RotationAmount, MaxRotationAmount) + CroughRotation - h * RotationMovementMultipler;
    const eng::Quat tilt = eng::math::fromEuler({pitch, 0, roll}) * InstallRotation;
    transform()->setLocalRotation(
        eng::math::slerp(transform()->localRotation(), tilt, std::min(dt * RotationSmooth, 1.0f)));
}

} // namespace Quillstep
