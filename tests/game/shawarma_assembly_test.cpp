// Building one shawarma at the counter: the fixed order of picks and placings, the board's prompts,
// the meat counter and its extractor, and uses out of turn.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/Scripts/ExtractMeat.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PickUpCheeze.h"
#include "game/Scripts/PickUpLavash.h"
#include "game/Scripts/PickUpMeat.h"
#include "game/Scripts/PickUpSalad.h"
#include "game/Scripts/PickUpSauce.h"
#include "game/Scripts/PutOnCard.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "tests/support/game_fixture.h"

namespace {

using Step = ShawarmaStep;

// The counter is put together from bare objects instead of loading the shift, so a test depends
// only on what is wired here. Tests reach a step with openOrder() or buildUpTo(), and compare two
// snapshots around a use that must change nothing.
class ShawarmaAssemblyTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // The count is static and outlives each test's world. Left over from an earlier test, it
        // would change which pick empties the meat.
        PickUpMeat::meatIndex = 0;

        eng::GameObject* audio = make("Sound Manager");
        // Kept inactive until the source and both clips are wired, then switched on with
        // everything in place.
        audio->setActive(false);
        effects = make("Effects", audio)->addComponent<eng::AudioSource>();
        effects->playOnAwake = false;
        sound = audio->addComponent<SoundManager>();
        sound->sfxSound = effects;
        sound->pickClip = eng::Assets::load<eng::AudioClip>("audio/pick.wav");
        sound->placeClip = eng::Assets::load<eng::AudioClip>("audio/place.wav");
        audio->setActive(true);

        guide = add<TaskObjectiveManager>("Task Guide");

        eng::GameObject* canvas = make("HUD");
        hud = canvas->addComponent<UIManager>();
        hud->root = make("Prompt Root", canvas);
        hud->promptText = make("Prompt", canvas)->addComponent<eng::ui::Text>();

        // Must come before the stations: station() writes the colliders, board objects and arrows
        // into this counter.
        counter = add<ShawarmaManager>("Counter");
        lavash =
            station<PickUpLavash>("Lavash", &ShawarmaManager::lavashObject,
                                  &ShawarmaManager::lavashObjectOnCard, &ShawarmaManager::lavashArrowObject);
        sauce = station<PickUpSauce>("Sauce", &ShawarmaManager::sauceObject,
                                     &ShawarmaManager::sauceObjectOnCard, &ShawarmaManager::sacueArrowObject);
        salad = station<PickUpSalad>("Salad", &ShawarmaManager::saladObject,
                                     &ShawarmaManager::saladObjectOnCard, &ShawarmaManager::saladArrowObject);
        cheese =
            station<PickUpCheeze>("Cheese", &ShawarmaManager::cheezeObject,
                                  &ShawarmaManager::cheezeObjectOnCard, &ShawarmaManager::cheezeArrowObject);
        meat = station<PickUpMeat>("Meat", &ShawarmaManager::meatObject, &ShawarmaManager::meatObjectOnCard,
                                   &ShawarmaManager::meatArrowObject);

        eng::GameObject* boardObject = make("Board");
        counter->cardBoardObject = boardObject->addComponent<eng::BoxCollider>();
        // The board starts switched off like the ingredients; a pick is what turns it on.
        counter->cardBoardObject->setEnabled(false);
        board = boardObject->addComponent<PutOnCard>();
        counter->cardBoardArrowObject = hidden("Board Arrow");
        counter->rawShawarma = hidden("Raw Shawarma");
        counter->completeRollShawarma = hidden("Rolled Shawarma");

        game = add<GameManager>("Game Manager");
        // This is the Meat station itself, so emptying the meat hides the very object whose
        // pick-up was used, and the extractor brings it back.
        game->meatObject = meat->gameObject();
        eng::GameObject* extractorObject = make("Meat Extractor");
        game->meatExtractor = extractorObject->addComponent<eng::BoxCollider>();
        game->meatExtractor->setEnabled(false);
        extractor = extractorObject->addComponent<ExtractMeat>();
        game->meatArrow = hidden("Meat Arrow");

