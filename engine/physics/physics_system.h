#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_types.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace eng {

class Collider;
class Transform;

// The physics world of the running engine, on Bullet. Every physics step it moves the colliders
// whose transforms moved, steps the simulation by the fixed delta, writes the bodies' poses back
// to their transforms and raises trigger enter, stay and exit on the components of both objects.
class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void fixedStep(float dt) override;

    // Queries (see eng::Physics).
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                 RaycastHit& hit);
    // Appends every hit, one per collider, in no particular order; returns how many were added.
    int raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                   std::vector<RaycastHit>& hits);

    Vec3 gravity() const { return gravity_; }

    // Colliders in the world, in the order they came in.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    btDiscreteDynamicsWorld& world() { return *world_; }

    // Called by colliders.
    void add(Collider* c);
    void remove(Collider* c, bool notify);
    // Puts a collider's Bullet object (back) into the Bullet world with its layer's filter.
    void addToBullet(Collider* c);
    // Takes a collider's Bullet object out and back in, after its layer changed.
    void refilter(Collider* c);
    // Moves the Bullet objects of colliders whose transforms moved (done before each query and step);
    // only those colliders are visited.
    void syncMoved();

private:
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    enum class Event : std::uint8_t { Enter, Stay, Exit };
    struct PendingEvent {
        Event event;
        Collider* a;
        Collider* b;
    };
    static void transformMoved(Transform& moved);
    void updateTriggers();
    // Adds to found_ the pairs of the trigger and each collider that overlaps it.
    void addTriggerPairs(Collider* trigger, const std::vector<Collider*>& overlaps);
    void deliver(Event event, Collider* a, Collider* b);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vec3 gravity_{0, -9.81f, 0};

    std::vector<Collider*> colliders_;
    std::vector<Collider*> triggers_;
    std::vector<Collider*> movers_; // the colliders that move by physics (bodies, controllers)
    std::vector<Pair> touching_;    // sorted by key
    std::vector<Pair> found_;
    std::vector<PendingEvent> events_;
    std::vector<Collider*> overlapScratch_, nearScratch_;
    std::vector<Collider*> moved_; // colliders whose transforms moved since the last sync
};

} // namespace eng
