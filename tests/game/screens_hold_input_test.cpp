// The shift's screens hold the player's input, played through the real keys: under the pause
// screen no key reaches the shop, the CCTV view or the player, the pointer is captured only while
// the player walks the shift, and the back key leaves a running loading bar alone.

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/math/rotation.h"
#include "engine/play/replayer.h"
#include "game/Scripts/ComputerScreen.h"
#include "game/Scripts/DoorInteractable.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/TutorialObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VHS_Cinematic_Effect.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

using Quillstep::PlayerController;

class ScreensHoldInputTest : public test::GameTest {
protected:
    // Stores the tutorial flag before the scene loads, so that the shift starts with it, and runs
    // a frame before reading the singletons. It returns void because the ASSERT macros leave by a
    // plain return.
    void start(int tutorialCompleted = 1) {
        engine->prefs().setInt("TutorialCompleted", tutorialCompleted);
        ASSERT_TRUE(loadShift());
        frame();
        hud = UIManager::instance;
        game = GameManager::Instance;
        player = PlayerController::instance;
        ASSERT_TRUE(hud && game && player);
        run(0.5f); // the player settles on the floor
    }
    // Adds the script's header line and steps the engine at 60 frames a second. Callers end every
    // script line with a newline themselves.
    void play(const std::string& lines) {
        auto result = eng::play::runScript(*engine, "play-script 1\n" + lines, 1.0f / 60);
        ASSERT_TRUE(result.passed) << result.describe();
    }
    // A null reference counts as not shown, so a check for a hidden panel also passes when there
    // is no panel.
    static bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }
    static bool captured() { return eng::virtualInput().cursorLocked(); }
    bool inCctv() const { return shown(hud->cameraSelection); }
    void enterCctv() {
        engine->world().find("CCTV Terminal")->getComponent<ComputerScreen>()->UseBtn();
        // The view is looked for after 2.1 seconds, not straight after the use.
        run(2.1f);
        ASSERT_TRUE(inCctv());
    }
    // Turns the view onto a point at once, as the guided turns do.
    void faceTowards(eng::Vec3 target) {
        const eng::Vec3 to = target - player->cam->transform()->position();
        // The turn is split in two: the body takes the heading, the camera the pitch. Pitch is
        // positive looking down: a target 1 below and 1 ahead gives atan2(1, 1), 45 degrees.
        // rotationX is written along with the camera's own rotation so that the two agree.
        player->transform()->setRotation(eng::math::fromEuler({0, eng::math::heading(to), 0}));
        player->rotationX = glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)));
        player->Camera->setLocalRotation(eng::math::angleAxis(player->rotationX, eng::kRight));
        // The player's aim follows the new view only after a frame; the door test reads
        // player->current right after this.
        frame();
    }

    // Null until start() fills them, so each test calls it first.
    UIManager* hud = nullptr;
    GameManager* game = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(ScreensHoldInputTest, UnderThePauseScreenTheUseAndJumpKeysDoNothingAndWorkAgainAfterIt) {
    start();
    auto* door = engine->world().find("Fridge Door")->getComponent<DoorInteractable>();
    faceTowards(door->transform()->position());
    // Without this check a door that stays shut under the pause would prove nothing: E might
    // simply have had no target.
    ASSERT_EQ(player->current.get(), door) << "aimed at the fridge door";
    const float height = player->transform()->position().y;

    play("click \"Pause Button\"\npress E\npress Space\nrun 0.3\n");
    EXPECT_FALSE(door->isOpen) << "E opened the fridge under the pause screen";
    play("click \"Resume Button\"\nrun 0.3\n");
    EXPECT_LT(player->transform()->position().y, height + 0.05f) << "Space under the pause jumped after it";

    play("press E\nrun 0.3\n");
    EXPECT_TRUE(door->isOpen) << "the same key opens it while the player walks";
}

TEST_F(ScreensHoldInputTest, UnderThePauseScreenTheTutorialsSkipKeyDoesNothing) {
    start(0);
    ASSERT_TRUE(TutorialObjectiveManager::instance);
    ASSERT_TRUE(shown(hud->tutorialPanel));
    play("press Escape\nwait 0.2\npress Tab\nrun 0.2\npress Escape\nrun 0.2\n");
    EXPECT_TRUE(shown(hud->tutorialPanel)) << "Tab skipped the tutorial under the pause screen";
    // The flag must still read as the 0 that start(0) stored, so a skip that hid no panel but
    // marked the tutorial done would fail here.
    EXPECT_EQ(engine->prefs().getInt("TutorialCompleted", 0), 0);
}

TEST_F(ScreensHoldInputTest, PausedInTheCctvViewItsKeysWaitAndThePointerStaysFree) {
    start();
    enterCctv();
    EXPECT_FALSE(captured());
    const int camera = game->index;
    // The effect belongs to the camera in view now. The index check after the keys shows that it
    // is still the same camera whose night vision is compared.
    auto* effect = game->cameraSwitch[static_cast<std::size_t>(camera)]->getComponent<VHS_Cinematic_Effect>();
    const float nightVision = effect->nightVision;

    play("press Escape\nwait 0.2\npress Q\npress N\npress D\nrun 0.2\n");
    EXPECT_TRUE(inCctv()) << "Q left the view under the pause screen";
    EXPECT_EQ(game->index, camera);
    EXPECT_EQ(effect->nightVision, nightVision);
    EXPECT_FALSE(captured());

    play("press Escape\nrun 0.2\n"); // back to the view, whose buttons want the pointer
    EXPECT_TRUE(inCctv());
    EXPECT_FALSE(shown(hud->pausePanel));
    EXPECT_FALSE(captured()) << "the second Escape captured the pointer in the CCTV view";

    // The counterpart of the paused check: N does change the value here, so its standing still
    // before was the pause's doing.
    play("press N\nrun 0.1\n");
    EXPECT_NE(effect->nightVision, nightVision) << "N works the view's night vision";
    play("press Q\nrun 0.1\n");
    EXPECT_FALSE(inCctv());
    EXPECT_TRUE(captured()) << "walking again";
}

TEST_F(ScreensHoldInputTest, TheBackKeyLeavesALoadingBarToRunToItsEnd) {
    start();
    hud->showLoadingPanelOnOtherScreen();
    play("wait 0.5\npress Escape\nrun 0.3\n");
    EXPECT_EQ(engine->time().timeScale(), 1.0f) << "the bar stopped";
    EXPECT_FALSE(shown(hud->pausePanel)) << "a pause screen hidden under the bar";
    EXPECT_FALSE(captured());
    // With the 0.5 and 0.3 seconds of the script this makes 2.2 seconds since the bar appeared.
    // Had the back key halted it, the CCTV view would not be open by now.
    run(1.4f);
    EXPECT_TRUE(inCctv()) << "the bar ran to its end";
}

TEST_F(ScreensHoldInputTest, UnderALoadingBarThePlayerNeitherWalksNorTurns) {
    start();
    const eng::Vec3 where = player->transform()->position();
    const eng::Quat facing = player->transform()->rotation();
    hud->showLoadingPanelOnOtherScreen();
    play("hold W\nmouse move 200 0\nwait 1\nrelease W\nrun 0.1\n");
    EXPECT_LT(glm::length(player->transform()->position() - where), 0.01f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so 0.9999 lets through about 1.6
    // degrees.
    EXPECT_GT(std::abs(glm::dot(player->transform()->rotation(), facing)), 0.9999f);
}

} // namespace
