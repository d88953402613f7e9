#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;

namespace eng {

class NavMeshAgent;
class NavMeshSurface;

// Navigation for the running engine: the scene's mesh (baked from its walkable geometry when a
// scene loads, see NavMeshSurface) and the crowd of agents, advanced once per frame.
class NavSystem final : public EngineSystem {
public:
    NavSystem();
    ~NavSystem() override;

    void update() override;
    void sceneLoaded() override;

    // Rebuilds the mesh from the scene now, or loads the surface's baked file when it was baked
    // from the scene as it is (a missing, damaged or out-of-date file is a warning, and the scene
    // is baked instead); agents on the old mesh are put on the new one. False, with a logged
    // error, when no mesh came out.
    bool bake();
    // Bakes from the scene's walkable geometry, ignoring any baked file (the bake tool).
    bool bakeFromScene();
    // Bakes once if nothing was baked yet.
    bool ensureMesh();
    NavMesh& mesh() { return mesh_; }
    dtCrowd* crowd() const { return crowd_; }

    // Logs a warning for each agent that is off the mesh or cannot walk to one of the surface's
    // reachable points; returns how many warnings were given.
    int checkReachability();

    void add(NavMeshAgent* agent);
    void remove(NavMeshAgent* agent);

private:
    void resetCrowd();
    // The surface's settings and walkable triangles, into vertices_ and indices_.
    NavBakeSettings gatherGeometry(const NavMeshSurface* surface);
    bool bakeGathered(const NavBakeSettings& settings);
    bool loadBakedFile(const NavMeshSurface& surface, const NavBakeSettings& settings);

    NavMesh mesh_;
    dtCrowd* crowd_ = nullptr;
    bool baked_ = false;
    std::vector<NavMeshAgent*> agents_;
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

} // namespace eng
