#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/ui/text.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/AiInteract.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/UIManager.h"
#include "tests/support/game_fixture.h"

namespace {

using AIType = ShopAI::AIType;
using State = ShopAI::State;
using eng::Vec3;

const std::vector<AIType> kAllTypes{AIType::Normal,  AIType::Horror,  AIType::Normal1, AIType::Horror1,
                                    AIType::Normal2, AIType::Horror2, AIType::Normal3};

// A street of flat ground with the manager's five points, a HUD with its task panel and coin alert,
// and customer templates made in code (kept hidden, as templates are).
class CustomerTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        eng::GameObject* floor = make("Floor");
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->addComponent<eng::BoxCollider>()->setSize({40, 1, 40});
        ASSERT_TRUE(eng::system<eng::NavSystem>()->bake());

        pool = point("Pool Point", {-15, 0, 15});
        start = point("Start Point", {-6, 0, 0});
        counter = point("Counter Point", {0, 0, 4}, 180);
        decline = point("Decline Point", {6, 0, 0});
        exit = point("Exit Point", {6, 0, -4});

        eng::GameObject* hudObject = make("HUD");
        hudObject->setActive(false);
        taskPanel = make("Task Panel", hudObject);
        taskPanel->setActive(false);
        alert = make("Coin Alert", hudObject)->addComponent<eng::ui::Text>();
        hud = hudObject->addComponent<UIManager>();
        hud->taskObjectivePanel = taskPanel;
        hud->alertText = alert;
        hudObject->setActive(true);
        eng::prefs().setInt("Cash_Key", 0);
    }

    eng::Transform* point(const std::string& name, Vec3 at, float yaw = 0) {
        eng::GameObject* o = make(name);
        o->transform()->setPosition(at);
        o->transform()->setRotation(eng::math::fromEuler(Vec3{0, yaw, 0}));
        return o->transform();
    }

    ShopAI* customerTemplate(AIType type) {
        eng::GameObject* o = make(std::string("Customer ") + ShopAI::TypeName(type));
        o->setActive(false);
        auto* agent = o->addComponent<eng::NavMeshAgent>();
        agent->radius = 0.35f;
        agent->setSpeed(4);
        agent->setAcceleration(20);
        o->addComponent<eng::CapsuleCollider>()->setEnabled(false);
        o->addComponent<AiInteract>()->setEnabled(false);
        auto* ai = o->addComponent<ShopAI>();
        ai->aiType = type;
        ai->aiCollider = o->getComponent<eng::CapsuleCollider>();
        ai->aiInteraction = o->getComponent<AiInteract>();
        eng::GameObject* cash = make("Cash", o);
        cash->setActive(false);
        ai->cashObject = cash;
        return ai;
    }

    // The manager with one template per listed type; the first spawn runs on the next frame.
    AIShopManager* startManager(const std::vector<AIType>& types, int poolSize = 1, bool withPoints = true) {
        eng::GameObject* o = make("AI Shop Manager");
        o->setActive(false);
        manager = o->addComponent<AIShopManager>();
        for (AIType t : types)
            manager->aiPools.push_back({customerTemplate(t), poolSize});
        manager->poolPoint = pool;
        if (withPoints) {
            manager->startPoint = start;
            manager->shopPoint = counter;
            manager->declinePoint = decline;
            manager->exitPoint = exit;
        }
        o->setActive(true);
        return manager;
    }

    ShopAI* current() const { return manager->CurrentAI; }
    int coins() const { return eng::prefs().getInt("Cash_Key", 0); }

    // Frames until the condition holds; false when it does not within the limit.
    template <class F> bool runUntil(F condition, float limit = 20) {
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (condition()) return true;
            frame();
        }
        return condition();
    }
    bool walkToCounter() {
        return runUntil([&] { return current() && current()->state == State::WaitingForTalk; });
    }
    // The talk and the payment, done as the counter does them, up to the wait for the shawarma.
    void payAtCounter() { current()->state = State::WaitingShawarma; }

    eng::Transform *pool = nullptr, *start = nullptr, *counter = nullptr, *decline = nullptr, *exit = nullptr;
    eng::GameObject* taskPanel = nullptr;
    eng::ui::Text* alert = nullptr;
    UIManager* hud = nullptr;
    AIShopManager* manager = nullptr;
};

