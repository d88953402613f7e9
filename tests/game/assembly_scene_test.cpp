// One whole order on the shift scene: the counter's objects as the scene wires them, from the money
// to the soda.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/AiInteract.h"
#include "game/Scripts/ExtractMeat.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GiveShawarma.h"
#include "game/Scripts/PickUpCheeze.h"
#include "game/Scripts/PickUpLavash.h"
#include "game/Scripts/PickUpMeat.h"
#include "game/Scripts/PickUpSalad.h"
#include "game/Scripts/PickUpSauce.h"
#include "game/Scripts/PickUpSoda.h"
#include "game/Scripts/PutOnCard.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "tests/support/game_fixture.h"

namespace {

using State = ShopAI::State;

// Loads the shift scene before each test and stops there if the counter, the card or the game
// manager is missing, so the tests can use these without checking again. A fatal failure in SetUp
// keeps the test body from running.
class AssemblySceneTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        ASSERT_TRUE(loadOpenShift());
        counter = ShawarmaManager::Instance;
        ASSERT_TRUE(counter);
        ASSERT_TRUE(PutOnCard::instance);
        ASSERT_TRUE(GameManager::Instance);
    }

    // Gives null both for a missing object and for one without the component, so a caller has to
    // check before use.
    template <class T> T* on(const char* name) {
        eng::GameObject* o = engine->world().find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    ShawarmaManager* counter = nullptr;
};

TEST_F(AssemblySceneTest, TheCounterStartsWithdrawnAndEveryPieceIsWired) {
    // The list holds the addresses of the counter's fields, so the first check tells whether the
    // scene has wired a field and the second looks at the object behind it.
    for (auto* collider : {&counter->lavashObject, &counter->sauceObject, &counter->saladObject,
                           &counter->cheezeObject, &counter->meatObject, &counter->cardBoardObject}) {
        ASSERT_TRUE(*collider);
        EXPECT_FALSE((*collider)->enabled()) << (*collider)->gameObject()->name;
    }
    for (auto* shown :
         {&counter->lavashObjectOnCard, &counter->sauceObjectOnCard, &counter->saladObjectOnCard,
          &counter->cheezeObjectOnCard, &counter->meatObjectOnCard, &counter->rawShawarma,
          &counter->completeRollShawarma, &counter->lavashArrowObject, &counter->sacueArrowObject,
          &counter->saladArrowObject, &counter->cheezeArrowObject, &counter->meatArrowObject,
          &counter->cardBoardArrowObject, &counter->meatExtractorArrowObject}) {
        ASSERT_TRUE(*shown);
        EXPECT_FALSE((*shown)->activeSelf()) << (*shown)->name;
    }
    // The extractor shows again what the meat pick-up hides.
    GameManager* game = GameManager::Instance;
    ASSERT_TRUE(game->meatObject);
    EXPECT_NE(game->meatObject->getComponent<PickUpMeat>(), nullptr);
    // Two managers refer to the meat, the counter through its collider and the game manager
    // through the object. Both must mean the same object, or showing the one would not bring back
    // the piece that the counter enables.
    EXPECT_EQ(counter->meatObject->gameObject(), game->meatObject.get());
    EXPECT_NE(on<ExtractMeat>("Meat Extractor"), nullptr);
    EXPECT_FALSE(game->meatExtractor->enabled());
    for (const char* soda : {"Soda 1", "Soda 2", "Soda 3", "Soda 4"})
        EXPECT_NE(on<PickUpSoda>(soda), nullptr) << soda;
    // The hand-over collider follows the counter's state from frame to frame, so a frame has to
    // pass before it is looked at.
    frame();
    EXPECT_FALSE(on<eng::BoxCollider>("Give Shawarma")->enabled()) << "nothing to hand over yet";
}

TEST_F(AssemblySceneTest, AnOrderWithASodaFromTheMoneyToTheCleanUp) {
    AIShopManager* customers = AIShopManager::Instance;
    ASSERT_TRUE(customers);
    // CurrentAI can be null while no customer has come, so the condition tests it before reading
    // the state.
    ASSERT_TRUE(runUntil(
        [&] { return customers->CurrentAI && customers->CurrentAI->state == State::WaitingForTalk; }));
    ShopAI* ai = customers->CurrentAI;
    if (ShopAI::IsHorror(ai->aiType))
        ai->aiType = ShopAI::AIType::Normal; // the first of the cycle is normal anyway
    // Has to be set before the hand-over, so that the customer then goes on to wait for the soda.
    ai->needsSoda = true;
    TaskObjectiveManager::instance->StartTutorial(true);
    ai->state = State::GiveMoney; // the talk is over
    ai->aiInteraction->UseBtn();  // "Take Money"
    ASSERT_EQ(ai->state, State::WaitingShawarma);
    ASSERT_TRUE(counter->lavashObject->enabled());

    // Five ingredients, each picked up and then put on the card, make ten uses; the eleventh, on
    // the card again, rolls the shawarma. That is why the step is expected at 11.
    const std::vector<InteractableBase*> order = {on<PickUpLavash>("Lavash Station"),
                                                  PutOnCard::instance,
                                                  on<PickUpSauce>("Sauce Station"),
                                                  PutOnCard::instance,
                                                  on<PickUpSalad>("Salad Station"),
                                                  PutOnCard::instance,
                                                  on<PickUpCheeze>("Cheese Station"),
                                                  PutOnCard::instance,
                                                  on<PickUpMeat>("Meat Portions"),
                                                  PutOnCard::instance,
                                                  PutOnCard::instance};
    for (InteractableBase* use : order) {
        ASSERT_NE(use, nullptr);
        use->UseBtn();
        frame();
    }
    EXPECT_EQ(static_cast<int>(counter->currentStep), 11);
    EXPECT_TRUE(counter->completeRollShawarma->activeInHierarchy());
    // Asks about the whole hierarchy because a piece can be hidden through its parent while its
    // own switch is still on.
    EXPECT_FALSE(counter->lavashObjectOnCard->activeInHierarchy()) << "rolled up with the raw shawarma";

    frame();
    auto* handOver = on<GiveShawarma>("Give Shawarma");
    ASSERT_NE(handOver, nullptr);
    EXPECT_TRUE(on<eng::BoxCollider>("Give Shawarma")->enabled()) << "the rolled shawarma can be handed over";
    handOver->UseBtn();
    EXPECT_EQ(ai->state, State::WaitingForSoda);
    // The hand-over puts the fridge door on the Interactable layer, now that a soda is wanted.
    EXPECT_EQ(GameManager::Instance->fridgeDoorCollider->layer(), eng::Layers::nameToLayer("Interactable"));
    EXPECT_TRUE(GameManager::Instance->dilverObject->activeSelf());
    frame();
    EXPECT_FALSE(on<eng::BoxCollider>("Give Shawarma")->enabled());

    PickUpSoda* soda = on<PickUpSoda>("Soda 3");
    ASSERT_NE(soda, nullptr);
    // The soda is used directly, without opening the fridge door first.
    soda->UseBtn();
    EXPECT_EQ(ai->state, State::GoingToExit);
    // The clean-up is not immediate, so a little over a second is run before the counter is
    // expected back at its first step, ready for the next order.
    run(1.1f);
    EXPECT_FALSE(GameManager::Instance->dilverObject->activeSelf());
    EXPECT_EQ(counter->currentStep, ShawarmaStep::PickLavash);
    EXPECT_TRUE(soda->gameObject()->activeSelf()) << "back on its shelf";
}

} // namespace
