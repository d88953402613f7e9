/*
 * Plays the first-person controller through virtual and injected input and checks its speeds, look
 * angles, height and footstep sound. SetUp stands a complete rig on a floor and lets it settle, so
 * each test begins grounded and at rest. From there a test sets an axis, key or button, advances
 * by single frames where an exact value matters or by run() where only the outcome does, and reads
 * the controller's fields. Virtual input stays as set until it is released or overwritten, so the
 * order of setting, stepping and releasing is part of each test.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

using Quillstep::PlayerController;

namespace {

// A player rig on a floor: body with a character controller, camera node 0.7 above it.
class PlayerControllerTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        auto* floor = add<eng::BoxCollider>("Floor");
        floor->setSize({40, 1, 40});
        // The floor is 1 thick and centred at -0.5, which puts its top at y = 0; a body 2 high
        // centred at y = 1 then stands right on it.
        floor->transform()->setPosition({0, -0.5f, 0});

        body = make("Player");
        // Kept inactive while it is built, so the components do not start before the camera, the
        // sound and the sizes are in place.
        body->setActive(false);
        body->transform()->setPosition({0, 1.0f, 0});
        controller = body->addComponent<eng::CharacterController>();
        controller->setHeight(2);
        controller->setRadius(0.4f);
        player = body->addComponent<PlayerController>();
        eng::GameObject* camNode = make("Camera", body);
        camNode->transform()->setLocalPosition({0, 0.7f, 0});
        camera = camNode->addComponent<eng::Camera>();
        camNode->addComponent<eng::AudioListener>();
        player->Camera = camNode->transform();
        player->footstepSound = eng::Assets::load<eng::AudioClip>("audio/footstep.wav");
        body->setActive(true);
        frame(); // first frame: lands and looks up its parts
        run(0.5f);
    }
    eng::VirtualInput& kit() { return eng::virtualInput(); }

    eng::GameObject* body = nullptr;
    eng::CharacterController* controller = nullptr;
    PlayerController* player = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(PlayerControllerTest, WalkingPlaysAStepAtOnceThenOneEveryIntervalAndStandingIsSilent) {
    ASSERT_TRUE(controller->isGrounded());
    // Silence is measured first, so the sound heard after the first step can only come from
    // walking.
    EXPECT_LT(listen(0.3f), 1e-4);
    kit().setAxis("Vertical", 1);
    frame();
    EXPECT_FLOAT_EQ(player->footstepTimer, 0.0f) << "a step on the first moving frame";
    EXPECT_GT(listen(0.1f), 1e-3);
    run(0.2f);
    // About 0.3 s have passed since the first step set the timer to 0. The next 0.1 s must cross
    // the interval and start the timer again.
    EXPECT_GT(player->footstepTimer, 0.3f) << "no second step before the interval";
    run(0.1f);
    EXPECT_LT(player->footstepTimer, 0.1f) << "the second step";
    const float z = body->transform()->position().z;
    // The walk lasted one frame plus 0.1 + 0.2 + 0.1 s, about 0.417 s, so it covers about 1.25
    // units.
    EXPECT_NEAR(z, 3.0f * (1.0f / 60 + 0.4f), 0.1f) << "walks at 3 units a second";
    kit().releaseAxis("Vertical");
    frame();
    // Standing leaves the timer full rather than at zero, which is why the next walk begins with a
    // step at once.
    EXPECT_FLOAT_EQ(player->footstepTimer, player->footstepInterval);
}

TEST_F(PlayerControllerTest, RunningStartsAtWalkingSpeedAndRampsTowardsRunningSpeed) {
    kit().setAxis("Vertical", 1);
    kit().holdKey(eng::Key::LeftShift);
    frame();
    EXPECT_FLOAT_EQ(player->vertical, 3.0f);
    frame();
    const float dt = 1.0f / 60;
    // Each frame closes 2 * dt of the gap to 4, so the second frame gives 3 + 1/30, about 3.033.
    // After 3 s roughly 0.002 of the gap is left, well inside the tolerance below.
    EXPECT_NEAR(player->vertical, 3.0f + (4.0f - 3.0f) * 2 * dt, 1e-4);
    run(3.0f);
    EXPECT_NEAR(player->vertical, 4.0f, 0.01f);
    EXPECT_GT(camera->fieldOfView, 64.0f);
    kit().releaseKey(eng::Key::LeftShift);
    frame();
    frame();
    // There is no ramp on the way down: the speed is exactly 3 again within two frames.
    EXPECT_FLOAT_EQ(player->vertical, 3.0f);
}

TEST_F(PlayerControllerTest, PitchStaysWithinItsLimitsAndIsAPurePitchOfTheCameraNode) {
    kit().setAxis("Mouse Y", -10); // looking down
    run(1.0f);
    // Down is positive and up is negative, and the limits are uneven: 80 down, 120 up.
    EXPECT_FLOAT_EQ(player->rotationX, 80.0f);
    kit().setAxis("Mouse Y", 10);
    run(2.0f);
    EXPECT_FLOAT_EQ(player->rotationX, -120.0f);
    kit().setAxis("Mouse Y", 0);
    const eng::Quat q = player->Camera->localRotation();
    // A turn by an angle about the x axis alone has the sine of half that angle as its quaternion
    // x, here sin(-60 degrees), about -0.866.
    EXPECT_NEAR(q.x, std::sin(glm::radians(-120.0f) / 2), 1e-4);
}

TEST_F(PlayerControllerTest, LookTurnsTheBodyByLookSpeedPerFrameNotPerSecond) {
    kit().setAxis("Mouse X", 5);
    frame();
    frame();
    kit().setAxis("Mouse X", 0);
    // An axis of 5 turns 10 degrees in each frame, so two frames give 20. Scaling by the frame
    // time would give a small fraction of that.
    EXPECT_NEAR(eng::math::heading(body->transform()->forward()), 20.0f, 1e-3);
}

TEST_F(PlayerControllerTest, ALookThatIsNotANumberOrTooLargeToTurnByIsIgnored) {
    // The largest float is itself finite, but a turn is twice the axis value, which overflows to
    // infinity. A check of the raw axis alone would let it through.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    for (const char* axis : {"Mouse X", "Mouse Y"}) {
        for (const float value : values) {
            SCOPED_TRACE(std::string(axis) + " " + std::to_string(value));
            kit().setAxis(axis, value);
            frame();
            kit().setAxis(axis, 0);
            // Nothing is reset between values, so a single bad one that got into the stored angle
            // would also spoil the rounds after it.
            EXPECT_FLOAT_EQ(player->rotationX, 0.0f);
            EXPECT_NEAR(eng::math::heading(body->transform()->forward()), 0.0f, 1e-3);
            const eng::Quat q = player->Camera->localRotation();
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
        }
    }
    // Looking goes on as before afterwards.
    kit().setAxis("Mouse X", 5);
    frame();
    kit().setAxis("Mouse X", 0);
    EXPECT_NEAR(eng::math::heading(body->transform()->forward()), 10.0f, 1e-3);
}

TEST_F(PlayerControllerTest, FrozenPlayerStillFallsAndCrouches) {
    player->canMove = false;
    kit().setAxis("Vertical", 1);
    kit().pressButton("Jump");
    // Lifted well clear of the floor, so that being grounded at the end proves gravity still acts
    // while walking is blocked.
    body->transform()->setPosition({0, 3, 0});
    kit().holdKey(eng::Key::LeftControl);
    run(1.5f);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(body->transform()->position().x, 0, 1e-3);
    EXPECT_NEAR(body->transform()->position().z, 0, 1e-3);
    EXPECT_TRUE(player->isCrough);
    EXPECT_LT(controller->height, 1.2f);
    EXPECT_LT(player->WalkingValue, 1.2f);
}

TEST_F(PlayerControllerTest, JumpingNeedsTheGroundAndAPressInMidAirDoesNothing) {
    kit().pressButton("Jump");
    frame();
    EXPECT_FLOAT_EQ(player->moveDirection.y, 6.0f);
    kit().releaseButton("Jump");
    // Long enough to be off the ground but still rising, so the second press comes in true
    // mid-air.
    run(0.2f);
    ASSERT_GT(body->transform()->position().y, 1.5f);
    ASSERT_FALSE(controller->isGrounded());
    const float rising = player->moveDirection.y;
    kit().pressButton("Jump");
    frame();
    kit().releaseButton("Jump");
    // A second jump would set the speed back to 6, above the value just read; gravity alone can
    // only lower it.
    EXPECT_LT(player->moveDirection.y, rising) << "still slowing down: no second jump in mid-air";
}

// Every way of crouching: the CROUCH touch button holds the kit's key, the keyboard has Left Ctrl
// and C, the gamepad its B button.
TEST_F(PlayerControllerTest, CrouchingLastsWhileHeldAndLettingGoStandsUpAndRunsAgain) {
    // The four sources differ only in how they hold and let go, so one loop puts each through the
    // same steps.
    struct Source {
        const char* name;
        std::function<void(bool)> hold;
    };
    eng::Input& input = eng::input();
    const std::vector<Source> sources = {
        {"touch button",
         [&](bool on) {
             on ? kit().holdKey(eng::Key::LeftControl) : kit().releaseKey(eng::Key::LeftControl);
         }},
        {"Left Ctrl", [&](bool on) { input.injectKey(eng::Key::LeftControl, on); }},
        {"C", [&](bool on) { input.injectKey(eng::Key::C, on); }},
        {"gamepad B", [&](bool on) { input.injectGamepadButton(eng::GamepadButton::B, on); }},
    };
    const float standingHeight = controller->height;
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        source.hold(true);
        run(1.0f);
        EXPECT_TRUE(player->isCrough);
        EXPECT_LT(controller->height, standingHeight - 0.9f);
        EXPECT_LT(player->WalkingValue, 1.1f);

        source.hold(false);
        run(1.5f);
        EXPECT_FALSE(player->isCrough);
        // Compared with the exact starting height: standing up has to arrive there, not just come
        // close.
        EXPECT_FLOAT_EQ(controller->height, standingHeight);
        EXPECT_FLOAT_EQ(player->WalkingValue, player->walkingSpeed);

        kit().setAxis("Vertical", 1);
        kit().holdKey(eng::Key::LeftShift);
        frame();
        EXPECT_TRUE(player->isRunning) << "running is allowed again";
        // Lets go of everything, so that the next source starts from a standing player.
        kit().releaseKey(eng::Key::LeftShift);
        kit().releaseAxis("Vertical");
        frame();
    }
}

TEST_F(PlayerControllerTest, ALadderHalvesTheWalkAndClimbsWithThePitch) {
    eng::GameObject* ladder = make("Ladder");
    ladder->tag = "Ladder";
    ladder->transform()->setPosition({0, 1, 2});
    auto* volume = ladder->addComponent<eng::BoxCollider>();
    // The volume spans z from 1.5 to 2.5. As a trigger it does not block the body, which walks
    // into it from z = 0 within the 0.8 s.
    volume->setSize({2, 4, 1});
    volume->setTrigger(true);

    kit().setAxis("Vertical", 1);
    run(0.8f);
    ASSERT_TRUE(player->isClimbing);
    EXPECT_FLOAT_EQ(player->WalkingValue, 1.5f);
    EXPECT_FALSE(player->CanRunning);

    player->rotationX = -60;
    // The stored pitch and the camera node are set together, as the controller keeps them equal
    // when it looks around.
    player->Camera->setLocalRotation(eng::math::angleAxis(-60.0f, eng::kRight));
    kit().setAxis("Mouse Y", 0);
    run(0.1f);
    EXPECT_NEAR(player->moveDirection.y, 2 * (0.5f / 1.7f), 0.01f);

    kit().setAxis("Vertical", -1);
    // Puts the body well outside the volume, and the backward walk takes it further away, so it
    // cannot enter again before the check.
    body->transform()->setPosition({0, 1, -2});
    run(0.2f);
    EXPECT_FALSE(player->isClimbing);
    EXPECT_FLOAT_EQ(player->WalkingValue, 3.0f);
}

} // namespace