TEST_F(CustomerTest, PoolsAreMadeOnceAndTheTypesComeInPatternOrderForEver) {
    startManager(kAllTypes, 2);
    ASSERT_EQ(manager->runtimePools.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_EQ(manager->runtimePools[i].size(), 2u);
        for (auto& ai : manager->runtimePools[i]) {
            EXPECT_EQ(ai->poolId, static_cast<int>(i));
            EXPECT_FALSE(ai->gameObject()->activeSelf());
            EXPECT_EQ(ai->state, State::IdleInPool);
        }
    }
    frame();
    std::vector<ShopAI*> seen;
    std::vector<AIType> types;
    for (int n = 0; n < 15; ++n) {
        ASSERT_TRUE(current()) << n;
        types.push_back(current()->aiType);
        seen.push_back(current());
        manager->ReturnToPool(current());
        EXPECT_FALSE(current());
        manager->SpawnNextCustomerIdle();
    }
    for (int n = 0; n < 15; ++n)
        EXPECT_EQ(types[static_cast<std::size_t>(n)], kAllTypes[n % 7]) << n;
    // The second copy of a type comes before the first is used again: the queue is FIFO.
    EXPECT_NE(seen[0], seen[7]);
    EXPECT_EQ(seen[0], seen[14]);
    std::size_t idle = 0;
    for (auto& q : manager->runtimePools)
        idle += q.size();
    EXPECT_EQ(idle, 13u); // 14 made, one in play
}

TEST_F(CustomerTest, AMissingTypeIsReplacedByTheFirstIdleCustomerAndThePatternMovesOn) {
    // No Normal template: the first spawn wants Normal and gets the first queue's front.
    startManager({AIType::Horror1, AIType::Normal2});
    frame();
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->aiType, AIType::Horror1);
    EXPECT_EQ(manager->patternIndex, 1);
    // Busy pools: with every customer out, a spawn attempt ends silently but the pattern advances.
    ShopAI* first = current();
    manager->CurrentAI = nullptr;
    manager->SpawnNextCustomerIdle(); // Horror: none idle, any -> Normal2
    EXPECT_EQ(current()->aiType, AIType::Normal2);
    manager->CurrentAI = nullptr;
    manager->SpawnNextCustomerIdle();
    EXPECT_FALSE(current());
    EXPECT_EQ(manager->patternIndex, 3);
    manager->ReturnToPool(first);
    EXPECT_EQ(manager->runtimePools[0].size(), 1u);
}

TEST_F(CustomerTest, TheSodaChanceDecidesEverySpawnAtItsEnds) {
    for (float chance : {0.0f, 1.0f}) {
        startManager({AIType::Normal});
        manager->sodaChance = chance;
        manager->CurrentAI = nullptr;
        for (int n = 0; n < 20; ++n) {
            manager->SpawnNextCustomerIdle();
            ASSERT_TRUE(current());
            EXPECT_EQ(current()->needsSoda, chance == 1.0f);
            EXPECT_TRUE(eng::Log::contains(chance == 1.0f ? "✅ AI Spawned: Normal | Soda Required: True"
                                                          : "✅ AI Spawned: Normal | Soda Required: False"));
            manager->ReturnToPool(current());
        }
        engine->world().destroy(manager->gameObject());
        frame();
    }
}

TEST_F(CustomerTest, ACustomerWalksToTheCounterAndWaitsFacingIt) {
    startManager({AIType::Normal});
    frame();
    ShopAI* ai = current();
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->state, State::GoingToShop);
    EXPECT_FLOAT_EQ(ai->GetHealth(), 100);
    EXPECT_FALSE(taskPanel->activeSelf());

    ASSERT_TRUE(walkToCounter());
    Vec3 p = ai->transform()->position();
    EXPECT_NEAR(p.x, 0, 0.2f);
    EXPECT_NEAR(p.z, 4, 0.2f);
    EXPECT_NEAR(eng::math::heading(ai->transform()->forward()), 180, 0.5f);
    EXPECT_TRUE(ai->aiInteraction->enabled());
    EXPECT_TRUE(ai->aiCollider->enabled());
    EXPECT_TRUE(taskPanel->activeSelf());
    run(1);
    EXPECT_EQ(ai->state, State::WaitingForTalk); // arrives once and stays
}

TEST_F(CustomerTest, WithTheShopClosedTheCustomerWaitsAtTheStartUntilSentInOnce) {
    startManager({AIType::Normal});
    manager->IsShopOpen = false;
    run(1);
    ShopAI* ai = current();
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->state, State::SpawnedIdle);
    EXPECT_NEAR(ai->transform()->position().x, -6, 0.05f);

    manager->OpenShop();
    run(0.5f);
    EXPECT_EQ(ai->state, State::SpawnedIdle); // opening alone does not send it
    ai->StartMovingToShop(counter);
    ai->StartMovingToShop(decline); // already walking: ignored
    EXPECT_EQ(ai->state, State::GoingToShop);
    ASSERT_TRUE(walkToCounter());
    EXPECT_NEAR(ai->transform()->position().z, 4, 0.2f);
}

