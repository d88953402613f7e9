/*
 * Ties a component's shape to a Bullet object that exists only while the collider is in the world.
 * Enabling builds the shape if needed, picks a rigid body or a plain collision object, poses it
 * and hands it to the physics system; disabling takes it out and frees the object but keeps the
 * shape. Poses flow from the transform to Bullet in syncFromTransform() and back in
 * syncToTransform(), with the transform's change count telling whether there is anything new to
 * copy.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_triangles.h"

namespace eng {

SN_REGISTER_COMPONENT(Collider, eng::Component) {
    r.field("isTrigger", &Collider::isTrigger);
    r.field("center", &Collider::center);
}

namespace {
// Mirrored objects have negative scale; shapes are sized by its magnitude.
Vec3 absScale(Vec3 s) {
    return Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}
} // namespace

Collider::~Collider() {
    if (object_) removeFromWorld(false);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    if (object_) {
        // The trigger flag is applied only in addToWorld(), so the object is made anew.
        removeFromWorld(true);
        addToWorld();
    }
}

void Collider::setCenter(Vec3 c) {
    center = c;
    // Forced, because a new center leaves the transform's change count as it was.
    if (object_) syncFromTransform(true);
}

Rigidbody* Collider::attachedRigidbody() const {
    return body_;
}

btRigidBody* Collider::body() const {
    // The cast holds because body_ is set only when object_ was created as a btRigidBody.
    return body_ ? static_cast<btRigidBody*>(object_.get()) : nullptr;
}

bool Collider::movesByPhysics() const {
    return body_ != nullptr;
}

void Collider::worldBounds(Vec3& min, Vec3& max) const {
    if (!object_) {
        min = max = Vec3(0);
        return;
    }
    btVector3 lo, hi;
    object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
    min = bt::toVec(lo);
    max = bt::toVec(hi);
}

void Collider::shapePose(Vec3& position, Quat& rotation) const {
    const Transform* t = transform();
    rotation = t->rotation();
    position = t->position() + rotation * (t->lossyScale() * center);
}

Vec3 Collider::toWorld(Vec3 local) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * (t->lossyScale() * (center + local));
}

void Collider::appendBox(Vec3 half, std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] =
            toWorld(Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
    shape_triangles::addBox(corners, vertices, indices);
}

void Collider::onEnable() {
    addToWorld();
}
void Collider::onDisable() {
    if (object_) removeFromWorld(true);
}

void Collider::onLayerChanged() {
    // Queries read the object's layer directly; the broadphase group follows it too. The object
    // stays what it is (a body keeps its motion, a trigger its contacts).
    if (object_) system<PhysicsSystem>()->refilter(this);
}

void Collider::shapeChanged() {
    if (!object_) {
        // Out of the world, dropping the shape is enough: the next addToWorld() finds none and
        // makes it with the new dimensions.
        shape_.reset();
        return;
    }
    rebuildShape();
    syncFromTransform(true);
}

void Collider::rebuildShape() {
    PhysicsSystem* sys = system<PhysicsSystem>();
    // The object leaves Bullet before its shape is replaced, since assigning shape_ frees the old
    // shape while the object still points to it.
    sys->world().removeCollisionObject(object_.get());
    shape_ = makeShape();
    shape_->setLocalScaling(bt::toBt(shapeScaling(scale_)));
    object_->setCollisionShape(shape_.get());
    // Inertia depends on the shape, so a dynamic body needs it worked out again; a kinematic one
    // has none.
    if (btRigidBody* b = body(); b && !body_->isKinematic) {
        btVector3 inertia(0, 0, 0);
        shape_->calculateLocalInertia(body_->mass, inertia);
        b->setMassProps(body_->mass, inertia);
        b->updateInertiaTensor();
    }
    sys->addToBullet(this);
}

void Collider::releaseShape() {
    if (object_) removeFromWorld(false);
    shape_.reset();
}

void Collider::addToWorld() {
    PhysicsSystem* sys = system<PhysicsSystem>();
    if (!sys || object_ || !gameObject() || !gameObject()->world()) return;
    // Set before makeShape(), which may read it through objectScale(). A shape with baked scale is
    // re-made on every entry, as the scale may have changed while the collider was out.
    scale_ = absScale(transform()->lossyScale());
    if (!shape_ || bakesScale()) shape_ = makeShape();
    shape_->setLocalScaling(bt::toBt(shapeScaling(scale_)));

    Rigidbody* rb = gameObject()->getComponent<Rigidbody>();
    if (rb && !rb->isActiveAndEnabled()) rb = nullptr;
    // Only the object's first collider shapes the body; later ones become separate objects.
    if (rb && gameObject()->getComponent<Collider>() != this) rb = nullptr;
    if (rb && !canShapeBody()) rb = nullptr;

    if (rb) {
        // Bullet takes mass 0 as immovable, so a dynamic body gets at least 1e-4.
        float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape_->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape_.get(), inertia);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        rb->configure(*body);
        object_ = std::move(body);
        body_ = rb;
    } else {
        object_ = std::make_unique<btCollisionObject>();
        object_->setCollisionShape(shape_.get());
        object_->setFriction(0.6f);
        object_->setCollisionFlags(object_->getCollisionFlags() |
                                   (movesByPhysics() ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                     : btCollisionObject::CF_STATIC_OBJECT));
        // Never simulated: Bullet then skips its contacts with other objects that are not, and
        // only moving bodies meet it.
        object_->forceActivationState(ISLAND_SLEEPING);
    }
    if (isTrigger)
        object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object_->setUserPointer(this);
    everSynced_ = false;
    // Posed before it is added, so that it enters the broadphase at its real place rather than at
    // the origin.
    syncFromTransform(true);
    sys->add(this);
}

void Collider::removeFromWorld(bool notify) {
    // The physics system must let go of the object before it is freed.
    if (PhysicsSystem* sys = system<PhysicsSystem>()) sys->remove(this, notify);
    object_.reset();
    body_ = nullptr;
}

void Collider::syncFromTransform(bool force) {
    const Transform* t = transform();
    std::uint32_t change = t->changeCount();
    if (!force && everSynced_ && change == syncedChange_) return;
    everSynced_ = true;
    syncedChange_ = change;
    Vec3 s = absScale(t->lossyScale());
    if (s != scale_) {
        // Stored first, because rebuildShape() reads scale_. The rebuild puts the object back at
        // its old pose; the lines below then move it.
        scale_ = s;
        if (bakesScale())
            rebuildShape();
        else
            shape_->setLocalScaling(bt::toBt(shapeScaling(s)));
    }
    Vec3 p;
    Quat q;
    shapePose(p, q);
    btTransform pose = bt::pose(p, q);
    object_->setWorldTransform(pose);
    if (btRigidBody* b = body()) {
        // The interpolation pose moves along with the body, and the body is woken, since a
        // sleeping one would not react to its new place.
        b->setInterpolationWorldTransform(pose);
        b->activate(true);
    }
    if (PhysicsSystem* sys = system<PhysicsSystem>(); sys && object_->getBroadphaseHandle())
        sys->world().updateSingleAabb(object_.get());
}

void Collider::syncToTransform() {
    const btTransform& pose = object_->getWorldTransform();
    Quat q = bt::toQuat(pose.getRotation());
    Vec3 p = bt::toVec(pose.getOrigin()) - q * (scale_ * center);
    transform()->setPositionAndRotation(p, q);
    // Records our own write as already synced; otherwise the next syncFromTransform() would take
    // it for an outside move and wake the body again.
    syncedChange_ = transform()->changeCount();
}

} // namespace eng
