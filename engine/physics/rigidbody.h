#pragma once

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class btRigidBody;

namespace eng {

class Collider;

// A body moved by the simulation (or, when kinematic, by its transform), shaped by the first
// collider on the same object. Fields are the settings read when the body enters the world; change
// them at run time through the setters. Without a collider on its object the body does nothing.
class Rigidbody final : public Component {
public:
    SN_COMPONENT(Rigidbody)

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    void setMass(float m);
    void setKinematic(bool kinematic);
    void setUseGravity(bool on);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const; // radians per second
    void setAngularVelocity(Vec3 w);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    // The collider that shapes this body (the first on the object), or null.
    Collider* collider() const;
    // The world position of the body's centre of mass.
    Vec3 worldCenterOfMass() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Collider;
    btRigidBody* body() const;
    // Applies the settings to the Bullet body; called when the body enters the world.
    void configure(btRigidBody& body) const;
    // Re-adds the shaping collider so that it becomes (or stops being) this body.
    void rebuildCollider();
};

} // namespace eng
