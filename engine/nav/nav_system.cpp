/*
 * Owns the scene's mesh and the crowd that walks on it, and keeps both in step. Geometry goes from
 * the physics colliders into vertices_ and indices_, then into a baked mesh or a check of a loaded
 * one, and resetCrowd() builds a new crowd and rejoins the agents. The crowd refers to the mesh,
 * so replacing the mesh must be followed by resetCrowd(). update() then moves the agents once per
 * frame.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>

#include <DetourCrowd.h>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace eng {

namespace {

[[maybe_unused]] const bool g_registered =
    SystemRegistry::add(SystemOrder::Navigation, [](Engine&) { return std::make_unique<NavSystem>(); });

constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 2;
const Vec3 kSearchExtents(2, 4, 2);

bool walkableSource(const Collider& c, std::uint32_t layerBits) {
    if (c.isTrigger || c.attachedRigidbody() || dynamic_cast<const CharacterController*>(&c)) return false;
    const GameObject* o = c.gameObject();
    if (o->getComponentInParent<NavMeshAgent>()) return false;
    // A mask of 0b1000 lets only layer 3 through: shifted right by 3, its lowest bit is 1.
    return (layerBits >> o->layer()) & 1u;
}
} // namespace

NavSystem::NavSystem() {
    agents_.reserve(64);
    SystemSlot<NavSystem>::take(this);
}

// An agent may outlive the system; with its index at -1 it no longer reaches for the freed crowd.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    SystemSlot<NavSystem>::release(this);
}

// An agent added twice is listed once. Without a crowd join() does nothing, and resetCrowd() joins
// the agent later.
void NavSystem::add(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
    agent->join();
}

void NavSystem::remove(NavMeshAgent* agent) {
    agent->leave();
    std::erase(agents_, agent);
}

// Outside moves are taken in before the step, so agents steer around each other's present places.
// With a zero time step the crowd is not advanced, but positions are still copied back.
void NavSystem::update() {
    if (!crowd_) return;
    float dt = Engine::current().time().deltaTime();
    for (NavMeshAgent* a : agents_)
        a->beforeCrowdUpdate();
    if (dt > 0) crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_)
        a->afterCrowdUpdate(dt);
}

void NavSystem::sceneLoaded() {
    World& world = Engine::current().world();
    if (!world.findObjectOfType<NavMeshSurface>() && !world.findObjectOfType<NavMeshAgent>()) {
        // A scene without walkers: the last scene's mesh goes (a later query bakes this one).
        mesh_.clear();
        baked_ = false;
        resetCrowd();
        return;
    }
    if (bake()) checkReachability();
}

// baked_ records an attempt, not a success, so a failed bake is not repeated on each call.
bool NavSystem::ensureMesh() {
    return baked_ ? mesh_.ready() : bake();
}

// An unknown layer name adds no bit, so a list of only unknown names yields no geometry rather
// than all of it.
NavBakeSettings NavSystem::gatherGeometry(const NavMeshSurface* surface) {
    std::uint32_t layerBits = 0xffffffffu;
    if (surface && !surface->layers.empty()) {
        layerBits = 0;
        for (const std::string& name : surface->layers) {
            int layer = Layers::nameToLayer(name);
            if (layer < 0)
                Log::error("Navigation: NavMeshSurface names the unknown layer '" + name + "'.");
            else
                layerBits |= 1u << layer;
        }
    }
    vertices_.clear();
    indices_.clear();
    if (PhysicsSystem* physics = system<PhysicsSystem>())
        for (Collider* c : physics->colliders())
            if (walkableSource(*c, layerBits)) c->appendTriangles(vertices_, indices_);
    return surface ? surface->settings() : NavBakeSettings{};
}

// Needs vertices_ and indices_ gathered first, since the file is compared by their fingerprint. An
// outdated mesh is cleared, and a LoadError ends in the same warning, so the caller can bake
// instead.
bool NavSystem::loadBakedFile(const NavMeshSurface& surface, const NavBakeSettings& settings) {
    const std::string& name = surface.bakedFile;
    std::string error;
    try {
        if (mesh_.load(Assets::readBytes(name), error)) {
            if (mesh_.source() == NavMesh::fingerprint(vertices_, indices_, settings)) return true;
            error = "it was baked from another version of the scene; run the scene's generator again";
            mesh_.clear();
        }
    } catch (const LoadError& e) {
        error = e.what();
    }
    Log::warning("Navigation: the baked mesh '" + name + "' cannot be used (" + error +
                 "); baking the scene instead.");
    return false;
}

// Gathers the geometry even when a baked file is named, because the file's fingerprint is checked
// against it.
bool NavSystem::bake() {
    baked_ = true;
    NavMeshSurface* surface = Engine::current().world().findObjectOfType<NavMeshSurface>();
    const NavBakeSettings settings = gatherGeometry(surface);
    if (surface && !surface->bakedFile.empty() && loadBakedFile(*surface, settings)) {
        resetCrowd();
        return true;
    }
    return bakeGathered(settings);
}

bool NavSystem::bakeFromScene() {
    baked_ = true;
    return bakeGathered(gatherGeometry(Engine::current().world().findObjectOfType<NavMeshSurface>()));
}

// resetCrowd() runs after a failure too, so no agent keeps an index into a crowd on the old mesh.
bool NavSystem::bakeGathered(const NavBakeSettings& settings) {
    std::string error;
    const bool ok = mesh_.bake(vertices_, indices_, settings, error);
    if (!ok) Log::error("Navigation: the scene's navigation mesh cannot be baked: " + error + ".");
    resetCrowd();
    return ok;
}

// Clears the indices without leave(), which would forget the destinations; join() then asks for
// each unfinished one again. Without a mesh crowd_ stays null and update() does nothing.
void NavSystem::resetCrowd() {
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    if (!mesh_.ready()) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.detourMesh())) {
        Log::error("Navigation: the crowd cannot be set up.");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    // Medium-quality avoidance sampling: agents mostly walk apart, and the finer default costs
    // several times as much.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    // Slot 0 is the one applyParameters() selects for its agents; values not set here keep
    // Detour's defaults.
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    for (NavMeshAgent* a : agents_)
        a->join();
}

// An agent off the mesh counts once and its points are skipped: with one such agent and another
// that cannot reach two of three points, the result is 1 + 2 = 3.
int NavSystem::checkReachability() {
    int warnings = 0;
    NavMeshSurface* surface = Engine::current().world().findObjectOfType<NavMeshSurface>();
    for (NavMeshAgent* a : agents_) {
        const std::string& name = a->gameObject()->name;
        if (!a->isOnNavMesh()) {
            Log::warning("Navigation: the agent on '" + name + "' is not on the navigation mesh.");
            ++warnings;
            continue;
        }
        if (!surface) continue;
        for (const Ref<Transform>& point : surface->reachablePoints) {
            if (!point) continue;
            if (!mesh_.connected(a->transform()->position(), point->position(), kSearchExtents)) {
                Log::warning("Navigation: the agent on '" + name + "' cannot reach '" +
                             point->gameObject()->name + "'.");
                ++warnings;
            }
        }
    }
    return warnings;
}

} // namespace eng