        // The frame lets the new components start, and whatever they log is dropped so that tests
        // see only messages of their own uses.
        frame();
        eng::Log::clearCapture();
    }

    eng::GameObject* hidden(const std::string& name) {
        eng::GameObject* o = make(name);
        o->setActive(false);
        return o;
    }
    // Makes one ingredient's object and hangs it into the counter. The member pointers say which
    // of the counter's fields take the collider, the object on the board and the arrow, so one
    // helper serves all five ingredients. Everything starts off, as before an order.
    template <class T>
    T* station(const std::string& name, eng::Ref<eng::BoxCollider> ShawarmaManager::*collider,
               eng::Ref<eng::GameObject> ShawarmaManager::*onCard,
               eng::Ref<eng::GameObject> ShawarmaManager::*arrow) {
        eng::GameObject* o = make(name + " Station");
        counter->*collider = o->addComponent<eng::BoxCollider>();
        (counter->*collider)->setEnabled(false);
        counter->*onCard = hidden(name + " On Board");
        counter->*arrow = hidden(name + " Arrow");
        return o->addComponent<T>();
    }

    // What taking the customer's money does to the counter: the lavash offered, the board laid.
    void openOrder() {
        // Nothing else is reset: objects left on the board by an earlier order and the meat count
        // stay as they are. The meat tests rely on this when they open a second order in the same
        // world.
        counter->currentStep = Step::PickLavash;
        counter->lavashObject->setEnabled(true);
        counter->rawShawarma->setActive(true);
        counter->lavashArrowObject->setActive(true);
    }

    // The prompt is read back from the HUD's text, so the HUD must be alive.
    std::string promptOf(InteractableBase* interactable) {
        interactable->GetInteractionPrompt();
        return hud->promptText->text;
    }

    // Everything a use could change, to tell that an out-of-turn use changed nothing.
    struct Snapshot {
        Step step;
        // The step the board waits for, held by the board apart from the counter's current step.
        // The board acts when the two agree.
        Step required;
        int guideIndex;
        int meatIndex;
        // The order is fixed: 0 to 5 the counter's colliders, 6 to 18 its objects and arrows, then
        // the meat arrow, the meat station and the extractor. The clearing test picks out the
        // first 19 by position, so new entries belong at the end.
        std::vector<bool> switches;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        Snapshot s{counter->currentStep, board->requiredStep, guide->index, PickUpMeat::meatIndex, {}};
        for (auto* c : {&counter->lavashObject, &counter->sauceObject, &counter->saladObject,
                        &counter->cheezeObject, &counter->meatObject, &counter->cardBoardObject})
            s.switches.push_back((*c)->enabled());
        for (auto* o : {&counter->lavashObjectOnCard, &counter->sauceObjectOnCard,
                        &counter->saladObjectOnCard, &counter->cheezeObjectOnCard, &counter->meatObjectOnCard,
                        &counter->rawShawarma, &counter->completeRollShawarma, &counter->lavashArrowObject,
                        &counter->sacueArrowObject, &counter->saladArrowObject, &counter->cheezeArrowObject,
                        &counter->meatArrowObject, &counter->cardBoardArrowObject, &game->meatArrow})
            s.switches.push_back((*o)->activeSelf());
        s.switches.push_back(meat->gameObject()->activeSelf());
        s.switches.push_back(game->meatExtractor->enabled());
        return s;
    }

    // Any step that is not one of the first four picks falls through to the meat, placings
    // included, so callers must first make sure that the step is a pick.
    InteractableBase* pickUpFor(Step pick) {
        switch (pick) {
        case Step::PickLavash:
            return lavash;
        case Step::PickSauce:
            return sauce;
        case Step::PickSalad:
            return salad;
        case Step::PickCheese:
            return cheese;
        default:
            return meat;
        }
    }
    // Runs the order from the lavash up to (not including) the given step.
    void buildUpTo(Step stop) {
        openOrder();
        while (counter->currentStep != stop) {
            // Even steps 0 to 8 are picks, odd steps 1 to 9 the placings that follow them, 10 is
            // Deliver and 11 the state after the roll. For a stop at PickSauce, which is 2, step 0
            // uses the lavash, step 1 the board, and the loop ends.
            const int step = static_cast<int>(counter->currentStep);
            // At 11 the board no longer does anything, so without this a stop that was never met
            // would loop forever. A stop of 11 itself ends the loop before getting here.
            if (step > static_cast<int>(Step::Deliver)) FAIL() << "passed the step";
            if (step % 2 == 0 && step < 10)
                pickUpFor(counter->currentStep)->UseBtn();
            else
                board->UseBtn();
        }
    }

    // Plain pointers to components of the test's world. Once a test destroys the sound, guide or
    // HUD object, the matching pointer must not be used again.
    eng::AudioSource* effects = nullptr;
    SoundManager* sound = nullptr;
    TaskObjectiveManager* guide = nullptr;
    UIManager* hud = nullptr;
    ShawarmaManager* counter = nullptr;
    PickUpLavash* lavash = nullptr;
    PickUpSauce* sauce = nullptr;
    PickUpSalad* salad = nullptr;
    PickUpCheeze* cheese = nullptr;
    PickUpMeat* meat = nullptr;
    PutOnCard* board = nullptr;
    GameManager* game = nullptr;
    ExtractMeat* extractor = nullptr;
};

