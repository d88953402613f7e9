#include <string>

#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using eng::CharacterController;
using eng::Vec3;

class CharacterControllerTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        box("floor", {0, -0.5f, 0}, {40, 1, 40}); // top at y = 0
    }
    CharacterController* player(Vec3 at) {
        auto* cc = object("player", at)->addComponent<CharacterController>();
        return cc;
    }
    // Moves like the game's player: gravity builds up while airborne and is kept once landed.
    void walk(CharacterController* cc, Vec3 planarVelocity, int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) {
            engine->step(dt);
            if (!cc->isGrounded()) fallSpeed -= gravity * dt;
            cc->move(Vec3(planarVelocity.x, fallSpeed, planarVelocity.z) * dt);
        }
    }
    float fallSpeed = 0;
    float gravity = 9.81f;
};

TEST_F(CharacterControllerTest, FallsAndLandsOnTheFloor) {
    auto* cc = player({0, 3, 0});
    walk(cc, {0, 0, 0}, 20);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(cc->velocity().y, -2.0f);
    walk(cc, {0, 0, 0}, 100);
    EXPECT_TRUE(cc->isGrounded());
    // The capsule (height 2) rests on the floor, centred 1 above it.
    EXPECT_NEAR(cc->transform()->position().y, 1, 0.03f);
    EXPECT_NEAR(cc->velocity().y, 0, 0.05f);
    EXPECT_TRUE(cc->collisionFlags() & CharacterController::Below);
    // Standing on the ground, a jump leaves it.
    cc->move({0, 0.1f, 0});
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, StaysGroundedEveryFrameWhileStandingAndWalking) {
    gravity = 20; // the game's player: a few millimetres of fall a frame while it stands
    auto* cc = player({0, 1.0f, 0});
    walk(cc, {0, 0, 0}, 60);
    ASSERT_TRUE(cc->isGrounded());
    std::string frames;
    for (int i = 0; i < 30; ++i) {
        walk(cc, {0, 0, i < 10 ? 0.0f : 3.0f}, 1);
        frames += cc->isGrounded() ? '1' : '0';
    }
    EXPECT_EQ(frames, std::string(30, '1'));
    EXPECT_NEAR(cc->transform()->position().y, 1, 0.03f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    box("wall", {2, 1, 0}, {1, 4, 40}); // face at x = 1.5
    auto* cc = player({0, 1.02f, 0});
    walk(cc, {0, 0, 0}, 5);
    ASSERT_TRUE(cc->isGrounded());
    walk(cc, {3, 0, 3}, 60); // diagonally into the wall for a second
    Vec3 p = cc->transform()->position();
    EXPECT_LE(p.x, 1.5f - 0.5f + 1e-3f); // held off by the radius
    EXPECT_GT(p.x, 0.9f);
    EXPECT_GT(p.z, 2.5f); // kept moving along the wall
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsAStepButNotAWall) {
    box("step", {0, 0.125f, 3}, {4, 0.25f, 2}); // 0.25 high, from z = 2 to 4
    box("ledge", {10, 0.3f, 3}, {4, 0.6f, 2});  // 0.6 high: above the step offset
    auto* low = player({0, 1.02f, 0});
    walk(low, {0, 0, 3}, 60);
    EXPECT_GT(low->transform()->position().z, 2.5f);
    EXPECT_NEAR(low->transform()->position().y, 1.25f, 0.03f);
    EXPECT_TRUE(low->isGrounded());

    fallSpeed = 0;
    auto* high = player({10, 1.02f, 0});
    walk(high, {0, 0, 3}, 60);
    EXPECT_LT(high->transform()->position().z, 1.51f);
    EXPECT_NEAR(high->transform()->position().y, 1, 0.03f);
}

TEST_F(CharacterControllerTest, WalksUpAGentleSlopeAndNotASteepOne) {
    auto ramp = [&](const char* name, float x, float degrees) {
        auto* r = box(name, {x, 0, 4}, {3, 0.2f, 6});
        r->transform()->setEulerAngles({-degrees, 0, 0}); // rises towards +z
    };
    ramp("gentle", 0, 20);
    ramp("steep", 10, 60);
    auto* a = player({0, 1.02f, -1});
    walk(a, {0, 0, 3}, 150);
    EXPECT_GT(a->transform()->position().y, 1.5f);

    fallSpeed = 0;
    auto* b = player({10, 1.02f, -1});
    walk(b, {0, 0, 3}, 150);
    EXPECT_LT(b->transform()->position().y, 1.4f);
}

TEST_F(CharacterControllerTest, HeightCanChangeAndTheVelocityIsTheMoveOverTheDelta) {
    auto* cc = player({0, 1.02f, 0});
    walk(cc, {0, 0, 0}, 5);
    cc->setHeight(1.2f);
    walk(cc, {0, 0, 0}, 60);
    EXPECT_NEAR(cc->transform()->position().y, 0.6f, 0.03f);
    engine->step(0.5f); // sets the frame's delta the velocity divides by
    float dt = engine->time().deltaTime();
    cc->move({0.1f, 0, 0});
    EXPECT_NEAR(cc->velocity().x, 0.1f / dt, 1e-3f);
}

} // namespace
