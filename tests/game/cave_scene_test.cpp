#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

using Quillstep::PlayerController;

namespace {

constexpr const char* kCave = "Plovimar Cave Environment";

// The cave of the menu's second mode: the shift's player rig in a small cave, and two ways back
// to the menu.
class CaveSceneTest : public test::GameTest {
protected:
    void start() {
        ASSERT_TRUE(engine->scenes().loadNow(kCave)) << eng::Log::capture().back().text;
        frame();
        player = PlayerController::instance;
        hud = UIManager::instance;
        ASSERT_TRUE(player && hud);
        run(0.5f); // lands on the floor
    }
    eng::Vec3 at() const { return player->transform()->position(); }
    void walk(const char* axis, float value, float seconds) {
        auto& kit = eng::virtualInput();
        kit.setAxis(axis, value);
        run(seconds);
        kit.releaseAxis(axis);
    }

    PlayerController* player = nullptr;
    UIManager* hud = nullptr;
};

TEST_F(CaveSceneTest, LoadsCleanlyAndThePlayerWalksInUntilTheRockStopsIt) {
    start();
    for (const auto& line : eng::Log::capture())
        EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;
    EXPECT_TRUE(player->Camera);
    EXPECT_TRUE(player->holdWeaponPoint);
    EXPECT_TRUE(hud->pausePanel && hud->loadingPanel && hud->loadingImage);
    EXPECT_TRUE(player->characterController->isGrounded());

    const eng::Vec3 start = at();
    walk("Vertical", 1, 1.5f);
    EXPECT_GT(at().z - start.z, 4.0f) << "a few metres down the passage";
    EXPECT_NEAR(at().y, start.y, 0.1f) << "on the floor, neither sunk nor climbing";
    EXPECT_EQ(engine->scenes().activeName(), kCave);

    walk("Horizontal", 1, 3.0f); // sideways into the passage's wall
    EXPECT_LT(at().x, 2.2f - 0.3f) << "the wall holds";
    EXPECT_GT(at().x, 1.0f);
}

// Out through the mouth, or MAIN MENU on the pause screen: the shift's loading bar, then the menu.
TEST_F(CaveSceneTest, WalkingOutOfTheMouthOrTheMenuButtonLeadsBackToTheMenu) {
    for (const std::string way : {"walk out", "pause menu"}) {
        SCOPED_TRACE(way);
        start();
        if (way == "walk out") {
            walk("Vertical", -1, 1.2f);
            EXPECT_TRUE(hud->loadingPanel->activeSelf()) << "the trigger at the mouth starts the bar";
        } else {
            hud->PauseGame();
            hud->GameLoadingMainMenu();
        }
        run(2.5f);
        EXPECT_EQ(engine->scenes().activeName(), kCave);
        run(1.0f);
        EXPECT_EQ(engine->scenes().activeName(), "MainMenu");
    }
}

// The gaps between the pause screen's buttons, from the top: the cave has no RESTART SHIFT, and
// closes up where it stands in the shift.
std::vector<float> pauseButtonGaps(eng::GameObject& panel) {
    std::vector<eng::ui::Button*> buttons;
    panel.getComponentsInChildren(buttons, true);
    std::vector<eng::ui::Rect> rects;
    for (eng::ui::Button* b : buttons) rects.push_back(b->gameObject()->getComponent<eng::ui::RectTransform>()->screenRect());
    std::sort(rects.begin(), rects.end(), [](const auto& a, const auto& b) { return a.y > b.y; });
    std::vector<float> gaps;
    for (std::size_t i = 1; i < rects.size(); ++i) gaps.push_back(rects[i - 1].y - (rects[i].y + rects[i].height));
    return gaps;
}

TEST_F(CaveSceneTest, ThePauseScreenHasNoGapWhereTheShiftHasRestart) {
    ASSERT_TRUE(engine->scenes().loadNow("env final scene"));
    frame();
    const std::vector<float> shift = pauseButtonGaps(*UIManager::instance->pausePanel);
    ASSERT_EQ(shift.size(), 2u);
    start();
    EXPECT_EQ(pauseButtonGaps(*hud->pausePanel), std::vector<float>{shift[0]});
}

} // namespace