TEST_F(ShawarmaAssemblyTest, OneOrderFromTheLavashToTheRoll) {
    EXPECT_EQ(ShawarmaManager::Instance.get(), counter);
    EXPECT_EQ(PutOnCard::instance.get(), board);
    openOrder();

    // One use and what it must bring about. The prompt is read before the use, the rest after it.
    struct Use {
        InteractableBase* what;
        std::string prompt;
        Step after;
        std::string log;
        eng::Ref<eng::BoxCollider> ShawarmaManager::*offeredNext; // null: no ingredient offered
    };
    const std::vector<Use> order = {
        {lavash, "Pick Lavash", Step::PlaceLavash, "Lavash Picked", nullptr},
        {board, "Place Lavash on it", Step::PickSauce, "PlaceLavash placed on card",
         &ShawarmaManager::sauceObject},
        {sauce, "Pick Sauce", Step::PlaceSauce, "Sauce Picked", nullptr},
        {board, "Place Sauce on it", Step::PickSalad, "PlaceSauce placed on card",
         &ShawarmaManager::saladObject},
        {salad, "Pick Salad", Step::PlaceSalad, "Salad Picked", nullptr},
        {board, "Place Salad on it", Step::PickCheese, "PlaceSalad placed on card",
         &ShawarmaManager::cheezeObject},
        {cheese, "Pick Cheeze", Step::PlaceCheese, "Cheeze Picked", nullptr},
        {board, "Place Cheese on it", Step::PickMeat, "PlaceCheese placed on card",
         &ShawarmaManager::meatObject},
        {meat, "Pick Meat", Step::PlaceMeat, "Meat Picked", nullptr},
        {board, "Place Meat on it", Step::Deliver, "PlaceMeat placed on card", nullptr},
        {board, "Roll The Shawarma", static_cast<Step>(11), "Deliver placed on card", nullptr},
    };
    // Counted from wherever the guide stands now, so only the advances matter: the eleven uses
    // must leave the index eleven higher.
    int advances = guide->index;
    for (const Use& use : order) {
        SCOPED_TRACE(use.prompt);
        EXPECT_EQ(promptOf(use.what), use.prompt);
        // Cleared before each use, so a message found afterwards can only come from this one.
        eng::Log::clearCapture();
        use.what->UseBtn();
        EXPECT_EQ(counter->currentStep, use.after);
        EXPECT_TRUE(eng::Log::contains(use.log));
        EXPECT_TRUE(eng::Log::contains("Next Step: " + ShawarmaStepName(use.after)));
        EXPECT_EQ(guide->index, ++advances) << "each use advances the task guide once";
        if (use.offeredNext) {
            EXPECT_TRUE((counter->*use.offeredNext)->enabled());
        }
        // A pick turns the board on and a placing turns it off, except the last: after the meat is
        // placed the step is Deliver and the board stays on for the roll. The roll itself leads to
        // 11, so the board goes off.
        const bool picked = use.what != board;
        EXPECT_EQ(counter->cardBoardObject->enabled(), picked || use.after == Step::Deliver);
        EXPECT_EQ(counter->cardBoardArrowObject->activeSelf(), picked || use.after == Step::Deliver);
    }
    // The step after the roll has no name, so its number is logged. The loop takes its expected
    // text from ShawarmaStepName; this line spells it out.
    EXPECT_TRUE(eng::Log::contains("Next Step: 11"));

    for (auto* collider : {&counter->lavashObject, &counter->sauceObject, &counter->saladObject,
                           &counter->cheezeObject, &counter->meatObject, &counter->cardBoardObject})
        EXPECT_FALSE((*collider)->enabled()) << "everything withdrawn after the roll";
    for (auto* onCard :
         {&counter->lavashObjectOnCard, &counter->sauceObjectOnCard, &counter->saladObjectOnCard,
          &counter->cheezeObjectOnCard, &counter->meatObjectOnCard})
        EXPECT_TRUE((*onCard)->activeSelf());
    for (auto* arrow : {&counter->lavashArrowObject, &counter->sacueArrowObject, &counter->saladArrowObject,
                        &counter->cheezeArrowObject, &counter->meatArrowObject})
        EXPECT_FALSE((*arrow)->activeSelf());
    EXPECT_TRUE(counter->completeRollShawarma->activeSelf());
    EXPECT_FALSE(counter->rawShawarma->activeSelf());
    // The board still waits for Deliver while the counter has gone on to 11. They no longer agree,
    // which is why one more use has no effect.
    EXPECT_EQ(board->requiredStep, Step::Deliver);

    // After the roll the board, were it reached, does nothing.
    const Snapshot rolled = snapshot();
    board->UseBtn();
    EXPECT_EQ(snapshot(), rolled);
}