TEST_F(CustomerTest, AServedNormalCustomerPaysLeavesAndTheNextComesAfterTheDelay) {
    startManager({AIType::Normal, AIType::Horror});
    manager->sodaChance = 0;
    frame();
    ASSERT_TRUE(walkToCounter());
    ShopAI* ai = current();
    ai->ServeShawarma(); // not yet paid for: ignored
    EXPECT_EQ(coins(), 0);

    payAtCounter();
    manager->ServeCurrentCustomer();
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(alert->text, "+150");
    EXPECT_EQ(ai->state, State::GoingToExit);
    EXPECT_FALSE(ai->aiInteraction->enabled());
    EXPECT_EQ(current(), ai); // stays current on its way out

    ASSERT_TRUE(runUntil([&] { return ai->state == State::IdleInPool; }));
    EXPECT_FALSE(current());
    EXPECT_FALSE(ai->gameObject()->activeSelf());
    run(1.4f);
    EXPECT_FALSE(current());
    run(0.2f);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->aiType, AIType::Horror);
}

TEST_F(CustomerTest, ACustomerWantingASodaWaitsForItAndPaysForItToo) {
    startManager({AIType::Normal});
    manager->sodaChance = 1;
    frame();
    ASSERT_TRUE(walkToCounter());
    ShopAI* ai = current();
    manager->ServeCurrentCustomerSoda(); // not yet
    payAtCounter();
    manager->ServeCurrentCustomerSoda(); // still not: the shawarma comes first
    EXPECT_EQ(coins(), 0);

    manager->ServeCurrentCustomer();
    EXPECT_EQ(ai->state, State::WaitingForSoda);
    EXPECT_EQ(coins(), 150);
    manager->ServeCurrentCustomer(); // a second shawarma is not paid for
    EXPECT_EQ(coins(), 150);

    manager->ServeCurrentCustomerSoda();
    EXPECT_EQ(ai->state, State::GoingToExit);
    EXPECT_EQ(coins(), 225);
    EXPECT_EQ(alert->text, "+75");
    EXPECT_TRUE(eng::Log::contains("✅ Soda served to Normal!"));
}

TEST_F(CustomerTest, ServingAHorrorCustomerCostsCoinsAndTheNextComesWhileItStillWalksAway) {
    startManager({AIType::Horror, AIType::Horror, AIType::Normal1});
    manager->availableAI = {AIType::Horror, AIType::Normal1};
    manager->remainingAI = manager->availableAI;
    frame();
    ASSERT_TRUE(walkToCounter());
    ShopAI* horror = current();
    payAtCounter();
    manager->ServeCurrentCustomer();
    EXPECT_EQ(coins(), -150);
    EXPECT_EQ(alert->text, "-150");
    EXPECT_EQ(horror->state, State::GoingToDecline);
    EXPECT_FALSE(current());
    EXPECT_FALSE(horror->aiInteraction->enabled());
    EXPECT_TRUE(eng::Log::contains("Served HORROR by mistake => cash penalty!"));

    run(1.6f);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->aiType, AIType::Normal1);
    EXPECT_EQ(horror->state, State::GoingToDecline); // still on its way
    ASSERT_TRUE(runUntil([&] { return horror->state == State::IdleInPool; }));
    EXPECT_EQ(current()->aiType, AIType::Normal1); // the late return spawns no second customer
}

TEST_F(CustomerTest, RefusingAWaitingCustomerOfAnyKindPaysClearsTheCounterAndTheNextComesAfterItLeaves) {
    auto* counter = add<ShawarmaManager>("Counter");
    counter->lavashObject = make("Lavash")->addComponent<eng::BoxCollider>();
    counter->rawShawarma = make("Raw Shawarma");
    for (AIType type : {AIType::Normal, AIType::Horror}) {
        startManager({type});
        frame();
        counter->currentStep = ShawarmaStep::PlaceMeat;
        ASSERT_TRUE(walkToCounter());
        EXPECT_EQ(counter->currentStep, ShawarmaStep::PickLavash); // a new order starts at the lavash
        counter->currentStep = ShawarmaStep::PickSalad;
        counter->lavashObject->setEnabled(true);
        counter->rawShawarma->setActive(true);
        ShopAI* ai = current();
        const int before = coins();
        manager->AccessToOtherClass();
        EXPECT_EQ(coins(), before + 150);
        EXPECT_EQ(alert->text, "+150");
        EXPECT_FALSE(current());
        EXPECT_EQ(ai->state, State::GoingToDecline);
        EXPECT_FALSE(taskPanel->activeSelf());
        EXPECT_FALSE(counter->lavashObject->enabled());
        EXPECT_FALSE(counter->rawShawarma->activeSelf());
        EXPECT_EQ(counter->currentStep, ShawarmaStep::PickSalad); // the step is left as it was
        run(1.6f);
        EXPECT_FALSE(current()); // nothing is scheduled until it is back in its pool
        ASSERT_TRUE(runUntil([&] { return ai->state == State::IdleInPool; }));
        run(1.4f);
        EXPECT_FALSE(current());
        run(0.2f);
        ASSERT_TRUE(current());
        manager->ReturnToPool(current()); // off the street before the next case
        engine->world().destroy(manager->gameObject());
        frame();
    }
}

