#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

// Before the library makes any object of its own.
[[maybe_unused]] const bool g_pooled = (BulletMemory::install(), true);

[[maybe_unused]] const bool g_registered =
    SystemRegistry::add(SystemOrder::Physics, [](Engine&) { return std::make_unique<PhysicsSystem>(); });

// Longer rays lose precision in Bullet's box tests; nothing in a scene is this far away.
constexpr float kMaxRayLength = 1e5f;

Collider* colliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}

bool layerAndTriggerPass(const Collider* c, LayerMask mask, QueryTriggers triggers) {
    if (!c) return false;
    if (c->isTrigger && triggers == QueryTriggers::Ignore) return false;
    return mask.contains(c->gameObject()->layer());
}

// Ray hits filtered by layer and trigger flag. A hit at the very origin, or one leaving a shape
// (the ray started inside it), is not seen.
struct RayCollector : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    btVector3 from, direction;
    float length = 0;
    std::vector<RaycastHit>* all = nullptr; // null: nearest only
    std::size_t firstOwn = 0;
    RaycastHit nearest;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return layerAndTriggerPass(colliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask,
                                   triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(direction) > 0) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = colliderOf(r.m_collisionObject);
        hit.distance = r.m_hitFraction * length;
        hit.point = bt::toVec(from + direction * hit.distance);
        hit.normal = bt::toVec(normal.normalized());
        if (!all) {
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                nearest = hit;
            }
            return m_closestHitFraction;
        }
        // One hit per collider (a mesh reports each triangle crossed): keep the nearest.
        for (std::size_t i = firstOwn; i < all->size(); ++i)
            if ((*all)[i].collider == hit.collider) {
                if (hit.distance < (*all)[i].distance) (*all)[i] = hit;
                return m_closestHitFraction;
            }
        all->push_back(hit);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// The colliders touching or overlapping one trigger: all that the broad phase finds near it
// (contactTest), or one given collider (contactPairTest).
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<Collider*>* out = nullptr;
    std::size_t firstOwn = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = colliderOf(other);
        if (!c) return 0;
        for (std::size_t i = firstOwn; i < out->size(); ++i)
            if ((*out)[i] == c) return 0;
        out->push_back(c);
        return 0;
    }
};

// The triggers that do not move whose boxes meet a box, from the broad phase's tree.
struct StillTriggersInBox : btBroadphaseAabbCallback {
    std::vector<Collider*>* out = nullptr;
    bool (*still)(const Collider*) = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        Collider* c = colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (c && c->isTrigger && still(c)) out->push_back(c);
        return true;
    }
};

std::uint64_t pairKey(Collider* a, Collider* b) {
    std::uint64_t x = a->handle().slot, y = b->handle().slot;
    return x < y ? (x << 32) | y : (y << 32) | x;
}
} // namespace

PhysicsSystem::PhysicsSystem()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(bt::toBt(gravity_));
    // Colliders update their boxes themselves when they move.
    world_->setForceUpdateAllAabbs(false);
    colliders_.reserve(512);
    triggers_.reserve(64);
    movers_.reserve(16);
    nearScratch_.reserve(64);
    touching_.reserve(64);
    found_.reserve(64);
    events_.reserve(64);
    moved_.reserve(512);
    SystemSlot<PhysicsSystem>::take(this);
    Transform::setMoveHook(&PhysicsSystem::transformMoved);
}

PhysicsSystem::~PhysicsSystem() {
    // Objects that outlive the world (templates never enter it) must not reach back.
    for (Collider* c : colliders_)
        world_->removeCollisionObject(c->object_.get());
    if (system<PhysicsSystem>() == this) {
        SystemSlot<PhysicsSystem>::release(this);
        Transform::setMoveHook(nullptr);
    }
}

void PhysicsSystem::addToBullet(Collider* c) {
    int group = 1 << c->gameObject()->layer();
    if (btRigidBody* b = c->body())
        world_->addRigidBody(b, group, -1);
    else
        world_->addCollisionObject(c->object_.get(), group, -1);
}

void PhysicsSystem::refilter(Collider* c) {
    if (btRigidBody* b = c->body())
        world_->removeRigidBody(b);
    else
        world_->removeCollisionObject(c->object_.get());
    addToBullet(c);
}

void PhysicsSystem::add(Collider* c) {
    addToBullet(c);
    colliders_.push_back(c);
    if (c->isTrigger) triggers_.push_back(c);
    if (c->movesByPhysics()) movers_.push_back(c);
    c->transform()->watchNextMove();
}

void PhysicsSystem::remove(Collider* c, bool notify) {
    if (btRigidBody* b = c->body())
        world_->removeRigidBody(b);
    else
        world_->removeCollisionObject(c->object_.get());
    std::erase(colliders_, c);
    std::erase(triggers_, c);
    std::erase(movers_, c);
    if (c->syncQueued_) {
        c->syncQueued_ = false;
        std::erase(moved_, c);
    }

    // The exits go at the end of the event list (which an update of the triggers may be walking)
    // and are delivered from there, now, while both colliders still exist. A callback that switches
    // off another collider adds and delivers its own exits after these, and takes them off again.
    const std::size_t first = events_.size();
    std::erase_if(touching_, [&](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        events_.push_back({Event::Exit, p.a, p.b});
        return true;
    });
    const std::size_t last = events_.size();
    if (notify)
        for (std::size_t i = first; i < last; ++i) {
            PendingEvent e = events_[i];
            deliver(e.event, e.a, e.b);
        }
    events_.resize(first);
}

