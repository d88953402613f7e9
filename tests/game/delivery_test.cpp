// The end of an order: handing the rolled shawarma over, the soda from the fridge, and the clean-up
// a second later.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GiveShawarma.h"
#include "game/Scripts/PickUpSoda.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "tests/support/game_fixture.h"

namespace {

using AIType = ShopAI::AIType;
using State = ShopAI::State;
// A step that stays at this value after a hand-over shows that the counter was not started again,
// while a restart puts it back to PickLavash.
const ShawarmaStep kRolled = static_cast<ShawarmaStep>(11);

// Builds by hand just what an order's end touches: HUD, guide, counter, game manager, customer
// manager, hand-over mat and two cans. Each test begins with no coins, the marker hidden and a
// rolled shawarma on the board.
class DeliveryTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        eng::prefs().setInt("Cash_Key", 0);
        // fridgeOffered() compares layers with this number, so a name that gives no layer has to
        // stop the test here; a fatal failure in SetUp keeps the test body from running.
        interactableLayer = eng::Layers::nameToLayer("Interactable");
        ASSERT_GE(interactableLayer, 0);

        eng::GameObject* canvas = make("HUD");
        hud = canvas->addComponent<UIManager>();
        hud->taskObjectivePanel = make("Task Panel", canvas);
        hud->root = make("Prompt Root", canvas);
        hud->promptText = make("Prompt", canvas)->addComponent<eng::ui::Text>();

        guide = add<TaskObjectiveManager>("Task Guide");

        counter = add<ShawarmaManager>("Counter");
        // Left active, unlike the raw one: the mat's collider is enabled only while this object is
        // active.
        counter->completeRollShawarma = make("Rolled Shawarma");
        counter->rawShawarma = hidden("Raw Shawarma");
        for (auto* onCard :
             {&counter->lavashObjectOnCard, &counter->sauceObjectOnCard, &counter->saladObjectOnCard,
              &counter->cheezeObjectOnCard, &counter->meatObjectOnCard})
            *onCard = make("On Board");

        game = add<GameManager>("Game Manager");
        // Starts hidden, so marker() turns true only once an order has shown it.
        game->dilverObject = hidden("Delivery");
        game->fridgeDoorCollider = make("Fridge Door");

        eng::GameObject* customers = make("AI Shop Manager");
        // The manager is added to an inactive object and switched on after both points are set, so
        // it never runs without them.
        customers->setActive(false);
        manager = customers->addComponent<AIShopManager>();
        manager->declinePoint = make("Decline Point")->transform();
        manager->exitPoint = make("Exit Point")->transform();
        customers->setActive(true);

        eng::GameObject* mat = make("Give Shawarma");
        handOverCollider = mat->addComponent<eng::BoxCollider>();
        handOver = mat->addComponent<GiveShawarma>();
        // Two cans, so that after one is taken there is still another to press while nobody waits
        // for a soda.
        for (const char* name : {"Soda 1", "Soda 2"}) {
            eng::GameObject* can = make(name);
            can->addComponent<eng::BoxCollider>();
            sodas.push_back(can->addComponent<PickUpSoda>());
        }
        // The first frame comes before the step is set, so nothing the components do on starting
        // can overwrite it.
        frame();
        counter->currentStep = kRolled;
    }

    eng::GameObject* hidden(const std::string& name) {
        eng::GameObject* o = make(name);
        o->setActive(false);
        return o;
    }

    // A customer at the counter who has paid and waits for its shawarma.
    ShopAI* waitingCustomer(AIType type, bool needsSoda) {
        // The state and CurrentAI are written after Init, so the customer skips the walk, the talk
        // and the payment, and whatever state Init leaves is replaced.
        eng::GameObject* o = make(std::string("Customer ") + ShopAI::TypeName(type));
        ShopAI* ai = o->addComponent<ShopAI>();
        ai->aiType = type;
        ai->needsSoda = needsSoda;
        ai->Init(manager, 0);
        ai->state = State::WaitingShawarma;
        // The cans find their customer through this field; while it is null, pressing one does
        // nothing.
        manager->CurrentAI = ai;
        return ai;
    }

    // The door is offered by its layer and not by being active, so an object that is plainly there
    // can still count as not offered.
    bool fridgeOffered() const { return game->fridgeDoorCollider->layer() == interactableLayer; }
    bool marker() const { return game->dilverObject->activeSelf(); }
    int coins() const { return eng::prefs().getInt("Cash_Key", 0); }

    int interactableLayer = -1;
    UIManager* hud = nullptr;
    TaskObjectiveManager* guide = nullptr;
    ShawarmaManager* counter = nullptr;
    GameManager* game = nullptr;
    AIShopManager* manager = nullptr;
    eng::BoxCollider* handOverCollider = nullptr;
    GiveShawarma* handOver = nullptr;
    std::vector<PickUpSoda*> sodas;
};

