#pragma once

#include "engine/physics/collider.h"

namespace eng {

// An upright capsule moved only by move(): it slides along what it meets, climbs steps up to
// `stepOffset` high and slopes up to `slopeLimit` degrees, and knows whether its last move ended
// on the ground. It pushes nothing and is not pushed; rigid bodies collide with it, triggers see it.
// `height` is the capsule's whole height (at least 2 × `radius`), centred on the object's
// position plus `center` (in world axes: the capsule never tilts). It is Bullet that sweeps the
// capsule; the sliding, stepping and ground rules are ours, because Bullet's own kinematic
// character steps by a walk direction and its own gravity, not by a displacement per frame.
class CharacterController final : public Collider {
public:
    SN_COMPONENT(CharacterController)

    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    float height = 2;
    float radius = 0.5f;
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f; // accepted from scenes; the controller keeps its own 1 cm contact gap
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units, usually velocity × delta time); returns what it touched.
    int move(Vec3 motion);
    bool isGrounded() const { return grounded_; }
    // The last move's displacement over the delta time it ran in.
    Vec3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

    void setHeight(float h);
    void setRadius(float r);

    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    void shapePose(Vec3& position, Quat& rotation) const override;
    bool movesByPhysics() const override { return true; }
    bool canShapeBody() const override { return false; }

private:
    // Sweeps the capsule from `from` by `delta`; on a hit gives the fraction, the surface normal and
    // the contact point.
    bool sweep(Vec3 from, Vec3 delta, float& fraction, Vec3& normal, Vec3* point = nullptr) const;
    // Pushes the capsule out of whatever it overlaps.
    void recover(Vec3& position) const;
    void placeAt(Vec3 position);

    bool grounded_ = false;
    Vec3 velocity_{0, 0, 0};
    int flags_ = 0;
};

} // namespace eng
