// The first-play tutorial on a small stage of its own: objectives with arrows and step colliders,
// the voice a moment after the text, the skip button, the end that unlocks every step, and the
// zone that turns the view once.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/Scripts/PlayerTrigger.h"
#include "game/Scripts/TutorialObjectiveManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

// Stage for the tutorial's own tests. Each test calls build() itself instead of leaving it to
// SetUp, because the tutorial looks at TutorialCompleted when it starts and a test may need to
// store that first.
class TutorialTest : public test::GameTest {
protected:
    // A tutorial of `objectives` steps with `arrows` arrows and a step collider for each step.
    void build(int objectives, int arrows) {
        eng::GameObject* o = make("Tutorial Guide");
        o->setActive(false);
        panel = make("Tutorial Panel");
        // Hidden to begin with, so a panel seen active was shown by the tutorial.
        panel->setActive(false);
        text = make("Tutorial Text", panel)->addComponent<eng::ui::Text>();
        skip = make("Skip", panel)->addComponent<eng::ui::Button>();
        voice = o->addComponent<eng::AudioSource>();
        tutorial = o->addComponent<TutorialObjectiveManager>();
        tutorial->objectiveText = text;
        tutorial->tutorialPanel = panel;
        tutorial->skipButton = skip;
        tutorial->voiceSource = voice;
        auto clip = eng::Assets::load<eng::AudioClip>("audio/voice/tutorial_grill.wav");
        for (int i = 0; i < objectives; ++i) {
            ObjectiveData step;
            step.objectiveText = "step " + std::to_string(i);
            step.voiceClip = clip;
            // Tests run 0.6 s to get past this delay.
            step.delayBeforeVoice = 0.5f;
            tutorial->objectives.push_back(step);
            auto* collider = make("Step " + std::to_string(i))->addComponent<eng::BoxCollider>();
            // Colliders start off and arrows hidden, so each 1 in the strings of colliders() and
            // arrows() is the tutorial's doing.
            collider->setEnabled(false);
            tutorial->tutorialBoxCollider.push_back(collider);
        }
        for (int i = 0; i < arrows; ++i) {
            eng::GameObject* arrow = make("Arrow " + std::to_string(i));
            arrow->setActive(false);
            tutorial->Arrow.push_back(arrow);
        }
        // Activated only after every reference and list is filled; the frame after it lets the
        // tutorial start, so build() returns with the first objective already up, or with the
        // tutorial ended.
        o->setActive(true);
        frame();
    }
    // Which step colliders are on and which arrows shown, as strings of 0 and 1.
    std::string colliders() const {
        std::string s;
        for (const auto& c : tutorial->tutorialBoxCollider)
            s += c->enabled() ? '1' : '0';
        return s;
    }
    std::string arrows() const {
        std::string s;
        for (const auto& a : tutorial->Arrow)
            s += a->activeSelf() ? '1' : '0';
        return s;
    }
    int completed() { return engine->prefs().getInt("TutorialCompleted"); }

    eng::GameObject* panel = nullptr;
    eng::ui::Text* text = nullptr;
    eng::ui::Button* skip = nullptr;
    eng::AudioSource* voice = nullptr;
    TutorialObjectiveManager* tutorial = nullptr;
};

