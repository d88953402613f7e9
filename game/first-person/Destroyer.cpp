/*
 * Passes the entering collider's own game object to the world for destruction, without testing tag
 * or layer.
 */
#include "game/first-person/Destroyer.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace Strollkin {

SN_REGISTER_COMPONENT(Destroyer, eng::Component) {}

void Destroyer::onTriggerEnter(eng::Collider& other) {
    eng::world().destroy(other.gameObject());
}

} // namespace Strollkin
