/*
 * Keeps a body's settings as plain fields and applies them to a Bullet body reached through the
 * collider on the same object. The body is looked up on each call; without one, setMass,
 * setKinematic and setUseGravity still store their field, while velocity and force calls do
 * nothing. Changes that could affect a sleeping body end by waking it.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace eng {

SN_REGISTER_COMPONENT(Rigidbody, eng::Component) {
    r.field("mass", &Rigidbody::mass);
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("isKinematic", &Rigidbody::isKinematic);
}

// A collider counts only while its body_ points back here, so one that is present but not attached
// gives null.
Collider* Rigidbody::collider() const {
    Collider* c = gameObject() ? gameObject()->getComponent<Collider>() : nullptr;
    return c && c->body_ == this ? c : nullptr;
}

btRigidBody* Rigidbody::body() const {
    Collider* c = collider();
    return c ? c->body() : nullptr;
}

void Rigidbody::configure(btRigidBody& b) const {
    // A drag of 2.5 acts as 1, while the field keeps 2.5.
    b.setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
    if (isKinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved from outside the simulation, so it must not fall asleep.
        b.setActivationState(DISABLE_DEACTIVATION);
    }
    if (!useGravity) {
        // Without the flag, Bullet gives the body the world's gravity when it is added to the
        // world.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::rebuildCollider() {
    Collider* c = gameObject()->getComponent<Collider>();
    if (c && c->inWorld()) {
        c->removeFromWorld(false);
        c->addToWorld();
    }
}

void Rigidbody::onEnable() {
    Collider* c = gameObject()->getComponent<Collider>();
    // A collider outside the world, or already attached to this body, needs no rebuild.
    if (c && c->inWorld() && c->body_ != this) rebuildCollider();
}

void Rigidbody::onDisable() {
    if (collider()) rebuildCollider();
}

void Rigidbody::setMass(float m) {
    // Bullet treats a mass of zero as static, so setMass(0) stores 0.0001. The field is kept even
    // without a dynamic body; setKinematic(false) reads it later.
    mass = std::max(m, 1e-4f);
    btRigidBody* b = body();
    if (!b || isKinematic) return;
    btVector3 inertia(0, 0, 0);
    b->getCollisionShape()->calculateLocalInertia(mass, inertia);
    b->setMassProps(mass, inertia);
    b->updateInertiaTensor();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == isKinematic) return;
    isKinematic = kinematic;
    Collider* c = collider();
    btRigidBody* b = body();
    if (!b) return;
    PhysicsSystem* sys = system<PhysicsSystem>();
    // Bullet decides on adding whether a body joins its non-static list, so mass and flags change
    // while it is out. This call and addToBullet bypass the system's own collider lists and
    // touching pairs, which stay as they are.
    sys->world().removeRigidBody(b);
    c->syncFromTransform(true);
    if (kinematic) {
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // setActivationState does not replace DISABLE_DEACTIVATION; forcing the state lets the
        // body sleep again.
        b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
    b->updateInertiaTensor();
    sys->addToBullet(c);
    // Comes last because setMassProps recomputes the gravity force and adding can apply the
    // world's gravity.
    if (!useGravity) b->setGravity(btVector3(0, 0, 0));
}

void Rigidbody::setUseGravity(bool on) {
    useGravity = on;
    btRigidBody* b = body();
    if (!b) return;
    if (on) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Clearing the flag alone gives no gravity to a body already in the world, so it is set
        // here too.
        b->setGravity(bt::toBt(system<PhysicsSystem>()->gravity()));
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would otherwise hang in place after gravity comes on.
    b->activate(true);
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = body();
    return b ? bt::toVec(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(Vec3 v) {
    if (btRigidBody* b = body(); b && !isKinematic) {
        b->setLinearVelocity(bt::toBt(v));
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = body();
    return b ? bt::toVec(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (btRigidBody* b = body(); b && !isKinematic) {
        b->setAngularVelocity(bt::toBt(w));
        b->activate(true);
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* b = body();
    // Falls back to the transform's position without a body, and to zero without an object.
    return b ? bt::toVec(b->getCenterOfMassPosition()) : (gameObject() ? transform()->position() : Vec3(0));
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = body();
    if (!b || isKinematic) return;
    btVector3 f = bt::toBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Multiplying by mass cancels Bullet's division: an acceleration of 10 on mass 2 becomes a
        // force of 20.
        b->applyCentralForce(f * mass);
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b->setLinearVelocity(b->getLinearVelocity() + f);
        break;
    }
    b->activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* b = body();
    if (!b || isKinematic) return;
    // Brings the body up to date with its transform before the lever arm is measured. If the
    // object has just moved from x = 0 to 5, a point at x = 6 gives an arm of 1, not 6.
    system<PhysicsSystem>()->syncMoved();
    btVector3 f = bt::toBt(force);
    btVector3 rel = bt::toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b->applyForce(f * mass, rel);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // An impulse, not a direct velocity write, so that the arm also adds spin. A change of 3
        // on mass 2 is an impulse of 6.
        b->applyImpulse(f * mass, rel);
        break;
    }
    b->activate(true);
}

} // namespace eng