void PhysicsSystem::transformMoved(Transform& moved) {
    PhysicsSystem* self = system<PhysicsSystem>();
    if (!self) return;
    for (const auto& component : moved.gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->inWorld() && !c->syncQueued_) {
            c->syncQueued_ = true;
            self->moved_.push_back(c);
        }
}

void PhysicsSystem::syncMoved() {
    for (std::size_t i = 0; i < moved_.size(); ++i) {
        Collider* c = moved_[i];
        c->syncQueued_ = false;
        c->syncFromTransform();
        c->transform()->watchNextMove();
    }
    moved_.clear();
}

void PhysicsSystem::fixedStep(float dt) {
    syncMoved();
    world_->stepSimulation(dt, 0);
    for (Collider* c : colliders_)
        if (Rigidbody* rb = c->body_; rb && !rb->isKinematic && c->object_->isActive()) c->syncToTransform();
    updateTriggers();
}

void PhysicsSystem::addTriggerPairs(Collider* t, const std::vector<Collider*>& overlaps) {
    for (Collider* other : overlaps) {
        // The trigger hears first (of two triggers, the older one).
        bool triggerFirst = !other->isTrigger || t->handle().slot < other->handle().slot;
        found_.push_back({pairKey(t, other), triggerFirst ? t : other, triggerFirst ? other : t});
    }
}

void PhysicsSystem::updateTriggers() {
    // Two colliders that never move by physics (a trigger zone and a wall) raise no trigger
    // events, so only pairs with a moving collider are tested: a moving trigger against whatever
    // is near it, and each moving collider against the still triggers near it. The work follows
    // what moves, not the number of triggers times their neighbours.
    found_.clear();
    std::vector<Collider*>& overlaps = overlapScratch_;
    OverlapCollector cb;
    cb.out = &overlaps;
    for (Collider* t : triggers_) {
        if (!t->movesByPhysics()) continue;
        overlaps.clear();
        cb.self = t->object_.get();
        world_->contactTest(t->object_.get(), cb);
        addTriggerPairs(t, overlaps);
    }
    StillTriggersInBox near;
    near.out = &nearScratch_;
    near.still = [](const Collider* c) { return !c->movesByPhysics(); };
    for (Collider* m : movers_) {
        btVector3 lo, hi;
        m->object_->getCollisionShape()->getAabb(m->object_->getWorldTransform(), lo, hi);
        nearScratch_.clear();
        broadphase_->aabbTest(lo, hi, near);
        for (Collider* t : nearScratch_) {
            overlaps.clear();
            cb.self = t->object_.get();
            world_->contactPairTest(t->object_.get(), m->object_.get(), cb);
            addTriggerPairs(t, overlaps);
        }
    }
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 found_.end());

    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size() || (i < touching_.size() && touching_[i].key < found_[j].key)) {
            events_.push_back({Event::Exit, touching_[i].a, touching_[i].b});
            ++i;
        } else if (i == touching_.size() || found_[j].key < touching_[i].key) {
            events_.push_back({Event::Enter, found_[j].a, found_[j].b});
            ++j;
        } else {
            events_.push_back({Event::Stay, found_[j].a, found_[j].b});
            ++i;
            ++j;
        }
    }
    touching_.swap(found_);

    // Callbacks may switch colliders off (which ends their contacts at once) or on.
    for (std::size_t k = 0; k < events_.size(); ++k) {
        PendingEvent e = events_[k];
        if (e.event != Event::Exit) {
            auto key = pairKey(e.a, e.b);
            auto it = std::lower_bound(touching_.begin(), touching_.end(), Pair{key, nullptr, nullptr});
            if (it == touching_.end() || it->key != key) continue;
        }
        deliver(e.event, e.a, e.b);
    }
    events_.clear();
}

void PhysicsSystem::deliver(Event event, Collider* a, Collider* b) {
    auto send = [event](Collider* self, Collider* other) {
        GameObject* o = self->gameObject();
        const auto& components = o->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            // Components asked to be destroyed still hear until the end of the frame.
            Component* c = components[i].get();
            switch (event) {
            case Event::Enter:
                c->onTriggerEnter(*other);
                break;
            case Event::Stay:
                c->onTriggerStay(*other);
                break;
            case Event::Exit:
                c->onTriggerExit(*other);
                break;
            }
        }
    };
    send(a, b);
    send(b, a);
}

namespace {
// Points the collector along the ray; false for a ray of no direction or length.
bool aim(RayCollector& cb, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
         QueryTriggers triggers) {
    float len = glm::length(direction);
    if (len <= 0 || !(maxDistance > 0)) return false;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.direction = bt::toBt(direction / len);
    cb.from = bt::toBt(origin);
    cb.length = std::min(maxDistance, kMaxRayLength);
    cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    return true;
}
} // namespace

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                            QueryTriggers triggers, RaycastHit& hit) {
    RayCollector cb;
    if (!aim(cb, origin, direction, maxDistance, mask, triggers)) return false;
    syncMoved();
    world_->rayTest(cb.from, cb.from + cb.direction * cb.length, cb);
    if (!cb.hasHit()) return false;
    hit = cb.nearest;
    return true;
}

int PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                              QueryTriggers triggers, std::vector<RaycastHit>& hits) {
    RayCollector cb;
    if (!aim(cb, origin, direction, maxDistance, mask, triggers)) return 0;
    cb.all = &hits;
    cb.firstOwn = hits.size();
    syncMoved();
    world_->rayTest(cb.from, cb.from + cb.direction * cb.length, cb);
    return static_cast<int>(hits.size() - cb.firstOwn);
}

} // namespace eng
