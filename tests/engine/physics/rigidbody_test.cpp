#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using eng::ForceMode;
using eng::Rigidbody;
using eng::Vec3;

class RigidbodyTest : public test::PhysicsTest {
protected:
    Rigidbody* ball(Vec3 at, float mass, bool gravity) {
        auto* o = object("ball", at);
        o->addComponent<eng::SphereCollider>()->setRadius(0.5f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setUseGravity(gravity);
        return rb;
    }
};

TEST_F(RigidbodyTest, ImpulsesAndVelocityChanges) {
    Rigidbody* rb = ball({0, 10, 0}, 2, false);
    rb->addForce({4, 0, 0}, ForceMode::Impulse); // divided by the mass
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
    rb->addForce({0, 0, 1}, ForceMode::VelocityChange); // whatever the mass
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-5f);

    // Off the centre an impulse also spins the body.
    rb->addForceAtPosition({0, 0, 2}, rb->worldCenterOfMass() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f);
    EXPECT_GT(std::abs(rb->angularVelocity().y), 0.1f);

    // The body moves by its velocity in the physics steps, with gravity off.
    Vec3 before = rb->transform()->position();
    run(0.5f);
    Vec3 moved = rb->transform()->position() - before;
    EXPECT_NEAR(moved.x, 1, 0.05f);
    EXPECT_NEAR(moved.y, 0, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    Rigidbody* rb = ball({0, 10, 0}, 1, true);
    rb->setKinematic(true);
    rb->addForce({5, 0, 0}, ForceMode::Impulse);
    run(0.2f);
    EXPECT_EQ(rb->transform()->position(), Vec3(0, 10, 0));
    rb->transform()->setPosition({3, 10, 0});
    run(0.1f);
    EXPECT_EQ(rb->transform()->position(), Vec3(3, 10, 0));

    // Thrown: dynamic again, it falls from where the transform put it.
    rb->setKinematic(false);
    rb->setVelocity({0, 0, 0});
    run(0.3f);
    EXPECT_LT(rb->transform()->position().y, 9.8f);
    EXPECT_NEAR(rb->transform()->position().x, 3, 1e-3f);
}

TEST_F(RigidbodyTest, BodyCarriesOnAfterItsColliderWasOffWhileHeld) {
    // Taken into a hand: kinematic, collider off. Thrown: collider on, dynamic, pushed.
    Rigidbody* rb = ball({0, 5, 0}, 1, true);
    rb->setKinematic(true);
    rb->collider()->setEnabled(false);
    EXPECT_EQ(rb->collider(), nullptr); // no body while its shape is out of the world
    rb->transform()->setPosition({2, 5, 0});
    rb->gameObject()->getComponent<eng::SphereCollider>()->setEnabled(true);
    rb->setKinematic(false);
    rb->setVelocity({0, 0, 0});
    rb->addForce({0, 0, 3}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 3, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(rb->transform()->position().x, 2, 1e-3f);
    EXPECT_NEAR(rb->transform()->position().z, 1.5f, 0.05f);
    EXPECT_LT(rb->transform()->position().y, 4.0f);
}

TEST_F(RigidbodyTest, FallsWithGravityOntoTheStaticWorld) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* falling = ball({0, 3, 0}, 1, true);
    Rigidbody* floating = ball({5, 3, 0}, 1, false);
    run(3);
    EXPECT_NEAR(falling->transform()->position().y, 0.5f, 0.05f); // resting on the floor
    EXPECT_NEAR(floating->transform()->position().y, 3, 1e-4f);
    floating->setUseGravity(true);
    run(0.5f);
    EXPECT_LT(floating->transform()->position().y, 2.5f);
}

} // namespace
