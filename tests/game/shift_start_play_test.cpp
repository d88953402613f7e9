// The start of a shift played the way a player plays it: scripted touch input on the real scene.

#include <string>

#include "engine/core/engine.h"
#include "engine/play/replayer.h"
#include "engine/render/outline.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GiveShawarma.h"
#include "game/Scripts/ShawarmaManager.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

class ShiftStartTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        engine->prefs().setFloat("BGVolume", 0);        // music off: what is heard is the player
        engine->prefs().setInt("TutorialCompleted", 1); // and no tutorial voice
        ASSERT_TRUE(loadShift());
        eng::GameObject* mat = engine->world().find("Give Shawarma");
        ASSERT_NE(mat, nullptr);
        handOver = mat->getComponent<GiveShawarma>();
        ASSERT_NE(handOver, nullptr);
        ASSERT_TRUE(handOver->objectOutline);
        // A rolled shawarma waits on the board, so the hand-over mat can be aimed at.
        ASSERT_TRUE(ShawarmaManager::Instance);
        ShawarmaManager::Instance->completeRollShawarma->setActive(true);
        player = Quillstep::PlayerController::instance;
        hud = UIManager::instance;
    }

    void play(const std::string& lines) {
        auto result = eng::play::runScript(*engine, "play-script 1\n" + lines, 1.0f / 60.0f);
        ASSERT_TRUE(result.passed) << result.describe();
    }
    double heard(const std::string& lines) {
        eng::AudioSystem* audio = eng::system<eng::AudioSystem>();
        audio->startCapture(10);
        play(lines);
        double sum = 0;
        for (float v : audio->captured())
            sum += double(v) * v;
        return audio->captured().empty() ? 0 : std::sqrt(sum / double(audio->captured().size()));
    }
    bool offered() const { return hud->root->activeSelf() && handOver->objectOutline->enabled(); }

    GiveShawarma* handOver = nullptr;
    Quillstep::PlayerController* player = nullptr;
    UIManager* hud = nullptr;
};

TEST_F(ShiftStartTest, WalkToTheCounterAimAtItAndLookAwayWhileTheWeatherTurns) {
    const double firstFrame = engine->time().unscaledTimePrecise();
    EXPECT_LT(heard("run 0.5\n"), 1e-4) << "standing still is silent";

    // Walk from the start point to the counter: footsteps all the way.
    EXPECT_GT(heard("axis Vertical 1\nwait 1.2\nrelease axis Vertical\n"), 1e-3) << "footsteps";
    const eng::Vec3 at = player->transform()->position();
    EXPECT_GT(at.z, 0.4f) << "reached the counter";
    EXPECT_LT(at.z, 0.95f) << "and stopped at it";

    // Look down at the hand-over mat on the counter: its prompt and outline.
    play("axis \"Mouse Y\" -3\nwait 0.1\nrelease axis \"Mouse Y\"\nrun 0.1\n");
    EXPECT_TRUE(offered());
    EXPECT_EQ(hud->promptText->text, "Give it to customer");
    EXPECT_TRUE(hud->useBtn->interactable);

    // Turn round: nothing is offered.
    play("axis \"Mouse X\" 6\nwait 0.25\nrelease axis \"Mouse X\"\nrun 0.1\n");
    EXPECT_FALSE(hud->root->activeSelf());
    EXPECT_FALSE(handOver->objectOutline->enabled());
    EXPECT_FALSE(hud->useBtn->interactable);

    // The weather cycle: clear for the first minute, rain at 60 s, also with the game paused.
    GameManager* director = GameManager::Instance;
    engine->time().setTimeScale(0);
    const double sinceStart = engine->time().unscaledTimePrecise() - firstFrame;
    play("run " + std::to_string(59.5 - sinceStart) + "\n");
    EXPECT_FALSE(director->rainyObject->activeSelf());
    play("run 1\n");
    EXPECT_TRUE(director->rainyObject->activeSelf());
    EXPECT_FALSE(director->snowObject->activeSelf());
}

} // namespace