TEST_F(ShawarmaAssemblyTest, PicksAndPlacingsMakeTheirSounds) {
    // The order opens at this very step, so nothing is used and no sound is made yet.
    buildUpTo(Step::PickLavash);
    recordSounds(effects);
    EXPECT_LT(listen(0.3f), 1e-4);
    lavash->UseBtn();
    EXPECT_GT(listen(0.3f), 1e-3) << "pick";
    board->UseBtn();
    EXPECT_GT(listen(0.3f), 1e-3) << "place";
    // The levels above tell only that something sounded; the recorded names tell which clips, in
    // which order, and that there were no others.
    EXPECT_EQ(heard, (std::vector<std::string>{"audio/pick.wav", "audio/place.wav"}));
}

TEST_F(ShawarmaAssemblyTest, AUseOutOfTurnDoesNothingAtAll) {
    // Every interactable of the counter, at every step where it is not due.
    const std::vector<Step> steps = {Step::PickLavash, Step::PlaceLavash, Step::PickSauce, Step::PlaceSalad,
                                     Step::PickMeat,   Step::PlaceMeat,   Step::Deliver};
    for (Step at : steps) {
        // Each round that goes past the meat pick adds one to the count. Without the reset, the
        // rounds for PlaceMeat and Deliver would together reach 2 and empty the meat.
        PickUpMeat::meatIndex = 0;
        buildUpTo(at);
        listen(0.5f); // let the last sound fade
        for (InteractableBase* what :
             std::vector<InteractableBase*>{lavash, sauce, salad, cheese, meat, board}) {
            // Deliver is even like the picks and has to be ruled out by name. The test for a pick
            // also has to come before pickUpFor(), which would otherwise name the meat as due at
            // PlaceMeat.
            const bool pickStep = static_cast<int>(at) % 2 == 0 && at != Step::Deliver;
            const bool due = what == board ? board->requiredStep == at : pickStep && pickUpFor(at) == what;
            if (due) continue;
            SCOPED_TRACE(ShawarmaStepName(at) + " / " + what->gameObject()->name);
            // Earlier rounds leave their objects on the board, so the state is compared with
            // itself before the use and not with fixed values.
            const Snapshot before = snapshot();
            eng::Log::clearCapture();
            what->UseBtn();
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(eng::Log::capture().empty());
            EXPECT_LT(listen(0.1f), 1e-4);
        }
    }
}

TEST_F(ShawarmaAssemblyTest, TheBoardAsksToPlaceOnItWhileItWaitsForNoPlacing) {
    EXPECT_EQ(promptOf(board), "Place On It") << "before any order";
    // The five picks, the state after the roll, and a number that is no step. The odd steps and 10
    // are left out because they have prompts of their own.
    for (int required : {0, 2, 4, 6, 8, 11, -1}) {
        board->requiredStep = static_cast<Step>(required);
        EXPECT_EQ(promptOf(board), "Place On It") << required;
        EXPECT_EQ(board->prompt, "Place On It");
    }
    // The ingredients tell what they are whatever the step.
    counter->currentStep = Step::PlaceMeat;
    EXPECT_EQ(promptOf(lavash), "Pick Lavash");
    EXPECT_EQ(promptOf(extractor), "Extract Meat");
}

