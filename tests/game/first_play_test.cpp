// The first-play script of tests/play replayed in-process, with what the script cannot see: the
// tutorial's objective at each step, the guided turns, and the coins after each customer. Then
// the second run's script on the same preferences.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/play/replayer.h"
#include "game/Scripts/TutorialObjectiveManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

struct Moment {
    int objective = -2;
    bool canMove = true;
    int coins = 0;
};

class FirstPlayTest : public test::GameTest {
protected:
    static std::string script(const std::string& file) {
        std::ifstream in(std::string(SN_TEST_DIR) + "/play/" + file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replays a script on the shift as the game starts it, noting the state when a line is logged.
    eng::play::ReplayResult replay(const std::string& file) {
        auto parsed = eng::play::parseScript(script(file));
        EXPECT_TRUE(std::holds_alternative<eng::play::Script>(parsed)) << file;
        eng::play::ReplayOptions options;
        options.beforeFirstFrame = [this](eng::Engine&) {
            if (!loadShift()) return false;
            eng::Log::info("Scene env final scene loaded"); // as the game says once its scene is up
            return true;
        };
        eng::play::Replayer replayer(*engine, std::get<eng::play::Script>(parsed), options);
        const int listener = eng::Log::addListener([this](const eng::LogLine& line) {
            TutorialObjectiveManager* tutorial = TutorialObjectiveManager::instance;
            Quillstep::PlayerController* player = Quillstep::PlayerController::instance;
            seen[line.text] = {tutorial ? tutorial->index : -2, player ? player->canMove : true,
                               engine->prefs().getInt("Cash_Key")};
        });
        auto result = replayer.runToEnd();
        eng::Log::removeListener(listener);
        return result;
    }
    std::map<std::string, Moment> seen;
};

TEST_F(FirstPlayTest, TheTutorialInOrderThenARefusalAndTwoShotsThenASecondRunWithoutTutorial) {
    auto first = replay("first_play.play");
    ASSERT_TRUE(first.passed) << first.describe();

    // Each device moved the tutorial on in turn; the back door and the grill turned the view.
    EXPECT_EQ(seen["fridge open"].objective, 1);
    EXPECT_TRUE(seen["fridge open"].canMove);
    EXPECT_EQ(seen["back door shut, turning"].objective, 2);
    EXPECT_FALSE(seen["back door shut, turning"].canMove) << "the turn to the switch board";
    EXPECT_EQ(seen["grill on, turning"].objective, 3);
    EXPECT_FALSE(seen["grill on, turning"].canMove) << "the turn to the CCTV screen";
    EXPECT_EQ(seen["cctv left, turning"].objective, 4);
    EXPECT_FALSE(seen["cctv left, turning"].canMove) << "the turn to the shutter";
    EXPECT_EQ(seen["Tutorial Ended / Skipped"].objective, 5)
        << "the shutter moved it past the last objective";
    EXPECT_EQ(engine->prefs().getInt("TutorialCompleted"), 1);

    // A refusal pays 150, a horror customer shot pays 150, an ordinary one shot costs 150.
    EXPECT_EQ(seen["refused one"].coins, 150);
    EXPECT_EQ(seen["shot a horror one"].coins, 300);
    EXPECT_EQ(seen["shot an ordinary one"].coins, 150);

    seen.clear();
    auto second = replay("second-run/second_play.play");
    ASSERT_TRUE(second.passed) << second.describe();
    EXPECT_FALSE(TutorialObjectiveManager::instance->tutorialPanel->activeSelf());
    EXPECT_EQ(TutorialObjectiveManager::instance->index, -1) << "no objective was shown";
    EXPECT_TRUE(Quillstep::PlayerController::instance->canMove) << "the start zone turned nothing";
}

} // namespace