TEST_F(TutorialTest, AFirstPlayShowsOneObjectiveAtATimeWithItsArrowItsStepAndThenItsVoice) {
    build(3, 3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, "step 0");
    EXPECT_EQ(colliders(), "100");
    EXPECT_EQ(arrows(), "100");
    EXPECT_FALSE(voice->isPlaying()) << "the voice comes a moment after the text";
    engine->time().setTimeScale(0);
    run(1);
    EXPECT_FALSE(voice->isPlaying()) << "and waits while the game is paused";
    engine->time().setTimeScale(1);
    // The paused second above must not have counted towards the 0.5 s delay; only these 0.6 s of
    // game time bring the voice.
    run(0.6f);
    EXPECT_TRUE(voice->isPlaying());

    tutorial->ShowNextObjective();
    EXPECT_FALSE(voice->isPlaying()) << "the last line stops for the next objective";
    EXPECT_EQ(text->text, "step 1");
    EXPECT_EQ(colliders(), "010");
    EXPECT_EQ(arrows(), "010");

    // Goes to step 2, the last of three. The next call has no step left and ends the tutorial: it
    // stores the completion, hides the panel and arrows and turns on every collider.
    tutorial->ShowNextObjective();
    tutorial->ShowNextObjective(); // past the last one
    EXPECT_EQ(completed(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(colliders(), "111") << "after the end every step can be used";
    EXPECT_EQ(arrows(), "000");
    EXPECT_TRUE(eng::Log::contains("Tutorial Ended / Skipped"));
}

TEST_F(TutorialTest, SkippingDuringTheThirdObjectiveEndsItForGood) {
    build(5, 5);
    tutorial->ShowNextObjective();
    tutorial->ShowNextObjective();
    run(0.6f);
    // The voice has to be heard first, or the check that skipping stops it would prove nothing.
    ASSERT_TRUE(voice->isPlaying());
    // Ends at step 2 of 5 with the same result as running past the last step, including the
    // colliders of steps never reached.
    skip->onClick.invoke();
    EXPECT_EQ(completed(), 1);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(colliders(), "11111");
    EXPECT_EQ(arrows(), "00000");
}

TEST_F(TutorialTest, AfterACompletedTutorialTheNextShiftStartsWithEveryStepOpenAndNoSkipButton) {
    engine->prefs().setInt("TutorialCompleted", 1);
    build(3, 3);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(colliders(), "111");
    EXPECT_EQ(arrows(), "000");
    // No objective was ever shown; the first one would have made this 0.
    EXPECT_EQ(tutorial->index, -1);
    // Ending the tutorial writes a log line, so with an empty capture its absence shows that the
    // click reached no handler.
    eng::Log::clearCapture();
    skip->onClick.invoke();
    EXPECT_FALSE(eng::Log::contains("Tutorial Ended")) << "nothing listens to the skip button";
}

TEST_F(TutorialTest, ObjectivesPastTheEndOfTheArrowsShowNone) {
    build(5, 3);
    // Three advances from step 0 reach step 3, while the arrows end at index 2. Arrow 2 must go
    // out with nothing lit in its place, and the colliders, one for each step, still follow the
    // index.
    for (int i = 0; i < 3; ++i)
        tutorial->ShowNextObjective();
    EXPECT_EQ(text->text, "step 3");
    EXPECT_EQ(arrows(), "000");
    EXPECT_EQ(colliders(), "00010");
}

TEST_F(TutorialTest, WithoutObjectivesTheTutorialIsCompletedAtOnce) {
    // With no first step to show, starting leads straight to the end, so the completion is stored
    // before build() returns.
    build(0, 0);
    EXPECT_EQ(completed(), 1);
    EXPECT_FALSE(panel->activeSelf());
}

// A player who walks into a trigger zone and is turned towards a target. Real moves of the
// character controller set off the zone, so these tests depend on the positions given in SetUp.
class PlayerTriggerTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        eng::GameObject* body = make("Player");
        body->setActive(false);
        body->tag = "GameController";
        body->transform()->setPosition({0, 1, -4});
        body->addComponent<eng::CharacterController>();
        player = body->addComponent<Quillstep::PlayerController>();
        eng::GameObject* eye = make("Camera", body);
        eye->addComponent<eng::Camera>();
        player->Camera = eye->transform();
        body->setActive(true);

        target = make("Target")->transform();
        // walkIn() ends at x 0 and z 0, from where the target lies straight along +x: the heading
        // of 90 that the first test expects.
        target->setPosition({5, 1, 0});
        eng::GameObject* zone = make("Zone");
        zone->setActive(false);
        auto* box = zone->addComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 2};
        trigger = zone->addComponent<PlayerTrigger>();
        trigger->lookAtPosition = target;
        trigger->player = body->transform();
        zone->setActive(true);
        frame();
    }
    void walkIn() {
        // Covers the whole way from z -4 to 0 in one move; the frames after it let the zone notice
        // the player. walkOut() is the same move backwards.
        player->characterController->move({0, 0, 4});
        run(0.1f);
    }
    void walkOut() {
        player->characterController->move({0, 0, -4});
        run(0.1f);
    }

    Quillstep::PlayerController* player = nullptr;
    eng::Transform* target = nullptr;
    PlayerTrigger* trigger = nullptr;
};

TEST_F(PlayerTriggerTest, TheFirstEntryDuringTheTutorialTurnsTheViewOnce) {
    walkIn();
    EXPECT_TRUE(trigger->isEnter);
    EXPECT_FALSE(player->canMove);
    // The turn holds the player still while it lasts; after this run it must be over and control
    // given back.
    run(1.1f);
    EXPECT_TRUE(player->canMove);
    EXPECT_NEAR(eng::math::heading(player->Camera->forward()), 90, 1) << "facing the target";

    walkOut();
    // Faces away from the target again, so that a second turn would have something to do. A turn
    // takes canMove away, as the first entry showed, so canMove still being true means none began.
    player->transform()->setRotation(eng::Quat{1, 0, 0, 0});
    walkIn();
    EXPECT_TRUE(player->canMove) << "a second entry turns nothing";
}

TEST_F(PlayerTriggerTest, AfterTheTutorialTheZoneTurnsNothingNowOrLater) {
    engine->prefs().setInt("TutorialCompleted", 1);
    walkIn();
    EXPECT_TRUE(trigger->isEnter);
    EXPECT_TRUE(player->canMove);
    walkOut();
    // With the tutorial open again, only the entry already spent can hold the turn back. Left at
    // 1, the setting alone would explain why nothing turns.
    engine->prefs().setInt("TutorialCompleted", 0);
    walkIn();
    EXPECT_TRUE(player->canMove);
}

} // namespace
