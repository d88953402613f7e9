/*
 * Drives Animator components through engine frames and checks the state machine, the poses written
 * to the transforms and the warnings logged. Most tests share a small door rig: they set
 * parameters, let frames pass and then read the state or the transforms. The controller's parser
 * is tested apart from that, without an engine, on faulty JSON. The last test takes its animator
 * from a scene file instead of building it in code.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace eng;

// Builds Door with Leaf below it and Handle below Leaf. Clip curves find their targets by path, so
// these names and this nesting have to fit anim/door.json. The base SetUp goes first because it
// provides the engine used here, and the controller is set only after the component was added, so
// the animator has to cope with one that comes late.
class AnimatorTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/anim/data"; }
    void SetUp() override {
        EngineTest::SetUp();
        root = engine->world().createObject("Door");
        leaf = engine->world().createObject("Leaf", root->transform())->transform();
        handle = engine->world().createObject("Handle", leaf)->transform();
        animator = root->addComponent<Animator>();
        animator->controller = Assets::load<AnimatorController>("anim/door.json");
    }
    GameObject* root = nullptr;
    Transform* leaf = nullptr;
    Transform* handle = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerMovesTheStateMachineOnceAndIsUsedUp) {
    frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setTrigger("Knock");
    frame();
    EXPECT_EQ(animator->currentStateName(), "Knocked");
    frame(); // Knocked -> KnockedTwice also waits for Knock: the trigger was used up getting here
    EXPECT_EQ(animator->currentStateName(), "Knocked");
    // Set and taken back before a frame has read it, the trigger must leave no trace; the one set
    // after it does move the state on.
    animator->setTrigger("Knock");
    animator->resetTrigger("Knock");
    frame();
    EXPECT_EQ(animator->currentStateName(), "Knocked");
    animator->setTrigger("Knock");
    frame();
    EXPECT_EQ(animator->currentStateName(), "KnockedTwice");
}

// A pooled customer that died is hidden, then brought back: it stands in the default state again.
TEST_F(AnimatorTest, HidingTheObjectResetsTheStateMachine) {
    animator->setBool("Open", true);
    frame();
    EXPECT_EQ(animator->currentStateName(), "Opened");
    root->setActive(false);
    run(0.5f);
    root->setActive(true);
    // No frame runs between showing the object and this check, so the reset has to come from the
    // hiding or showing itself and not from the next update.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("Open")) << "parameters back to their defaults";
}

TEST_F(AnimatorTest, ExitTimeLeavesAStateWhenItsClipHasPlayed) {
    animator->setTrigger("Knock");
    frame();
    run(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Knocked");
    // The clip scales Leaf from 1 to 2 in 0.5 s, so 0.3 s in it stands near 1.6. The tolerance of
    // 0.05 equals 0.025 s of clip time, which leaves room for the frame steps.
    EXPECT_NEAR(leaf->localScale().x, 1 + 0.3f / 0.5f, 0.05f);
    // This brings the total to about 0.55 s, just past the clip's 0.5 s, so the exit has happened.
    run(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Rest");
    EXPECT_NEAR(leaf->localScale().x, 2, 1e-4f) << "the last pose stays";
}

TEST_F(AnimatorTest, FloatConditionsCrossFadeAndClipsMoveChildrenByKeyframes) {
    animator->setFloat("Speed", 1);
    // The fade begins in the frame that reads the new value and has to be over within the next
    // 0.25 s.
    frame();
    EXPECT_TRUE(animator->isInTransition());
    run(0.25f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // Walk began with the fade; its clip time is where the keys are read.
    float t = animator->stateTime();
    // The expected poses are worked out from the state's own time, so rounding to whole frames
    // does no harm. Leaf rises to 1 at 0.5 s and is back at 0 at 1 s: both 0.25 s and 0.75 s give
    // 0.5. Handle turns 90 degrees a second and the root moves 2 units a second.
    EXPECT_NEAR(leaf->localPosition().y, t <= 0.5f ? t / 0.5f : 2 - t / 0.5f, 0.02f);
    EXPECT_NEAR(handle->localEulerAngles().y, 90 * t, 0.5f);
    EXPECT_NEAR(root->transform()->localPosition().z, 2 * t, 0.02f) << "root motion is on by default";

    animator->setFloat("Speed", 0);
    frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, RootMotionOffLeavesTheObjectWhereItIs) {
    animator->applyRootMotion = false;
    // Away from the origin, so root motion written as an absolute position would show up as well
    // as motion added to it.
    root->transform()->setPosition({5, 0, 0});
    animator->setFloat("Speed", 1);
    run(0.5f);
    EXPECT_TRUE(math::approx(root->transform()->position(), {5, 0, 0}));
    // The curve peaks at 1 near this time; the low bound only asks for clear movement and leaves
    // room for the fade.
    EXPECT_GT(leaf->localPosition().y, 0.3f) << "children still move";
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
    frame();
    for (int i = 0; i < 3; ++i)
        animator->setFloat("Sped", 1); // every frame, as callers do
    animator->setTrigger("Speed");     // a float, not a trigger
    // A valid call after the faulty ones: the animator must still take it and, in the next frame,
    // move to Opened in spite of the play call for an unknown state.
    animator->setBool("Open", true);
    EXPECT_TRUE(animator->getBool("Open"));
    EXPECT_EQ(animator->getFloat("Nothing"), 0.0f);
    animator->play("Nowhere");
    frame();
    EXPECT_EQ(Log::countContaining("no parameter 'Sped'"), 1);
    EXPECT_TRUE(Log::contains("'Speed' is of another type"));
    EXPECT_TRUE(Log::contains("no state 'Nowhere'"));
    EXPECT_EQ(animator->currentStateName(), "Opened");

    // An animator with no controller at all must survive a trigger and a frame; its state name is
    // then empty.
    auto* bare = engine->world().createObject("Bare")->addComponent<Animator>();
    bare->setTrigger("Death");
    frame();
    EXPECT_TRUE(Log::contains("no controller"));
    EXPECT_EQ(bare->currentStateName(), "");
}

TEST(AnimatorController, BadFilesAreClearLoadErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text is well-formed JSON with a fault in its contents. A syntax error would throw
    // nlohmann's own exception, which the handler for LoadError below does not catch.
    const Case cases[] = {
        {R"({"states": []})", "non-empty list"},
        {R"({"states": [{"name": "A", "clip": "missing"}]})", "no clip named 'missing'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "no state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "X"}]}]})",
         "no parameter 'X'"},
        {R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "S", "op": "true"}]}]})",
         "compare it with"},
        {R"({"parameters": [{"name": "S", "type": "vector"}], "states": [{"name": "A"}]})",
         "unknown type 'vector'"},
        {R"({"states": [{"name": "A", "clip": "c"}], "clips": {"c": {"curves": [{"path": "x", "property": "colour",
             "keys": [[0, [0, 0, 0]]]}]}}})",
         "position, rotation or scale"},
        {R"({"states": [{"name": "A", "clip": "c"}], "clips": {"c": {"curves": [{"path": "x", "property": "scale",
             "keys": [[1, [0, 0, 0]], [0, [1, 1, 1]]]}]}}})",
         "must not go backwards"},
    };
    for (const Case& c : cases) {
        try {
            // The second argument names the source of the JSON, and the error has to repeat it so
            // that the reader can find the file.
            AnimatorController::parse(nlohmann::json::parse(c.json), "controller 'bad.json'");
            // Not fatal, so the remaining cases still run when one is accepted.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
}

} // namespace

namespace {

// The game's customer controller on the rig it describes: the parameters other parts set exist,
// and each trigger visibly poses the body.
} // namespace

namespace {

// Uses the same data folder as the door tests but builds no objects, since the scene file brings
// them.
class AnimatorSceneTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/anim/data"; }
};

TEST_F(AnimatorSceneTest, AnimatorFromASceneFileTakesTriggersByMethodName) {
    // Fatal, as the lines below use what the scene made; the last log line is printed to tell why
    // the load failed.
    ASSERT_TRUE(engine->scenes().loadNow("customer")) << eng::Log::capture().back().text;
    auto* animator = engine->world().find("customer")->getComponent<eng::Animator>();
    ASSERT_TRUE(animator->controller);
    // Root motion is on by default, so false here shows that the field was read from the scene
    // file.
    EXPECT_FALSE(animator->applyRootMotion);
    // The method is looked up by its text, which has a capital S unlike the C++ method, and must
    // act as a direct call would.
    animator->callMethod("SetTrigger", std::string("Knock"));
    frame();
    EXPECT_EQ(animator->currentStateName(), "Knocked");
}

} // namespace
