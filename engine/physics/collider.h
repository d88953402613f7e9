#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace eng {

class PhysicsSystem;
class Rigidbody;

// A collision shape on an object, in the physics world while the component is enabled and its
// object active. It lies on its object's layer. A trigger collider is passed through and reports
// enter, stay and exit instead (to the components of both objects) when it overlaps a collider
// that moves by physics: one with a rigid body, or a character controller. Enter comes on the
// first physics step of a contact, stay on every later step, exit on the first step apart or at
// once when either collider is disabled, hidden or destroyed. Each goes to every component of the
// trigger's object first (disabled ones included), then of the other object.
//
// The shape follows the object's transform (position, rotation and scale), offset by `center` in
// the object's local space. The first collider of an object with a Rigidbody is that body's shape;
// other colliders are static.
//
// The fields are the settings a collider enters the world with (from the scene file, or set
// before the object comes to life); change them at run time through the setters.
class Collider : public Component {
public:
    SN_COMPONENT(Collider)
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0, 0, 0};

    void setTrigger(bool trigger);
    void setCenter(Vec3 c);

    Rigidbody* attachedRigidbody() const;
    // In the physics world now (enabled on an active object).
    bool inWorld() const { return object_ != nullptr; }
    // The world-space box around the shape (zero size when not in the world).
    void worldBounds(Vec3& min, Vec3& max) const;

    // The shape as world-space triangles (appended), for the navigation bake.
    virtual void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

    // The Bullet object, when in the world. Internal to the physics and navigation modules.
    btCollisionObject* bulletObject() const { return object_.get(); }

protected:
    Collider() = default;
    // The shape in the object's local frame, before scaling and without `center`.
    virtual std::unique_ptr<btCollisionShape> makeShape() const = 0;
    // Re-makes the shape after a dimension changed.
    void shapeChanged();
    // Leaves the world and frees the shape (for a subclass whose shape refers to its own data).
    void releaseShape();
    // The world pose of the shape's centre; a character controller overrides it (it stays upright).
    virtual void shapePose(Vec3& position, Quat& rotation) const;
    virtual bool movesByPhysics() const;
    virtual bool canShapeBody() const { return true; }
    // The scaling given to the Bullet shape for the object's (absolute) scale.
    virtual Vec3 shapeScaling(Vec3 objectScale) const { return objectScale; }
    // True when makeShape() builds the object's scale into the shape itself (from objectScale()),
    // which is then re-made when the scale changes.
    virtual bool bakesScale() const { return false; }
    Vec3 objectScale() const { return scale_; }

    void onEnable() override;
    void onDisable() override;
    void onLayerChanged() override;

    // A point of the shape's local frame (with `center` and scale applied) to world space.
    Vec3 toWorld(Vec3 local) const;
    // The box of half-extents `half` about the shape's centre, as world-space triangles (appended).
    void appendBox(Vec3 half, std::vector<Vec3>& vertices, std::vector<int>& indices) const;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    friend class CharacterController;

    void addToWorld();
    void removeFromWorld(bool notify);
    // Puts the Bullet object where the transform is, if the transform moved since the last time.
    void syncFromTransform(bool force = false);
    // Writes a simulated body's pose back to the transform.
    void syncToTransform();
    btRigidBody* body() const;
    void rebuildShape();

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    Rigidbody* body_ = nullptr; // the rigid body this collider shapes, while in the world
    Vec3 scale_{1, 1, 1};
    std::uint32_t syncedChange_ = 0;
    bool everSynced_ = false;
    bool syncQueued_ = false; // its transform moved; the physics system syncs it before the next use
};

} // namespace eng