TEST_F(CustomerTest, ClosingTheShopTurnsAwayOnlyCustomersThatHaveNotStartedPaying) {
    const std::vector<std::pair<State, bool>> cases{{State::GoingToShop, true},
                                                    {State::WaitingForTalk, true},
                                                    {State::WaitingShawarma, true},
                                                    {State::GiveMoney, false},
                                                    {State::WaitingForSoda, false}};
    startManager({AIType::Normal});
    frame();
    for (auto [state, turnsAway] : cases) {
        current()->state = state;
        manager->CloseShop();
        EXPECT_EQ(current()->state == State::GoingToDecline, turnsAway) << int(state);
        EXPECT_EQ(coins(), 0);
        manager->OpenShop();
    }
}

TEST_F(CustomerTest, AShotCustomerDiesOnceStaysCurrentAndReturnsTwoSecondsLater) {
    startManager({AIType::Normal});
    frame();
    ShopAI* ai = current();
    run(0.5f); // shot while walking in
    ai->TakeDamage(100);
    EXPECT_FLOAT_EQ(ai->GetHealth(), 0);
    EXPECT_TRUE(eng::Log::contains("💥 Customer Normal took 100 damage! Health: 0/100"));
    EXPECT_TRUE(eng::Log::contains("☠️ Customer Normal died!"));
    ai->TakeDamage(100);
    EXPECT_FLOAT_EQ(ai->GetHealth(), 0);
    EXPECT_FALSE(ai->aiCollider->enabled());

    run(0.5f);
    EXPECT_EQ(current(), ai);
    EXPECT_EQ(ai->state, State::GoingToShop); // its state is kept while it dies
    const Vec3 fell = ai->transform()->position();
    manager->CloseShop(); // turned away while dying: the body stays where it fell
    run(1.4f);
    EXPECT_NEAR(glm::distance(ai->transform()->position(), fell), 0, 0.05f);
    EXPECT_EQ(current(), ai);
    run(0.2f);
    EXPECT_EQ(ai->state, State::IdleInPool);
    EXPECT_FALSE(current());
    EXPECT_EQ(manager->runtimePools[0].size(), 1u);
    run(1.5f);
    ASSERT_EQ(current(), ai);
    EXPECT_FLOAT_EQ(ai->GetHealth(), 100); // full again at the next spawn
}

// Refused while it dies, with no decline point to walk to, the body goes straight back to its pool
// and comes out again as the next customer before its 2 s of dying are over.
TEST_F(CustomerTest, ACustomerBackOnTheStreetIsNotPulledAwayByTheReturnOfAnEarlierDeath) {
    startManager({AIType::Horror});
    manager->declinePoint = nullptr;
    frame();
    ShopAI* ai = current();
    ASSERT_TRUE(walkToCounter());
    ai->TakeDamage(100);
    manager->AccessToOtherClass();
    ASSERT_EQ(ai->state, State::IdleInPool);
    run(1.6f);
    ASSERT_EQ(current(), ai) << "spawned again";
    run(1.0f); // past the 2 s since its death
    EXPECT_EQ(current(), ai);
    EXPECT_EQ(ai->state, State::GoingToShop);
    EXPECT_TRUE(ai->gameObject()->activeSelf());
}

TEST_F(CustomerTest, MissingPointsAreReportedOrCutTheWalkShort) {
    startManager({AIType::Normal}, 1, false);
    manager->sodaChance = 0;
    frame();
    EXPECT_FALSE(current());
    EXPECT_TRUE(eng::Log::contains("AIShopManager: startPoint missing!"));

    // Without a decline point a refused customer is back in its pool at once, and only once.
    manager->startPoint = start;
    manager->SpawnNextCustomerIdle();
    ShopAI* ai = current();
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->state, State::SpawnedIdle); // no counter point to walk to
    manager->SendCurrentToShop();
    EXPECT_TRUE(eng::Log::contains("AIShopManager: shopPoint missing!"));
    EXPECT_EQ(ai->state, State::IdleInPool);
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(manager->runtimePools[0].size(), 1u);

    // Without an exit a served customer goes straight back.
    run(1.6f);
    ASSERT_EQ(current(), ai);
    payAtCounter();
    manager->ServeCurrentCustomer();
    EXPECT_EQ(ai->state, State::IdleInPool);
    EXPECT_EQ(coins(), 300);
    EXPECT_FALSE(current());
}

} // namespace