// Five orders run one after another in the same scene, so each pass first puts back what an
// earlier one changed: coins, step, board, door layer, exit point and task panel.
TEST_F(DeliveryTest, TheHandOverClearsTheBoardAndEndsByWhatTheCustomerDoesNext) {
    struct Case {
        const char* name;
        AIType type;
        bool needsSoda;
        bool exitPoint;
        int paid;
        bool fridge;  // the fridge door is offered
        bool cleanUp; // the clean-up follows a second later
        bool marked;  // the delivery marker shows until the order ends
    };
    // The ordinary customer pays 150 in every row, but what follows differs. Without a soda the
    // marker shows and the clean-up hides it; with one the fridge opens and the marker stays,
    // since the order is not over; with no exit point there is neither marker nor clean-up.
    const std::vector<Case> cases = {
        {"normal, no soda", AIType::Normal2, false, true, 150, false, true, true},
        {"normal, with soda", AIType::Normal, true, true, 150, true, false, true},
        // Refused or already gone: the order ended with the serve, nothing is left to mark.
        {"horror", AIType::Horror1, false, true, -150, false, false, false},
        {"horror that wanted a soda", AIType::Horror, true, true, -150, false, false, false},
        {"normal, no soda, no exit", AIType::Normal3, false, false, 150, false, false, false},
    };
    // Asking for a prompt writes it into the one HUD text, so each is checked before the next
    // replaces it.
    handOver->GetInteractionPrompt();
    EXPECT_EQ(hud->promptText->text, "Give it to customer");
    sodas[0]->GetInteractionPrompt();
    EXPECT_EQ(hud->promptText->text, "Pick up Soda");

    // Kept aside because the last case sets the manager's own pointer to null.
    eng::Transform* exitPoint = manager->exitPoint;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rolled shawarma on the board, as the roll leaves it.
        eng::prefs().setInt("Cash_Key", 0);
        counter->currentStep = kRolled;
        counter->completeRollShawarma->setActive(true);
        counter->lavashObjectOnCard->setActive(true);
        counter->meatObjectOnCard->setActive(true);
        // Takes the door off the offered layer, so fridgeOffered() can be true only through this
        // pass's hand-over.
        game->fridgeDoorCollider->setLayer(0);
        manager->exitPoint = c.exitPoint ? exitPoint : nullptr;
        ShopAI* ai = waitingCustomer(c.type, c.needsSoda);
        hud->taskObjectivePanel->setActive(true);
        // The guide's index keeps growing from case to case, so the check is for one step more
        // than before and not for a fixed number.
        const int advances = guide->index;

        handOver->UseBtn();

        EXPECT_EQ(coins(), c.paid);
        EXPECT_EQ(guide->index, advances + 1);
        EXPECT_EQ(marker(), c.marked);
        EXPECT_FALSE(counter->completeRollShawarma->activeSelf());
        EXPECT_FALSE(counter->meatObjectOnCard->activeSelf());
        EXPECT_FALSE(counter->lavashObjectOnCard->activeSelf());
        EXPECT_EQ(fridgeOffered(), c.fridge);
        // A customer who still wants a soda has to stay the current one, or the can would find
        // nobody to serve.
        if (c.fridge) {
            EXPECT_EQ(manager->CurrentAI.get(), ai);
            EXPECT_EQ(ai->state, State::WaitingForSoda);
        }

        // 0.9 and then 0.2 seconds put one check on each side of the one-second mark, at 0.9 and
        // 1.1.
        run(0.9f);
        EXPECT_EQ(marker(), c.marked) << "not yet";
        run(0.2f);
        // Without a soda this is true && !true, so hidden; with a soda true && !false, so still
        // shown; in the other rows it was never shown.
        EXPECT_EQ(marker(), c.marked && !c.cleanUp);
        // Serving a horror customer starts the counter again at once.
        const bool restarted = c.cleanUp || ShopAI::IsHorror(c.type);
        // The ordinary customer without an exit is neither cleaned up after nor a horror one, so
        // there the step is still kRolled.
        EXPECT_EQ(counter->currentStep, restarted ? ShawarmaStep::PickLavash : kRolled);
        if (c.cleanUp) {
            EXPECT_FALSE(hud->taskObjectivePanel->activeSelf());
        }
        // By now 3.1 seconds have passed since the hand-over, long enough for a late change to
        // show.
        run(2);
        EXPECT_EQ(fridgeOffered(), c.fridge) << "nothing in the hand-over puts the door back";
        EXPECT_EQ(marker(), c.fridge) << "still marked while the soda is awaited";
        ai->gameObject()->setActive(false);
        // The soda case ends with the marker still out, and the horror case after it expects it
        // hidden, so the loop hides it itself.
        game->dilverObject->setActive(false);
    }
}

