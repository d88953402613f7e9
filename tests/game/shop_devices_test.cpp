// The shop's devices in the shift's scene: the fridge door, the back door, the grill and the
// shutter, used the way the use button uses them, with and without the first-play tutorial.

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/math/rotation.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/DoorClose.h"
#include "game/Scripts/DoorInteractable.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GrillMover.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/ShopShutleMover.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TutorialObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

using State = ShopAI::State;

// Loads the shift scene through start(), then calls UseBtn() on the devices directly, with no
// aiming or walking, and checks what follows: prompts, log lines, door angles, sounds, coins and
// tutorial progress. Uses are toggles, so the order of calls within a test matters: one use flips
// a device and the next flips it back. State changes are checked right after the call, while
// movement is checked after run() has let the swing, roll or turn play out. The tests share no
// progress; a test picks first play or later play by the flag it gives start().
class ShopDevicesTest : public test::GameTest {
protected:
    // The shift as a first play (tutorial running) or as a later one.
    void start(bool tutorialDone) {
        // Written before the scene loads, so the scripts find the tutorial already done when they
        // start. With false nothing is written, and the shift runs as a first play.
        if (tutorialDone) engine->prefs().setInt("TutorialCompleted", 1);
        ASSERT_TRUE(loadShift());
        frame();
        fridge = device<DoorInteractable>("Fridge Door");
        backDoor = device<DoorClose>("Back Door");
        grill = device<GrillMover>("Grill Lever");
        shutter = device<ShopShutleMover>("Shop Shutter");
        tutorial = TutorialObjectiveManager::instance;
        customers = AIShopManager::Instance;
        player = Quillstep::PlayerController::instance;
        ASSERT_TRUE(fridge && backDoor && grill && shutter && tutorial && customers && player);
    }
    // Gives null both when the object is missing and when it lacks the component, so the single
    // assertion at the end of start() covers a renamed object as well as a lost script.
    template <class T> T* device(const char* name) {
        eng::GameObject* o = engine->world().find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    // The prompt is read back from the HUD: GetInteractionPrompt() writes the text for the
    // device's present state, and the label then holds what the player would see. Ask again after
    // a use, as the label keeps its old text until then.
    std::string prompt(InteractableBase* d) {
        d->GetInteractionPrompt();
        return UIManager::instance->promptText->text;
    }
    static float yaw(const eng::Transform* t) { return eng::math::toEuler(t->localRotation()).y; }
    int coins() { return engine->prefs().getInt("Cash_Key"); }
    // Rolls the shutter up and waits for the customer to reach the counter.
    ShopAI* customerAtCounter() {
        shutter->UseBtn();
        EXPECT_TRUE(runUntil(
            [&] { return customers->CurrentAI && customers->CurrentAI->state == State::WaitingForTalk; }));
        return customers->CurrentAI;
    }

    // Null until start() has run, and not owned here: the scene's objects hold the components.
    DoorInteractable* fridge = nullptr;
    DoorClose* backDoor = nullptr;
    GrillMover* grill = nullptr;
    ShopShutleMover* shutter = nullptr;
    TutorialObjectiveManager* tutorial = nullptr;
    AIShopManager* customers = nullptr;
    Quillstep::PlayerController* player = nullptr;
};

TEST_F(ShopDevicesTest, TheFridgeDoorOpensAndClosesAndClosingPutsItOutOfTheAimsReach) {
    start(true);
    const int offered = eng::Layers::nameToLayer("Interactable");
    eng::GameObject* doorObject = GameManager::Instance->fridgeDoorCollider;
    ASSERT_EQ(doorObject->layer(), offered) << "the first opening needs no hand-over";
    EXPECT_EQ(prompt(fridge), "Open Door");

    fridge->UseBtn();
    EXPECT_TRUE(eng::Log::contains("Door is now: Open"));
    EXPECT_EQ(prompt(fridge), "Close Door");
    // The door's speed is a duration in seconds, not a rate, so the swing is over after that time;
    // the extra 0.1 s absorbs frame rounding.
    run(fridge->speed + 0.1f);
    EXPECT_NEAR(yaw(fridge->door), 90, 0.5f);

    // Closed halfway through its swing, the door turns back from where it stands.
    fridge->UseBtn();
    run(fridge->speed / 2);
    const float halfway = yaw(fridge->door);
    // Shows the door is still clearly ajar, which gives the next check its meaning: a reopening
    // that began from the shut pose would read near 0 and fall below halfway - 1.
    EXPECT_GT(halfway, 1);
    fridge->UseBtn();
    frame();
    EXPECT_GT(yaw(fridge->door), halfway - 1) << "reopening starts from the pose reached";
    fridge->UseBtn();
    EXPECT_TRUE(eng::Log::contains("Door is now: Closed"));
    run(fridge->speed + 0.1f);
    // Wraps the angle into -180 to 180, so a door resting a hair on either side of shut counts as
    // near 0. A yaw of 359.8 becomes 539.8, then 179.8 after fmod, then -0.2; compared directly
    // with 0 it would fail.
    EXPECT_NEAR(std::fmod(yaw(fridge->door) + 180, 360) - 180, 0, 0.5f);
    EXPECT_EQ(doorObject->layer(), eng::Layers::nameToLayer("Default"));
}

TEST_F(ShopDevicesTest, ClosingTheFridgeOnACustomerWaitingForASodaKeepsItOnOffer) {
    start(true);
    ShopAI* customer = customerAtCounter();
    ASSERT_TRUE(customer);
    eng::GameObject* doorObject = GameManager::Instance->fridgeDoorCollider;
    // Set by hand to skip the whole order. Closing the fridge looks at the current customer's
    // state, so this is enough to stand for an owed soda.
    customer->state = State::WaitingForSoda; // the shawarma was handed over, the soda is owed
    fridge->UseBtn();
    run(fridge->speed + 0.1f);
    fridge->UseBtn();
    run(fridge->speed + 0.1f);
    EXPECT_FALSE(fridge->isOpen);
    EXPECT_EQ(doorObject->layer(), eng::Layers::nameToLayer("Interactable"))
        << "shut for good, the owed soda could never be fetched";

    customer->state = State::GoingToExit; // soda served: closing puts the door away again
    fridge->UseBtn();
    // Opened and closed with no frame between: the layer is settled inside the closing call, not
    // when the swing ends.
    fridge->UseBtn();
    EXPECT_EQ(doorObject->layer(), eng::Layers::nameToLayer("Default"));
}

TEST_F(ShopDevicesTest, TheBackDoorStandsOpenAndItsLogReadsTheOtherWayRound) {
    start(true);
    EXPECT_EQ(prompt(backDoor), "Close Door");
    backDoor->UseBtn();
    // The flag runs opposite to the door: it starts false while the door stands open, and the use
    // that shuts it makes it true. The log and the prompt do match the real door.
    EXPECT_TRUE(backDoor->isOpen);
    EXPECT_TRUE(eng::Log::contains("Door is now: Closed"));
    EXPECT_EQ(prompt(backDoor), "Open Door");
    run(backDoor->speed + 0.1f);
    EXPECT_NEAR(std::fmod(yaw(backDoor->door) + 180, 360) - 180, 0, 0.5f);
    // Empties the captured log, so the line found next can only come from the second use.
    eng::Log::clearCapture();
    backDoor->UseBtn();
    EXPECT_TRUE(eng::Log::contains("Door is now: Open"));
    EXPECT_EQ(backDoor->index, 0) << "after the tutorial the door's count does not move";
    EXPECT_TRUE(player->canMove) << "and it turns no camera";
}

TEST_F(ShopDevicesTest, TheGrillTurnsFriesAndSmokesWhileOnAndStopsWhereItStandsWhenOff) {
    start(true);
    SoundManager* sound = SoundManager::Instance;
    ASSERT_TRUE(sound && sound->friedSound && grill->smokeParticle);
    EXPECT_EQ(prompt(grill), "Start Grill Rotation");

    grill->UseBtn();
    EXPECT_EQ(prompt(grill), "Stop Grill Rotation");
    EXPECT_TRUE(sound->friedSound->isPlaying());
    EXPECT_TRUE(grill->smokeParticle->isEmitting());
    run(0.2f);
    EXPECT_NEAR(eng::math::toEuler(grill->grillSwitch->localRotation()).x, 38, 0.5f);
    // Two and a half turns later the spit still turns, half a turn from where it started.
    run(2 * grill->rotationSpeed + grill->rotationSpeed / 2 - 0.2f);
    EXPECT_TRUE(grill->grillTween.isActive());
    // The 0.2 s already run is taken off the wait, so 2.5 turns have passed since the switch: 900
    // degrees, which reads as 180. rotationSpeed is the seconds one turn takes.
    EXPECT_NEAR(yaw(grill->grill), 180, 3);

    grill->UseBtn();
    EXPECT_FALSE(grill->grillTween.isActive());
    EXPECT_FALSE(sound->friedSound->isPlaying());
    EXPECT_FALSE(grill->smokeParticle->isEmitting());
    const float stoppedAt = yaw(grill->grill);
    run(1);
    EXPECT_FLOAT_EQ(yaw(grill->grill), stoppedAt);
    // The lever now leans 38 degrees the other way; toEuler gives that negative angle as 322.
    EXPECT_NEAR(eng::math::toEuler(grill->grillSwitch->localRotation()).x, 360 - 38, 0.5f);
}

// Each use sounds through the sound manager's effects: opening and closing apart (the back door,
// which stands open, closes first), the grill's lever the same both ways.
TEST_F(ShopDevicesTest, EachUseOfADeviceSoundsItsOwnClip) {
    start(true);
    ASSERT_TRUE(SoundManager::Instance);
    recordSounds(SoundManager::Instance->sfxSound.get());
    struct Case {
        const char* use;
        InteractableBase* device;
        const char* clip;
    };
    // Built after start(), since the entries copy the device pointers it fills in. The order is
    // part of the test: the second use of a device expects the clip for its opposite state.
    const Case cases[] = {
        {"the fridge opens", fridge, "audio/fridge_open.wav"},
        {"the fridge closes", fridge, "audio/fridge_close.wav"},
        {"the back door closes", backDoor, "audio/fridge_close.wav"},
        {"the back door opens", backDoor, "audio/fridge_open.wav"},
        {"the grill starts", grill, "audio/grill_switch.wav"},
        {"the grill stops", grill, "audio/grill_switch.wav"},
        {"the shutter rolls up", shutter, "audio/fridge_open.wav"},
        {"the shutter comes down", shutter, "audio/fridge_close.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        heard.clear();
        c.device->UseBtn();
        // Compares the whole list, so a missing clip, a wrong one or an extra one fails alike.
        EXPECT_EQ(heard, std::vector<std::string>{c.clip});
        frame();
    }
}

TEST_F(ShopDevicesTest, TheShutterOpensTheShopForTheWaitingCustomerAndClosingTurnsAwayOnlyOneAtTheCounter) {
    start(true);
    ShopAI* first = customers->CurrentAI;
    ASSERT_TRUE(first);
    run(1);
    // A second with the shutter down is long enough to show that the customer does not set off by
    // itself.
    EXPECT_EQ(first->state, State::SpawnedIdle)
        << "the shop starts closed: the customer waits down the street";
    EXPECT_EQ(prompt(shutter), "Open Shop");

    shutter->UseBtn();
    EXPECT_TRUE(customers->IsShopOpen);
    EXPECT_EQ(first->state, State::GoingToShop);
    EXPECT_EQ(prompt(shutter), "Close Shop");
    run(shutter->speed + 0.1f);
    // Rolling up squashes the curtain's height scale from 1 to about 0.22 rather than moving it
    // away; closing brings it back to 1.
    EXPECT_NEAR(shutter->shutle->localScale().y, 0.21953f, 1e-3f);

    // Closing on a customer still walking in turns nobody away.
    shutter->UseBtn();
    EXPECT_FALSE(customers->IsShopOpen);
    EXPECT_EQ(first->state, State::GoingToShop);
    EXPECT_EQ(coins(), 0);
    shutter->UseBtn(); // opening again leaves a walking customer walking
    EXPECT_EQ(first->state, State::GoingToShop);

    ASSERT_TRUE(runUntil([&] { return first->state == State::WaitingForTalk; }));
    shutter->UseBtn();
    EXPECT_EQ(first->state, State::GoingToDecline);
    // The counter is freed at once, while the refused customer is still leaving. The open and
    // close that follow run no frames, so no new customer can arrive in between and be paid for.
    EXPECT_EQ(customers->CurrentAI.get(), nullptr);
    EXPECT_EQ(coins(), 150) << "a refusal pays";
    EXPECT_EQ(UIManager::instance->alertText->text, "+150");

    // Closing with nobody at the counter only closes.
    shutter->UseBtn();
    shutter->UseBtn();
    EXPECT_FALSE(customers->IsShopOpen);
    EXPECT_EQ(coins(), 150);
    run(shutter->speed + 0.1f);
    EXPECT_NEAR(shutter->shutle->localScale().y, 1, 1e-3f);
}

TEST_F(ShopDevicesTest, AShotCustomerDyingAtTheCounterIsNotTurnedAwayAgainByTheShutter) {
    start(true);
    ShopAI* ai = customerAtCounter();
    ASSERT_TRUE(ai);
    ai->TakeDamage(100); // shot: dies where it stands, back to its pool 2 s later
    shutter->UseBtn();
    EXPECT_EQ(coins(), 0) << "no refusal pay on top of the shot";
    // The dying customer still holds the counter, so the shutter does find someone there and must
    // go by the state, not just by whether a customer is present.
    EXPECT_EQ(customers->CurrentAI.get(), ai);
    ASSERT_TRUE(runUntil([&] { return ai->state == State::IdleInPool; }, 3));
}

TEST_F(ShopDevicesTest, DuringTheTutorialEachDeviceMovesItOnAtItsOwnHook) {
    start(false);
    ASSERT_EQ(tutorial->index, 0);
    // Every opening of the fridge door moves it on, closing never.
    fridge->UseBtn();
    // The hooks add one whatever step is current: the second opening below moves the index from 1
    // to 2 although step 1 is the back door. Direct UseBtn() calls make this possible, as they
    // pass by the colliders that limit the player to the current step.
    EXPECT_EQ(tutorial->index, 1);
    fridge->UseBtn();
    EXPECT_EQ(tutorial->index, 1);
    fridge->UseBtn();
    EXPECT_EQ(tutorial->index, 2);
    EXPECT_TRUE(player->canMove);

    // Only the back door's first shutting moves it on and turns the view to the switch board.
    backDoor->UseBtn();
    EXPECT_EQ(tutorial->index, 3);
    EXPECT_EQ(backDoor->index, 1);
    // Movement is locked while the camera turns, so canMove tells whether a turn was started; 1.2
    // s later the turn is over and control is back.
    EXPECT_FALSE(player->canMove);
    run(1.2f);
    EXPECT_TRUE(player->canMove);
    backDoor->UseBtn();
    backDoor->UseBtn();
    EXPECT_EQ(tutorial->index, 3);
    EXPECT_TRUE(player->canMove);

    // Every use of the grill moves it on; switching on also turns the view to the screen.
    grill->UseBtn();
    EXPECT_EQ(tutorial->index, 4);
    EXPECT_FALSE(player->canMove);
    run(1.2f);
    grill->UseBtn();
    EXPECT_TRUE(player->canMove) << "switching off turns no camera";
    // Switching off was the fifth advance: two fridge openings, one back door shutting and two
    // grill uses. With five objectives that takes the index from 4 to 5, past the end, and the
    // completion is saved.
    EXPECT_EQ(engine->prefs().getInt("TutorialCompleted"), 1)
        << "switching off moved it past the last objective";

    const int done = tutorial->index;
    fridge->UseBtn();
    grill->UseBtn();
    EXPECT_EQ(tutorial->index, done) << "after the end no hook moves it";
    EXPECT_TRUE(player->canMove) << "nor turns the view";
}

TEST_F(ShopDevicesTest, TheTutorialsStepsAreTheDevicesInTheOrderTheirHooksFireOnAFirstPlay) {
    start(false);
    const std::vector<std::string> steps = {"Fridge Door", "Back Door", "Grill Lever", "CCTV Terminal",
                                            "Shutter Curtain"};
    // The three lists run in parallel, with entry i of each belonging to step i. Checking the
    // sizes first keeps the indexing below within range.
    ASSERT_EQ(tutorial->objectives.size(), steps.size());
    ASSERT_EQ(tutorial->tutorialBoxCollider.size(), steps.size());
    ASSERT_EQ(tutorial->Arrow.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(tutorial->tutorialBoxCollider[i]) << i;
        EXPECT_EQ(tutorial->tutorialBoxCollider[i]->gameObject()->name, steps[i]);
        EXPECT_EQ(tutorial->tutorialBoxCollider[i]->enabled(), i == 0) << "only the current step can be used";
        EXPECT_TRUE(tutorial->Arrow[i]) << i;
        EXPECT_TRUE(tutorial->objectives[i].voiceClip) << tutorial->objectives[i].objectiveText;
    }
    EXPECT_TRUE(tutorial->tutorialPanel->activeSelf());
    EXPECT_TRUE(tutorial->Arrow[0]->activeSelf());
}

TEST_F(ShopDevicesTest, DuringTheTutorialTheShutterMovesItOnOpenOrClosed) {
    start(false);
    shutter->UseBtn();
    // Unlike the fridge, which counts openings only, the shutter counts both ways: 0 to 1 on
    // opening, 1 to 2 on closing.
    EXPECT_EQ(tutorial->index, 1);
    shutter->UseBtn();
    EXPECT_EQ(tutorial->index, 2);
}

} // namespace
