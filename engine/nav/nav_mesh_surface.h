#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

// The scene's navigation settings (one per scene; without one the defaults apply).
//
// The walkable geometry is every enabled, solid, static collider of the scene: not a trigger, not
// shaping a rigid body, not a character controller, and not on or below an object with a
// navigation agent (the walkers themselves), on one of `layers` (all layers when empty). Surfaces
// flatter than the agent's slope limit become walkable; everything else blocks.
//
// When `bakedFile` names a file under the assets folder, that mesh is loaded instead of baking.
// Each point of `reachablePoints` is checked against every agent when the scene loads; a point an
// agent cannot walk to is a load warning.
class NavMeshSurface final : public Component {
public:
    SN_COMPONENT(NavMeshSurface)

    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
    std::vector<std::string> layers;
    std::string bakedFile;
    std::vector<Ref<Transform>> reachablePoints;

    NavBakeSettings settings() const;
};

} // namespace eng
