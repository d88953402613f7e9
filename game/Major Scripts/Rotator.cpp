/*
 * Turns the object by speed times the frame's seconds, so 90 on y makes a quarter turn per second.
 */
#include "game/Major Scripts/Rotator.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"

SN_REGISTER_COMPONENT(Rotator, eng::Component) {
    r.field("speed", &Rotator::speed);
}

void Rotator::onUpdate() {
    transform()->rotate(speed * eng::time().deltaTime(), eng::Transform::Space::Self);
}
