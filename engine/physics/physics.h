#pragma once

#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/physics_types.h"

namespace eng {

// Queries on the physics world of the running engine. A ray does not see a collider that its
// origin lies inside; colliders that are disabled or on hidden objects are never seen.
class Physics {
public:
    static constexpr float kInfinity = 1e30f;
    // Every layer but "Ignore Raycast" (layer 2): what a ray sees when no mask is given.
    static constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

    // The nearest hit along the ray within maxDistance, on the layers of the mask.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider the ray crosses (one hit each) in no particular order; callers sort.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              LayerMask mask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    // The same into a caller's buffer (cleared first), for per-frame use without allocation.
    static int raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                          LayerMask mask, QueryTriggers triggers);
};

} // namespace eng