TEST_F(ShawarmaAssemblyTest, TheMeatServesTwoOrdersPerExtraction) {
    // Stops right after the meat is picked, so each call takes exactly one portion. The next call
    // opens a new order over this unfinished one.
    buildUpTo(Step::PlaceMeat);
    EXPECT_EQ(PickUpMeat::meatIndex, 1);
    EXPECT_TRUE(meat->gameObject()->activeSelf()) << "the first portion leaves meat";
    EXPECT_FALSE(game->meatExtractor->enabled());

    buildUpTo(Step::PlaceMeat);
    EXPECT_EQ(PickUpMeat::meatIndex, 2);
    EXPECT_FALSE(meat->gameObject()->activeSelf()) << "the second empties the spit";
    EXPECT_TRUE(game->meatExtractor->enabled());
    EXPECT_TRUE(game->meatArrow->activeSelf());

    // The extractor has no step, no sound and no task-guide step.
    listen(0.5f);
    const int advances = guide->index;
    const Step step = counter->currentStep;
    // Undoes what the second pick did. The count has to return to 0, or the next pick would make
    // it 3 and the meat would not run out at the following one.
    extractor->UseBtn();
    EXPECT_LT(listen(0.1f), 1e-4);
    EXPECT_EQ(guide->index, advances);
    EXPECT_EQ(counter->currentStep, step);
    EXPECT_EQ(PickUpMeat::meatIndex, 0);
    EXPECT_TRUE(meat->gameObject()->activeSelf());
    EXPECT_FALSE(game->meatExtractor->enabled());
    EXPECT_FALSE(game->meatArrow->activeSelf());
}

TEST_F(ShawarmaAssemblyTest, TheMeatCounterOutlivesTheSceneAndOnlyTheExtractorResetsIt) {
    // A count carried over at 2 runs on past it: the meat is never emptied again until extracted.
    PickUpMeat::meatIndex = 2;
    // The meat empties when a pick brings the count to 2, not whenever it is above. Here the pick
    // goes from 2 to 3 and misses it; starting from 1, below, it lands on 2.
    buildUpTo(Step::PlaceMeat);
    EXPECT_EQ(PickUpMeat::meatIndex, 3);
    EXPECT_TRUE(meat->gameObject()->activeSelf());
    EXPECT_FALSE(game->meatExtractor->enabled());

    // One carried over at 1 empties the meat at the first pick.
    PickUpMeat::meatIndex = 1;
    buildUpTo(Step::PlaceMeat);
    EXPECT_FALSE(meat->gameObject()->activeSelf());

    // Using the extractor mid-count (it works at any step) starts the count again.
    PickUpMeat::meatIndex = 1;
    counter->currentStep = Step::PlaceSauce;
    extractor->UseBtn();
    EXPECT_EQ(PickUpMeat::meatIndex, 0);
    EXPECT_EQ(counter->currentStep, Step::PlaceSauce);
}

TEST_F(ShawarmaAssemblyTest, TheCounterWorksOnWithoutSoundGuideOrHud) {
    engine->world().destroy(sound->gameObject());
    engine->world().destroy(guide->gameObject());
    engine->world().destroy(hud->gameObject());
    // A frame passes before the singletons are read, so that the destroyed objects are gone.
    frame();
    ASSERT_FALSE(SoundManager::Instance);
    ASSERT_FALSE(TaskObjectiveManager::instance);
    ASSERT_FALSE(UIManager::instance);
    // Goes through all eleven uses, the roll included, so every pick and placing has to cope
    // without the three managers.
    buildUpTo(static_cast<Step>(11));
    EXPECT_TRUE(counter->completeRollShawarma->activeSelf());
    // promptOf() would read through the HUD that was destroyed, so the prompt is taken from the
    // board's own field.
    board->GetInteractionPrompt();
    EXPECT_EQ(board->prompt, "Roll The Shawarma") << "chosen, though no HUD shows it";
}

TEST_F(ShawarmaAssemblyTest, ClearingTheCounterWithdrawsEverythingButKeepsTheStep) {
    buildUpTo(Step::PlaceCheese);
    // At this step the roll has not been shown yet. It is switched on by hand so that finding it
    // off afterwards proves that clearing did it.
    counter->completeRollShawarma->setActive(true);
    counter->ClearAssembly();
    const Snapshot cleared = snapshot();
    // The 6 colliders and the 13 objects and arrows of the counter, from the lavash collider at 0
    // to the board's arrow at 18. The three entries after them concern the meat supply and are not
    // checked.
    for (std::size_t i = 0; i < 6 + 13; ++i)
        EXPECT_FALSE(cleared.switches[i]) << i;
    // Clearing does not rewind the order: a new one starts only when the step is set again, as
    // openOrder() does.
    EXPECT_EQ(counter->currentStep, Step::PlaceCheese);
}

} // namespace