// The order is paid in two parts: 150 when the shawarma is handed over and 75 when the can is
// pressed, 225 in all.
TEST_F(DeliveryTest, TheSodaServesTheWaitingCustomerOnceAndCleansUpASecondLater) {
    ShopAI* ai = waitingCustomer(AIType::Normal1, true);
    handOver->UseBtn();
    ASSERT_EQ(ai->state, State::WaitingForSoda);
    // Past the second after which an order without a soda is cleaned up; the marker still showing
    // proves that this one waits.
    run(1.5f);
    ASSERT_TRUE(marker());
    // Shown by hand, so that finding it hidden later can only be the work of the clean-up.
    hud->taskObjectivePanel->setActive(true);

    const int advances = guide->index;
    // Emptied first, so the line looked for below must come from this press.
    eng::Log::clearCapture();
    sodas[0]->UseBtn();
    EXPECT_EQ(ai->state, State::GoingToExit);
    EXPECT_EQ(coins(), 150 + 75);
    EXPECT_FALSE(sodas[0]->gameObject()->activeSelf());
    EXPECT_TRUE(eng::Log::contains("Picked up: Soda 1"));
    EXPECT_EQ(guide->index, advances + 1);

    // The second soda, or the first again, finds no one waiting for a soda.
    sodas[1]->UseBtn();
    sodas[0]->UseBtn();
    // A can hides when it is taken, so one that is still active was turned down.
    EXPECT_TRUE(sodas[1]->gameObject()->activeSelf());
    EXPECT_EQ(guide->index, advances + 1);
    EXPECT_EQ(coins(), 225);

    // The clean-up runs on the hidden can.
    run(0.9f);
    EXPECT_TRUE(marker());
    run(0.2f);
    EXPECT_FALSE(marker());
    EXPECT_FALSE(hud->taskObjectivePanel->activeSelf());
    EXPECT_EQ(counter->currentStep, ShawarmaStep::PickLavash);
    EXPECT_TRUE(sodas[0]->gameObject()->activeSelf()) << "the fridge is restocked for the next order";
}

// However else an order ends while the marker is out, the marker goes with it.
TEST_F(DeliveryTest, TheDeliveryMarkerHidesWhenTheOrderItMarksIsRefusedOrItsCustomerKilled) {
    // Both endings take the customer so that they fit one signature; the first works through the
    // manager and leaves it unused.
    const std::vector<std::pair<const char*, std::function<void(ShopAI*)>>> endings = {
        {"the shutter refuses it", [&](ShopAI*) { manager->AccessToOtherClass(); }},
        {"the customer is killed", [&](ShopAI* ai) { ai->Die(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        ShopAI* ai = waitingCustomer(AIType::Normal1, true);
        handOver->UseBtn();
        ASSERT_EQ(ai->state, State::WaitingForSoda);
        // The marker has to be out before the ending, or finding it hidden afterwards would prove
        // nothing.
        ASSERT_TRUE(marker());
        end(ai);
        // No frame runs between the ending and this check, so the marker must go at once and not
        // with a delayed clean-up.
        EXPECT_FALSE(marker());
        manager->CurrentAI = nullptr;
        ai->gameObject()->setActive(false);
    }
}

// Each customer here has needsSoda set, so the wish alone is not enough: the can goes by the
// state, and only WaitingForSoda counts.
TEST_F(DeliveryTest, TheSodaDoesNothingUnlessACustomerWaitsForOne) {
    for (State state :
         {State::WaitingForTalk, State::GiveMoney, State::WaitingShawarma, State::GoingToExit}) {
        ShopAI* ai = waitingCustomer(AIType::Normal, true);
        ai->state = state;
        sodas[0]->UseBtn();
        EXPECT_EQ(ai->state, state);
        EXPECT_TRUE(sodas[0]->gameObject()->activeSelf());
        // The clean-up is a delayed call known by its method name; asking for it here shows at
        // once that none was started, without waiting a second.
        EXPECT_FALSE(sodas[0]->isInvoking("nextTask"));
    }
    manager->CurrentAI = nullptr;
    eng::Log::clearCapture();
    sodas[0]->UseBtn();
    EXPECT_TRUE(sodas[0]->gameObject()->activeSelf());
    // Still the starting value after five presses, four in the wrong state and one with no
    // customer.
    EXPECT_EQ(guide->index, -1);
    EXPECT_TRUE(eng::Log::capture().empty());
}

// The collider follows the rolled shawarma frame by frame, so each change needs a frame before it
// can be seen.
TEST_F(DeliveryTest, TheHandOverIsOfferedOnlyWhileTheRolledShawarmaLiesOnTheBoard) {
    frame();
    EXPECT_TRUE(handOverCollider->enabled());
    counter->completeRollShawarma->setActive(false);
    frame();
    EXPECT_FALSE(handOverCollider->enabled());
    counter->completeRollShawarma->setActive(true);
    frame();
    EXPECT_TRUE(handOverCollider->enabled());

    // Used all the same (a scripted call), it serves: the serve decides what it means.
    waitingCustomer(AIType::Normal, false);
    counter->completeRollShawarma->setActive(false);
    handOver->UseBtn();
    EXPECT_EQ(coins(), 150);
}

} // namespace
