/*
 * Runs tweens on an engine's clock and checks the values they write, the callbacks they fire and
 * the state of their handles. A test makes a tween on the fixture's object or transform, moves
 * time on with frame() and run(seconds), then reads what the setter lambda or the transform
 * received. Where a part-way value is held to a close number, Ease::Linear makes it follow
 * directly from the time elapsed. The easing curves are checked last, by calling evaluateEase with
 * no engine at all.
 */
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace eng;

// Gives each test a fresh object in the engine's world. Both pointers are borrowed from that
// world, so neither may be used once the object has been destroyed.
class TweenTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = engine->world().createObject("Target");
        target = object->transform();
    }
    GameObject* object = nullptr;
    Transform* target = nullptr;
};

// The HUD's alert fade: 0.5 s to alpha 0; whatever ends it, completion or a kill, hides the alert.
TEST_F(TweenTest, AlphaFadeCallsKillCallbackOnCompletionAndOnKill) {
    for (bool killEarly : {false, true}) {
        float alpha = 1;
        int completed = 0, killed = 0;
        // The getter supplies the start value, here 1. The lambdas hold references to this
        // iteration's locals, so the tween has to be over before the iteration ends; both branches
        // see to that.
        Tween fade = tween::floatTo(
                         object, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
                         .onComplete([&] { ++completed; })
                         .onKill([&] { ++killed; });
        run(0.25f);
        // The bounds are wide because no ease is set: the value at half time depends on the
        // default curve.
        EXPECT_GT(alpha, 0.05f);
        EXPECT_LT(alpha, 0.95f);
        if (killEarly) {
            float reached = alpha;
            fade.kill();
            run(0.5f);
            EXPECT_EQ(alpha, reached) << "killed where it stands";
            EXPECT_EQ(completed, 0);
        } else {
            // 0.25 s and 0.3 s make 0.55 s, which leaves 0.05 s to spare over the duration for the
            // uncounted first frame.
            run(0.3f);
            EXPECT_EQ(alpha, 0.0f);
            EXPECT_EQ(completed, 1);
        }
        EXPECT_EQ(killed, 1);
        EXPECT_FALSE(fade.isActive());
        run(0.5f);
        EXPECT_EQ(killed, 1) << "callbacks run once";
    }
}

// The loading bar: fill 0 -> 1 over 3 s, then the completion callback loads the next screen.
TEST_F(TweenTest, FillTweenCompletesAfterItsDurationAndCallsBack) {
    float fill = 0;
    int completed = 0;
    tween::floatFromTo(
        object, 0, 1, [&](float f) { fill = f; }, 3)
        .setEase(Ease::Linear)
        .onComplete([&] {
            ++completed;
            // Checked inside the callback, because the last value must be written before
            // completion is announced.
            EXPECT_EQ(fill, 1.0f);
        });
    frame(); // the frame it was made in counts nothing
    run(1.5f);
    EXPECT_NEAR(fill, 0.5f, 0.02f);
    // 1.5 s and 1.45 s make 2.95 s, just short of the end; the next 0.1 s carries the tween past 3
    // s.
    run(1.45f);
    EXPECT_EQ(completed, 0);
    run(0.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(fill, 1.0f);
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroAndIndependentOnesRunOn) {
    float onGameTime = 0, onRealTime = 0;
    bool realCall = false, gameCall = false;
    tween::floatFromTo(
        object, 0, 1, [&](float v) { onGameTime = v; }, 1)
        .setEase(Ease::Linear);
    tween::floatFromTo(
        object, 0, 1, [&](float v) { onRealTime = v; }, 1)
        .setEase(Ease::Linear)
        .setIgnoreTimeScale();
    // The flag after the callback picks the clock: true counts real time, false game time.
    tween::delayedCall(
        0.5f, [&] { realCall = true; }, true);
    tween::delayedCall(
        0.5f, [&] { gameCall = true; }, false);
    // Set before any frame runs, so the game-time tween and call get no time at all during the
    // next two seconds.
    engine->time().setTimeScale(0);
    run(2);
    EXPECT_EQ(onGameTime, 0.0f);
    EXPECT_EQ(onRealTime, 1.0f);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(gameCall);
    engine->time().setTimeScale(1);
    // 0.6 s of game time is enough for the 0.5 s call and brings the one-second tween to about
    // 0.6.
    run(0.6f);
    EXPECT_TRUE(gameCall);
    EXPECT_GT(onGameTime, 0.5f);
}

// The grill's spit: (0, 360, 0) added about its own axes every 4 s, incremental, endless; switched
// off half-way through a turn it stays where it is.
TEST_F(TweenTest, EndlessIncrementalSpinStopsWhereItStandsWhenKilled) {
    target->setLocalEulerAngles({0, 0, 0});
    Tween spin = tween::addLocalRotation(target, {0, 360, 0}, 4)
                     .setEase(Ease::Linear)
                     .setLoops(-1, LoopMode::Incremental);
    frame();
    // 360 degrees in 4 s is 90 a second, so 13 s turn it by 1170 degrees, which is 3 * 360 + 90
    // and reads back as 90.
    run(4 * 3 + 1); // three whole turns and a quarter
    EXPECT_TRUE(spin.isActive());
    EXPECT_NEAR(target->localEulerAngles().y, 90, 2.0f);
    run(1);
    EXPECT_NEAR(target->localEulerAngles().y, 180, 2.0f); // within a frame
    spin.kill();
    Quat stopped = target->localRotation();
    run(2);
    EXPECT_FALSE(spin.isActive());
    // Compares the angle between the two rotations, since one pose can be written as different
    // Euler angles.
    EXPECT_LT(math::angleBetween(target->localRotation(), stopped), 1e-3f);
}

TEST_F(TweenTest, LookAtEndsFacingThePointWithWorldUp) {
    target->setPosition({1, 2, 3});
    // Seen from (1, 2, 3) the point lies along (-5, 3, 7), off all three axes, so the turn needs
    // yaw and pitch together and a stray roll would show.
    Vec3 point{-4, 5, 10};
    bool done = false;
    tween::lookAt(target, point, 1).setEase(Ease::Linear).onComplete([&] { done = true; });
    run(1.1f);
    ASSERT_TRUE(done);
    // The dot product of two unit vectors reaches 1 only when they point the same way.
    Vec3 want = glm::normalize(point - target->position());
    EXPECT_NEAR(glm::dot(target->forward(), want), 1.0f, 1e-4f);
    EXPECT_NEAR(target->right().y, 0.0f, 1e-4f) << "no roll: the right axis stays level";
}

TEST_F(TweenTest, RotationsTakeTheShortWay) {
    target->setLocalEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees through 0 but 340 the other way, so the half-way yaw tells
    // which way was taken.
    tween::localRotate(target, Vec3{0, 10, 0}, 1).setEase(Ease::Linear);
    frame();
    run(0.5f);
    // Half-way the yaw may read as 359.9 or 0.1; the signed angle puts both next to 0, where one
    // tolerance fits.
    float yaw = math::signedAngle(target->localEulerAngles().y);
    EXPECT_NEAR(yaw, 0, 1.5f) << "through 0, not through 180";
    run(0.6f);
    EXPECT_NEAR(target->localEulerAngles().y, 10, 0.01f);
}

TEST_F(TweenTest, TransformTweensReachTheirTargetsFromThePoseReached) {
    Transform* parent = engine->world().createObject("Parent")->transform();
    parent->setPosition({10, 0, 0});
    target->setParent(parent, false);
    tween::localMove(target, {0, 1, 0}, 0.5f);
    tween::scale(target, Vec3{1, 0.21953f, 1}, 0.5f);
    run(0.6f);
    EXPECT_TRUE(math::approx(target->localPosition(), {0, 1, 0}));
    EXPECT_TRUE(math::approx(target->position(), {10, 1, 0}));
    EXPECT_TRUE(math::approx(target->localScale(), {1, 0.21953f, 1}));
    // move() aims in world space: with the parent at x = 10, the world origin is (-10, 0, 0) in
    // local terms.
    tween::move(target, {0, 0, 0}, 0.5f);
    run(0.6f);
    EXPECT_TRUE(math::approx(target->position(), {0, 0, 0}, 1e-4f));
}

// A door used during its tween: the old tween dies where it stands, the new one starts from there.
TEST_F(TweenTest, KillTweensOfStopsWithoutCompleting) {
    int completed = 0, killed = 0;
    tween::localMove(target, {0, 0, 10}, 1)
        .setEase(Ease::Linear)
        .onComplete([&] { ++completed; })
        .onKill([&] { ++killed; });
    tween::scale(target, 2.0f, 1);
    frame();
    run(0.5f);
    EXPECT_TRUE(tween::isTweening(target));
    EXPECT_EQ(tween::killTweensOf(target), 2);
    EXPECT_FALSE(tween::isTweening(target));
    float reached = target->localPosition().z;
    EXPECT_NEAR(reached, 5, 0.2f);
    run(1);
    EXPECT_EQ(target->localPosition().z, reached);
    EXPECT_EQ(completed, 0);
    // Two tweens were killed, but only the move carries callbacks, so the count is 1.
    EXPECT_EQ(killed, 1);

    // Killing with completion jumps to the end and completes.
    tween::localMove(target, {0, 0, 10}, 1).onComplete([&] { ++completed; });
    frame();
    tween::killTweensOf(object, true); // the game object stands for its components
    // One frame into a one-second move, an exact 10 can only come from the jump to the end value.
    EXPECT_EQ(target->localPosition().z, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsQuietly) {
    int callbacks = 0;
    Tween t =
        tween::localMove(target, {0, 5, 0}, 1).onComplete([&] { ++callbacks; }).onKill([&] { ++callbacks; });
    // The last argument ties the call to the object, so it is dropped along with it.
    Tween call = tween::delayedCall(
        0.5f, [&] { ++callbacks; }, false, object);
    run(0.2f);
    engine->world().destroy(object);
    run(1.5f);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(call.isActive());
    // Destroying the target runs neither callback, whereas kill() on a live tween runs the kill
    // callback.
    EXPECT_EQ(callbacks, 0);
    t.kill(true); // a stale handle is harmless
    EXPECT_EQ(eng::system<TweenSystem>()->activeCount(), 0u);
}

TEST_F(TweenTest, LoopCountsAndModes) {
    struct Case {
        LoopMode mode;
        int loops;
        float after; // seconds, each loop lasting 1 s
        float value;
        bool active;
    };
    // Loops count single passes. Yoyo at 1.75 s is three quarters through its way back, so 1 -
    // 0.75 = 0.25, and two passes end at the start value. Incremental at 2.5 s has two finished
    // loops worth 1 each plus half of the third. A count of -1 goes on without end.
    const Case cases[] = {
        {LoopMode::Restart, 3, 2.5f, 0.5f, true},      {LoopMode::Restart, 3, 3.2f, 1.0f, false},
        {LoopMode::Yoyo, 2, 1.5f, 0.5f, true},         {LoopMode::Yoyo, 2, 1.75f, 0.25f, true},
        {LoopMode::Yoyo, 2, 2.2f, 0.0f, false},        {LoopMode::Incremental, 3, 2.5f, 2.5f, true},
        {LoopMode::Incremental, 3, 3.5f, 3.0f, false}, {LoopMode::Incremental, -1, 7.5f, 7.5f, true},
    };
    for (const Case& c : cases) {
        float v = -1;
        Tween t = tween::floatFromTo(
                      object, 0, 1, [&](float x) { v = x; }, 1)
                      .setEase(Ease::Linear)
                      .setLoops(c.loops, c.mode);
        frame();
        run(c.after);
        EXPECT_NEAR(v, c.value, 0.02f) << int(c.mode) << " x" << c.loops << " at " << c.after;
        EXPECT_EQ(t.isActive(), c.active) << int(c.mode) << " x" << c.loops << " at " << c.after;
        // Some cases are still running here, and the setter holds a reference to this iteration's
        // v. Without the kill the next iteration's frames would write to a variable that is gone.
        t.kill();
    }
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItPasses) {
    // Outside the tween's range of 0 to 1, so an untouched variable can be told from a written
    // start value.
    float v = -1;
    tween::floatFromTo(
        object, 0, 1, [&](float x) { v = x; }, 1)
        .setEase(Ease::Linear)
        .setDelay(1);
    frame();
    run(0.9f);
    EXPECT_EQ(v, -1.0f) << "nothing written during the delay";
    // 0.9 s and 0.6 s make 1.5 s; less the 1 s delay, the tween is half-way.
    run(0.6f);
    EXPECT_NEAR(v, 0.5f, 0.05f);
}

using TweenDeathTest = TweenTest;

// An SDK's callback that tweens without going through the main-thread queue is caught.
TEST_F(TweenDeathTest, TweensAreMadeAndKilledOnTheMainThreadOnly) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    // This style starts the test program afresh for the dying child instead of only forking, which
    // is unreliable once a process has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Joins at once, so the call runs off the main thread yet has finished before the statement
    // returns.
    auto elsewhere = [](auto fn) { std::thread(fn).join(); };
    EXPECT_DEATH(elsewhere([&] { tween::move(target, Vec3(1, 0, 0), 1); }),
                 "TweenSystem::create runs on the main thread only");
    EXPECT_DEATH(elsewhere([&] { tween::killTweensOf(target); }),
                 "TweenSystem::killTweensOf runs on the main thread only");
#endif
}

TEST(Ease, EndpointsAndTheNamedCurves) {
    // Casts every number up to InOutBounce, so the enum must stay without gaps; a curve placed
    // after InOutBounce would go untested.
    for (int e = 0; e <= int(Ease::InOutBounce); ++e) {
        EXPECT_EQ(evaluateEase(Ease(e), 0), 0.0f) << easeName(Ease(e));
        EXPECT_NEAR(evaluateEase(Ease(e), 1), 1.0f, 1e-6f) << easeName(Ease(e));
    }
    EXPECT_FLOAT_EQ(evaluateEase(Ease::Linear, 0.3f), 0.3f);
    // InQuad is t * t, so 0.5 gives 0.25. OutQuad mirrors it: 1 - 0.5 * 0.5 = 0.75. InOutQuad
    // squeezes InQuad into the first half: 2 * 0.25 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.0f) << "Back overshoots";
}

} // namespace
