/*
 * Forwards ray queries to the running PhysicsSystem and reports no hits when there is none.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace eng {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsSystem* sys = system<PhysicsSystem>();
    // hit is written only when this returns true; after a miss it keeps what the caller had in it.
    return sys && sys->raycast(origin, direction, maxDistance, mask, triggers, hit);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    raycastAll(origin, direction, hits, maxDistance, mask, triggers);
    return hits;
}

int Physics::raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                        LayerMask mask, QueryTriggers triggers) {
    // The system's raycastAll appends, so the buffer is emptied here, before the lookup, which
    // drops old hits even without a system.
    hits.clear();
    PhysicsSystem* sys = system<PhysicsSystem>();
    return sys ? sys->raycastAll(origin, direction, maxDistance, mask, triggers, hits) : 0;
}

} // namespace eng
