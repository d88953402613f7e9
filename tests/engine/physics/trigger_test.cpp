/*
 * Records trigger callbacks as lines of text and compares them, order included, with what a short
 * series of physics steps should raise. `TriggerLog` components on the zone and the mover append
 * to one global list, so a single comparison shows who was told, of what, and in which order.
 * Tests place the mover through its transform, call `step`, and clear the list where earlier
 * contacts would get in the way.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/registration.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

// Shared by every `TriggerLog`, and it outlives a single test, so SetUp empties it.
std::vector<std::string> g_log;

class TriggerLog : public eng::Component {
public:
    SN_COMPONENT(TriggerLog)
    void onTriggerEnter(eng::Collider& other) override { add("enter", other); }
    void onTriggerStay(eng::Collider& other) override { add("stay", other); }
    void onTriggerExit(eng::Collider& other) override { add("exit", other); }

private:
    // The listener comes first and the other object last: "zone enter mover" is the zone hearing
    // about the mover.
    void add(const char* what, eng::Collider& other) {
        g_log.push_back(gameObject()->name + " " + what + " " + other.gameObject()->name);
    }
};
SN_REGISTER_COMPONENT(TriggerLog, eng::Component) {}

class TriggerTest : public test::PhysicsTest {
protected:
    // The base SetUp must come first, as the engine is used right after it. The mover starts at z
    // = -5, well outside the zone, which reaches from -1 to 1 on each axis.
    void SetUp() override {
        PhysicsTest::SetUp();
        g_log.clear();
        // Has to match the delta in `step`, or a call would no longer be one physics step and the
        // expected counts of "stay" lines would change.
        engine->time().setFixedDeltaTime(0.02f);
        zone = box("zone", {0, 0, 0}, {2, 2, 2}, "Default", true);
        zone->gameObject()->addComponent<TriggerLog>();
        // A kinematic body, moved by its transform, like a carried object.
        mover = object("mover", {0, 0, -5});
        mover->addComponent<eng::SphereCollider>()->setRadius(0.25f);
        mover->addComponent<eng::Rigidbody>()->setKinematic(true);
        mover->addComponent<TriggerLog>();
    }
    void step() { engine->step(0.02f); } // exactly one physics step
    eng::BoxCollider* zone = nullptr;
    eng::GameObject* mover = nullptr;
};

TEST_F(TriggerTest, EnterStayExitReachBothObjectsInOrder) {
    step();
    EXPECT_TRUE(g_log.empty());
    mover->transform()->setPosition({0, 0, 0});
    step();
    // The first step inside gives "enter" and the second "stay"; after the move away, one gives
    // "exit" and the next adds nothing.
    step();
    mover->transform()->setPosition({0, 0, 5});
    step();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone enter mover", "mover enter zone", "zone stay mover",
                                               "mover stay zone", "zone exit mover", "mover exit zone"}));
}

TEST_F(TriggerTest, DisablingOrDestroyingAColliderInsideRaisesExitAtOnce) {
    mover->transform()->setPosition({0, 0, 0});
    step();
    g_log.clear();
    mover->getComponent<eng::SphereCollider>()->setEnabled(false);
    // Checked before any step: the exit comes from `setEnabled` itself, and the step that follows
    // must not raise it again.
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone exit mover", "mover exit zone"}));
    g_log.clear();
    step();
    EXPECT_TRUE(g_log.empty());

    mover->getComponent<eng::SphereCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
    g_log.clear();
    engine->world().destroy(mover);
    step(); // destruction happens at the end of the frame, after this step's contacts
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone stay mover", "mover stay zone", "zone exit mover",
                                               "mover exit zone"}));
}

TEST_F(TriggerTest, OnlyCollidersMovedByPhysicsSetOffTriggers) {
    // A static collider inside the zone is ignored; a character controller counts.
    box("crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* player = object("player", {0.5f, 0, 0});
    player->tag = "GameController";
    player->addComponent<eng::CharacterController>();
    step();
    // The player is inside, at x = 0.5, but carries no `TriggerLog`, so there is just the zone's
    // line. A counted crate would add "zone enter crate".
    ASSERT_EQ(g_log, (std::vector<std::string>{"zone enter player"}));
    EXPECT_TRUE(player->compareTag("GameController"));
    EXPECT_FALSE(player->compareTag("gamecontroller"));
}

TEST_F(TriggerTest, AMovingTriggerMeetsStillCollidersAndStillTriggers) {
    // The mover is itself a trigger now: a still wall and the still zone both count, the zone (the
    // older trigger) hearing first.
    mover->getComponent<eng::SphereCollider>()->isTrigger = true;
    // Switched off and on while still at z = -5 and without a step between, so no contact is
    // logged by this.
    mover->getComponent<eng::SphereCollider>()->setEnabled(false);
    mover->getComponent<eng::SphereCollider>()->setEnabled(true);
    box("wall", {0, 0, 4}, {2, 2, 0.5f})->gameObject()->addComponent<TriggerLog>();
    mover->transform()->setPosition({0, 0, 0});
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
    g_log.clear();
    // The wall spans z = 3.75 to 4.25 and the zone ends at z = 1, so one step both leaves the zone
    // and meets the wall, exits first.
    mover->transform()->setPosition({0, 0, 4});
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone exit mover", "mover exit zone", "mover enter wall",
                                               "wall enter mover"}));
}

TEST_F(TriggerTest, ChangingLayerKeepsTheContact) {
    mover->transform()->setPosition({0, 0, 0});
    step();
    g_log.clear();
    mover->setLayer(eng::Layers::nameToLayer("Interactable"));
    step();
    // Had the layer change taken the collider out of the contact, an exit and a new enter would
    // show here instead of the stay.
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone stay mover", "mover stay zone"}));
}

TEST_F(TriggerTest, DisablingTheTriggerItselfEndsItsContacts) {
    mover->transform()->setPosition({0, 0, 0});
    step();
    g_log.clear();
    zone->setEnabled(false);
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"zone exit mover", "mover exit zone"}));
}

} // namespace
