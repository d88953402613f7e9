/*
 * Exposes the surface's navigation settings to the component registry and turns them into the
 * NavBakeSettings that NavSystem bakes with and fingerprints.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/registration.h"

namespace eng {

SN_REGISTER_COMPONENT(NavMeshSurface, eng::Component) {
    r.field("agentRadius", &NavMeshSurface::agentRadius);
    r.field("agentHeight", &NavMeshSurface::agentHeight);
    r.field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    r.field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    r.field("cellSize", &NavMeshSurface::cellSize);
    r.field("cellHeight", &NavMeshSurface::cellHeight);
    r.field("layers", &NavMeshSurface::layers);
    r.field("bakedFile", &NavMeshSurface::bakedFile);
    r.field("reachablePoints", &NavMeshSurface::reachablePoints);
}

NavBakeSettings NavMeshSurface::settings() const {
    NavBakeSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    // A cell size of zero or less, or NaN, gives no usable grid, so the default 0.1 takes its
    // place; the agent values pass through as they are.
    s.cellSize = cellSize > 0 ? cellSize : 0.1f;
    s.cellHeight = cellHeight > 0 ? cellHeight : 0.1f;
    return s;
}

} // namespace eng
