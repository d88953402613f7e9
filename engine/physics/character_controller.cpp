#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/shape_triangles.h"

namespace eng {

SN_REGISTER_COMPONENT(CharacterController, eng::Collider) {
    r.field("height", &CharacterController::height);
    r.field("radius", &CharacterController::radius);
    r.field("slopeLimit", &CharacterController::slopeLimit);
    r.field("stepOffset", &CharacterController::stepOffset);
    r.field("skinWidth", &CharacterController::skinWidth);
    r.field("minMoveDistance", &CharacterController::minMoveDistance);
}

namespace {
// The gap kept between the capsule and what it touches, so that the next sweep starts clear.
constexpr float kContactGap = 0.01f;
constexpr int kSlideIterations = 4;
constexpr float kGroundProbe = 2 * kContactGap;
// Contacts whose normal leans less than this towards the motion are grazes along a surface
// (Bullet reports a wall beside the capsule with a slightly tilted normal); they do not stop it.
constexpr float kGrazeDot = 0.1f;
constexpr float kGroundNormalY = kGrazeDot;

bool solid(const btCollisionObject* o, const btCollisionObject* self) {
    if (o == self) return false;
    auto* c = static_cast<const Collider*>(o->getUserPointer());
    return c && !c->isTrigger;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self(self), direction((to - from).normalized()) {}
    const btCollisionObject* self;
    btVector3 direction;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move away from (or along) do not stop us.
        if (n.dot(direction) > -kGrazeDot) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    btVector3 push{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 0) return 0;
        // The normal points from the second object towards the first.
        btVector3 away = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        btVector3 candidate = away * depth;
        // Keep the largest push along each axis rather than summing overlapping contacts.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(candidate[i]) > std::fabs(push[i])) push[i] = candidate[i];
        return 0;
    }
};
} // namespace

std::unique_ptr<btCollisionShape> CharacterController::makeShape() const {
    float r = std::max(radius, 1e-3f);
    return std::make_unique<btCapsuleShape>(r, std::max(height - 2 * r, 0.0f));
}

void CharacterController::shapePose(Vec3& position, Quat& rotation) const {
    position = transform()->position() + center;
    rotation = Quat(1, 0, 0, 0);
}

void CharacterController::setHeight(float h) {
    if (h == height) return;
    height = h;
    shapeChanged();
}

void CharacterController::setRadius(float r) {
    if (r == radius) return;
    radius = r;
    shapeChanged();
}

void CharacterController::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Vec3 base = transform()->position() + center;
    Vec3 half(radius, std::max(height * 0.5f, radius), radius);
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] =
            base + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    shape_triangles::addBox(corners, vertices, indices);
}

bool CharacterController::sweep(Vec3 from, Vec3 delta, float& fraction, Vec3& normal, Vec3* point) const {
    if (glm::dot(delta, delta) < 1e-12f) return false;
    btVector3 a = bt::toBt(from), b = bt::toBt(from + delta);
    SweepCallback cb(a, b, bulletObject());
    auto* shape = static_cast<btConvexShape*>(shape_.get());
    system<PhysicsSystem>()->world().convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                                                     btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = glm::normalize(bt::toVec(cb.m_hitNormalWorld));
    if (point) *point = bt::toVec(cb.m_hitPointWorld);
    return true;
}

void CharacterController::recover(Vec3& position) const {
    btCollisionObject* self = bulletObject();
    btCollisionWorld& world = system<PhysicsSystem>()->world();
    for (int i = 0; i < 4; ++i) {
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::toBt(position)));
        PenetrationCallback cb;
        cb.self = self;
        world.contactTest(self, cb);
        if (cb.push.length2() < 1e-10f) break;
        position += bt::toVec(cb.push) * 1.01f;
    }
}

void CharacterController::placeAt(Vec3 position) {
    transform()->setPosition(position - center);
    bulletObject()->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::toBt(position)));
    system<PhysicsSystem>()->world().updateSingleAabb(bulletObject());
    syncedChange_ = transform()->changeCount();
}

int CharacterController::move(Vec3 motion) {
    if (!inWorld() || !system<PhysicsSystem>()) return None;
    syncFromTransform();
    const Vec3 start = bt::toVec(bulletObject()->getWorldTransform().getOrigin());
    Vec3 pos = start;
    int flags = None;
    if (glm::length(motion) >= minMoveDistance) {
        const float walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
        recover(pos);

        Vec3 horizontal(motion.x, 0, motion.z);
        float vertical = motion.y;
        bool walking = glm::dot(horizontal, horizontal) > 1e-12f;
        float f = 0;
        Vec3 n;

        // Up: the rise of a jump, plus the step height when walking from the ground.
        float stepUp = walking && grounded_ && vertical <= 0 ? stepOffset : 0.0f;
        float up = stepUp + std::max(vertical, 0.0f);
        float rose = up;
        if (up > 0 && sweep(pos, Vec3(0, up, 0), f, n)) {
            rose = std::max(0.0f, f * up - kContactGap);
            if (vertical > 0) flags |= Above;
        }
        pos.y += rose;
        float stepRise = std::min(rose, stepUp);

        // Across: collide and slide.
        Vec3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = glm::length(remaining);
            if (len < 1e-6f) break;
            Vec3 dir = remaining / len;
            if (!sweep(pos, remaining, f, n)) {
                pos += remaining;
                break;
            }
            flags |= Sides;
            pos += dir * std::max(0.0f, f * len - kContactGap);
            remaining -= dir * (f * len);
            if (n.y < walkable) { // too steep to climb: a wall
                n.y = 0;
                if (glm::dot(n, n) < 1e-8f) break;
                n = glm::normalize(n);
            }
            remaining -= n * glm::dot(remaining, n);
        }

        // Down: the fall, plus stepping back down what the step raised. Ground is a walkable
        // slope, or the edge of a step no higher than the step offset above where the move
        // started (the round bottom meets an edge at a slant). Steeper contacts slide the capsule
        // off them.
        // The first sweep reaches a little past the fall, so a capsule that would end its move
        // within the contact gap of the ground lands on it rather than hovering there unsupported.
        const float startFoot = start.y - std::max(height * 0.5f, radius);
        grounded_ = false;
        Vec3 fall(0, -(stepRise + std::max(-vertical, 0.0f)), 0);
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = glm::length(fall);
            if (len < 1e-6f) break;
            Vec3 dir = fall / len;
            float reach = len + (i == 0 ? kGroundProbe : 0.0f);
            Vec3 point;
            if (!sweep(pos, dir * reach, f, n, &point)) {
                pos += fall;
                break;
            }
            bool ground =
                n.y >= walkable || (n.y > kGroundNormalY && point.y <= startFoot + stepOffset + 0.01f);
            if (f * reach > len && !ground) { // only the probe touched, and not ground
                pos += fall;
                break;
            }
            pos += dir * std::max(0.0f, f * reach - kContactGap);
            if (ground) {
                grounded_ = vertical <= 0;
                flags |= Below;
                break;
            }
            flags |= Sides;
            fall -= dir * std::min(f * reach, len);
            fall -= n * glm::dot(fall, n);
        }
    } else {
        grounded_ = false;
    }
    placeAt(pos);
    flags_ = flags;
    float dt = Engine::exists() ? Engine::current().time().stepDeltaTime() : 0.0f;
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
    return flags;
}

} // namespace eng
