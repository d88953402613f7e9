/*
 * Drives a TaskObjectiveManager through the steps of an order on a bare stage of guide, panel,
 * text and voice source. StartTutorial picks the list with or without soda, ShowNextObjective
 * moves along it and EndTutorial closes it; the tests then read the text, the panel, the voice and
 * the captured log. A step's voice starts after a delay in game time, so a test has to run frames
 * before it can expect to hear one.
 */
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "tests/support/game_fixture.h"

namespace {

class TaskObjectiveManagerTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        eng::GameObject* o = make("Task Guide");
        // Inactive until the references and both lists are filled, so that the guide finds them in
        // place when it is activated.
        o->setActive(false);
        panel = make("Task Panel");
        text = make("Task Text", panel)->addComponent<eng::ui::Text>();
        voice = o->addComponent<eng::AudioSource>();
        guide = o->addComponent<TaskObjectiveManager>();
        guide->taskText = text;
        guide->taskObjectivePanel = panel;
        guide->voiceSource = voice;
        guide->normalTasks = steps("n", 15);
        guide->tasksWithSoda = steps("s", 16);
        o->setActive(true);
    }

    // The text joins prefix and index, so steps("n", 15) gives n0 to n14 and a text read back
    // names both the list and the position.
    std::vector<TaskObjective> steps(const std::string& prefix, int count) {
        std::vector<TaskObjective> list(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            list[static_cast<std::size_t>(i)].objectiveText = prefix + std::to_string(i);
            list[static_cast<std::size_t>(i)].voiceClip = clipFor(i);
        }
        return list;
    }
    // Two clips, so a test can tell which step's voice line was started.
    std::shared_ptr<eng::AudioClip> clipFor(int i) {
        return eng::Assets::load<eng::AudioClip>(i % 2 ? "audio/voice/take_money.wav"
                                                       : "audio/voice/roll.wav");
    }
    // No frame runs between the advances, so the voices of the steps passed over get no time to
    // start.
    void advance(int times) {
        for (int i = 0; i < times; ++i)
            guide->ShowNextObjective();
    }

    eng::GameObject* panel = nullptr;
    eng::ui::Text* text = nullptr;
    eng::AudioSource* voice = nullptr;
    TaskObjectiveManager* guide = nullptr;
};

TEST_F(TaskObjectiveManagerTest, AnOrderWithoutSodaShowsItsStepsAndTheLastAdvanceLandsOnTheHiddenPanel) {
    guide->StartTutorial(false);
    EXPECT_TRUE(eng::Log::contains("🌯 Starting tutorial WITHOUT soda"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, "n0");
    advance(13);
    EXPECT_EQ(text->text, "n13");

    guide->EndTutorial(); // the serve ends the order before the hand-over's advance
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(eng::Log::contains("Tasks Finished – Tutorial Ended"));
    advance(1);
    EXPECT_EQ(text->text, "n14");
    run(0.2f);
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(TaskObjectiveManagerTest, ALoopingListWrapsToItsFirstStep) {
    // The last index is now 13, so the fourteenth advance would reach 14 and wraps to 0.
    guide->normalTasks.pop_back(); // 14 entries
    guide->StartTutorial(false);
    advance(14);
    EXPECT_EQ(guide->index, 0);
    EXPECT_EQ(text->text, "n0");
}

TEST_F(TaskObjectiveManagerTest, ANonLoopingListEndsPastItsLastStep) {
    guide->loopTasks = false;
    // Indices 0 to 2 remain, so the third advance passes the end: the run stops and the panel
    // hides, while the text keeps n2.
    guide->normalTasks.resize(3);
    guide->StartTutorial(false);
    advance(3);
    EXPECT_FALSE(guide->tutorialStarted);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(text->text, "n2");
}

TEST_F(TaskObjectiveManagerTest, AnAdvanceCancelsTheVoiceOfTheStepBefore) {
    // Were step 1's pending voice not cancelled, it would start during the 0.5 s run below, as
    // this step has none to replace it.
    guide->normalTasks[2].voiceClip = nullptr;
    guide->StartTutorial(false);
    run(0.3f);
    ASSERT_TRUE(voice->isPlaying()); // step 0's line
    advance(1);                      // step 1's line is due in 0.1 s...
    EXPECT_FALSE(voice->isPlaying());
    advance(1); // ...but step 2, which has none, comes first
    run(0.5f);
    EXPECT_FALSE(voice->isPlaying());
}

TEST_F(TaskObjectiveManagerTest, TheVoiceWaitsOnGameTime) {
    guide->StartTutorial(false);
    voice->stop();
    advance(1);
    engine->time().setTimeScale(0);
    run(1.0f);
    EXPECT_FALSE(voice->isPlaying());
    engine->time().setTimeScale(1);
    run(0.2f);
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(TaskObjectiveManagerTest, StartingWhileRunningChangesNothing) {
    guide->StartTutorial(false);
    advance(2);
    // Ignored because an order is running; a real restart would put the index back to 0.
    guide->StartTutorial();
    EXPECT_EQ(guide->index, 2);
    EXPECT_EQ(text->text, "n2");
}

TEST_F(TaskObjectiveManagerTest, ADeclinedOrderEndsAndTheNextStartsAgainFromItsOwnList) {
    guide->StartTutorial(false);
    advance(5);
    guide->EndTutorial();
    EXPECT_FALSE(voice->isPlaying());
    guide->StartTutorial(true);
    EXPECT_TRUE(eng::Log::contains("🥤 Starting tutorial WITH soda"));
    EXPECT_EQ(text->text, "s0");
    EXPECT_TRUE(guide->CurrentOrderNeedsSoda());
}

TEST_F(TaskObjectiveManagerTest, AdvancesBeforeAnyOrderAndOnAnEmptyListShowNothing) {
    advance(3);
    EXPECT_EQ(text->text, "");
    guide->normalTasks.clear();
    guide->StartTutorial(false);
    advance(2);
    EXPECT_EQ(text->text, "");
    // Without looping, each advance on the empty list counts as reaching the end, so two advances
    // log two finishes. The capture is cleared first to keep earlier lines out of the count.
    guide->loopTasks = false;
    eng::Log::clearCapture();
    advance(2);
    EXPECT_EQ(eng::Log::countContaining("Tasks Finished"), 2);
}

} // namespace
