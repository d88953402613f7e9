/*
 * Loads the shift scene and drives its pause, loading and CCTV screens, mostly by calling
 * UIManager and the terminal directly, then reads back active flags, time scale, cursor lock and
 * camera states. Every test goes through start(), which fills the three pointers the checks use.
 * Game time is advanced by run(), usually once to just before a loading bar ends and once to just
 * past it, so that both sides of the moment are checked. The pointers belong to the scene that
 * start() loaded, so a test that reloads it goes back to UIManager::instance for the new HUD.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/math/rotation.h"
#include "engine/play/replayer.h"
#include "engine/ui/button.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Scripts/ComputerScreen.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GrillMover.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TutorialObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VHS_Cinematic_Effect.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

using Quillstep::PlayerController;

namespace {

// The HUD's screens on the shift's own scene: pause, the loading bars out of the shift and the
// CCTV view entered at the shop's computer.
class HudScreensTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // Written before the scene loads, so tests see the behaviour after the tutorial unless
        // they set it back to 0 ahead of start().
        engine->prefs().setInt("TutorialCompleted", 1);
    }
    // Kept out of SetUp so that a test can change prefs before the scene is loaded.
    void start() {
        ASSERT_TRUE(loadShift());
        frame();
        hud = UIManager::instance;
        game = GameManager::Instance;
        ASSERT_TRUE(hud && game);
        terminal = engine->world().find("CCTV Terminal")->getComponent<ComputerScreen>();
        ASSERT_TRUE(terminal);
    }
    // Reads the object's own flag, not its parents'. A null reference counts as not shown, so only
    // a true result proves that the object exists.
    static bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }
    // Which of the director's cameras are switched on.
    std::vector<bool> camerasOn() const {
        // One entry per camera in list order: {true, false, false} means the first of three is on.
        std::vector<bool> on;
        for (const auto& c : game->cameraSwitch)
            on.push_back(shown(c));
        return on;
    }
    // The index must lie inside cameraSwitch, as nothing here checks it.
    VHS_Cinematic_Effect* effect(int i) const {
        return game->cameraSwitch[static_cast<std::size_t>(i)]->getComponent<VHS_Cinematic_Effect>();
    }
    // The bar before the view takes about 2 s, so 2.05 s lands just after it. Nothing is asserted
    // here; a test that depends on the view being open checks inCctv() itself.
    void enterCctv() {
        terminal->UseBtn();
        run(2.05f);
    }
    bool inCctv() const { return shown(hud->cameraSelection); }

    // Borrowed from the loaded scene. After a reload the old hud serves only as an address to
    // compare with.
    UIManager* hud = nullptr;
    GameManager* game = nullptr;
    ComputerScreen* terminal = nullptr;
};

TEST_F(HudScreensTest, PauseStopsGameTimeAndResumeStartsItAgain) {
    start();
    ASSERT_TRUE(SoundManager::Instance);
    // Recording has to start before PauseGame, whose sound is the first entry expected in heard.
    recordSounds(SoundManager::Instance->sfxSound.get());
    hud->PauseGame();
    EXPECT_EQ(heard, std::vector<std::string>{"audio/pop_up.wav"});
    EXPECT_TRUE(shown(hud->pausePanel));
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    const float gameTime = engine->time().time();
    // Frames still run with the scale at 0 but add nothing to game time, so the exact float
    // comparison below holds.
    run(1.0f);
    EXPECT_FALSE(eng::virtualInput().cursorLocked()); // the mouse is free for the buttons
    EXPECT_EQ(engine->time().time(), gameTime);

    hud->ResumeGame();
    EXPECT_EQ(heard, (std::vector<std::string>{"audio/pop_up.wav", "audio/pop_back.wav"}));
    EXPECT_FALSE(shown(hud->pausePanel));
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    // The cursor is checked after some frames, not straight after ResumeGame. Of the 0.5 s run,
    // 0.4 s must show up as game time, which leaves room for frame steps.
    run(0.5f);
    EXPECT_TRUE(eng::virtualInput().cursorLocked());
    EXPECT_GT(engine->time().time(), gameTime + 0.4f);
}

TEST_F(HudScreensTest, TheMenuFromThePauseScreenRunsTheBarThenLoadsTheMenu) {
    start();
    hud->PauseGame();
    hud->GameLoadingMainMenu();
    EXPECT_EQ(engine->time().timeScale(), 1.0f); // at once: the bar runs on game time
    EXPECT_TRUE(shown(hud->loadingPanel));
    EXPECT_EQ(hud->loadingImage->fillAmount, 0.0f);
    // Half of the 3 s bar. The bounds are wide because an eased fill need not be at 0.5 here.
    run(1.5f);
    EXPECT_GT(hud->loadingImage->fillAmount, 0.4f); // filling, on the tween library's default ease
    EXPECT_LT(hud->loadingImage->fillAmount, 1.0f);
    // 1.5 + 1.4 = 2.9 s, still before the load; the 0.2 s further down makes 3.1 s and crosses it.
    run(1.4f);
    EXPECT_TRUE(shown(hud->loadingPanel));
    EXPECT_EQ(engine->scenes().activeName(), "env final scene");

    run(0.2f);
    EXPECT_EQ(engine->scenes().activeName(), "MainMenu");
    EXPECT_NE(MainMenuManager::instance, nullptr) << "the menu's hub is up";
}

TEST_F(HudScreensTest, AMenuThisBuildCannotLoadLeavesThePlayerInTheShift) {
    start();
    hud->PauseGame();
    hud->GameLoadingMainMenu();
    // A build without the menu: an assets folder with no scene at all.
    const std::filesystem::path assets = eng::Assets::root();
    // Swapped after the bar has started and before it ends at about 3 s, so it is the load at the
    // end that fails.
    eng::Assets::setRoot(assets / "audio");
    run(3.1f);
    // The root is static state, so it is put back before any check can end the test.
    eng::Assets::setRoot(assets);
    EXPECT_EQ(engine->scenes().activeName(), "env final scene");
    EXPECT_TRUE(eng::Log::contains("UIManager: staying in the shift, the scene 'MainMenu' is not available"));
    EXPECT_FALSE(shown(hud->loadingPanel));
    EXPECT_FALSE(shown(hud->pausePanel)) << "back to the shift, not to its pause screen";
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_TRUE(eng::virtualInput().cursorLocked());
}

TEST_F(HudScreensTest, RestartReloadsTheShiftAfterThreeSeconds) {
    start();
    // Set after the first load, so finding 300 at the end shows that the reload left the pref
    // alone.
    engine->prefs().setInt("Cash_Key", 300);
    hud->RestartGameLoading();
    run(2.9f);
    EXPECT_EQ(UIManager::instance.get(), hud);
    run(0.2f);
    ASSERT_TRUE(UIManager::instance);
    // The scene name is the same before and after, so a different UIManager object is the proof of
    // a reload.
    EXPECT_NE(UIManager::instance.get(), hud);
    EXPECT_EQ(engine->scenes().activeName(), "env final scene");
    EXPECT_FALSE(shown(UIManager::instance->loadingPanel));
    EXPECT_EQ(engine->prefs().getInt("Cash_Key"), 300);
}

TEST_F(HudScreensTest, RestartingTheShiftWithTheGrillOnStopsItsFrying) {
    start();
    // This pointer is read again after the reload, so the test relies on the sound manager
    // outliving the scene.
    SoundManager* sound = SoundManager::Instance;
    ASSERT_TRUE(sound && sound->friedSound);
    engine->world().find("Grill Lever")->getComponentInParent<GrillMover>()->UseBtn();
    ASSERT_TRUE(sound->friedSound->isPlaying());
    // Goes through the named buttons instead of calling UIManager, then runs 3.2 s in steps of
    // 1/60 s, past the 3 s restart.
    auto result = eng::play::runScript(
        *engine, "play-script 1\nclick \"Pause Button\"\nclick \"Restart Button\"\nrun 3.2\n", 1.0f / 60);
    ASSERT_TRUE(result.passed) << result.describe();
    ASSERT_NE(UIManager::instance.get(), hud) << "the shift was loaded again";
    EXPECT_FALSE(sound->friedSound->isPlaying()) << "frying with the new shift's grill off";
}

TEST_F(HudScreensTest, TheTerminalOpensTheCctvViewAfterItsBarAndLeavingBringsThePlayerBack) {
    start();
    terminal->GetInteractionPrompt();
    EXPECT_EQ(hud->promptText->text, "Check CCTV Footage");
    terminal->UseBtn();
    // The player's UI goes off at once, while the player object stays on until the bar has
    // finished.
    EXPECT_FALSE(shown(game->playerUI));
    EXPECT_TRUE(shown(hud->loadingPanel));
    run(1.9f);
    EXPECT_FALSE(inCctv());
    EXPECT_TRUE(shown(game->player));
    run(0.15f);
    EXPECT_TRUE(inCctv());
    EXPECT_FALSE(shown(hud->loadingPanel));
    EXPECT_FALSE(shown(game->player));
    EXPECT_EQ(camerasOn(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(eng::virtualInput().cursorLocked());

    hud->ExitCameraSelection();
    EXPECT_FALSE(inCctv());
    EXPECT_TRUE(shown(game->player));
    EXPECT_TRUE(shown(game->playerUI));
    EXPECT_EQ(camerasOn(), (std::vector<bool>{false, false, false}));
    // Panels and cameras change within the exit call itself; the cursor lock is given a frame to
    // follow.
    frame();
    EXPECT_TRUE(eng::virtualInput().cursorLocked());
    EXPECT_TRUE(PlayerController::instance->canMove); // no guided turn once the tutorial is done
}

TEST_F(HudScreensTest, TheExitKeyLeavesTheViewForGoodWhileThePlayerStillAimsAtTheTerminal) {
    start();
    PlayerController* player = PlayerController::instance;
    // From the start, turned left to the desk, looking down a little, a step closer.
    auto& kit = eng::virtualInput();
    // An axis keeps its value until it is released, so the length of each run sets how far the
    // player turns or walks. A change to look speed, walking speed or the desk's place needs new
    // durations here.
    kit.setAxis("Mouse X", -1);
    run(0.95f);
    kit.releaseAxis("Mouse X");
    kit.setAxis("Mouse Y", -1);
    run(0.15f);
    kit.releaseAxis("Mouse Y");
    kit.setAxis("Vertical", 1);
    run(0.5f);
    kit.releaseAxis("Vertical");
    run(0.5f);
    ASSERT_EQ(player->current.get(), terminal); // aimed at, so a stray use would open the view again
    enterCctv();
    ASSERT_TRUE(inCctv());
    kit.pressButton("CctvExit");
    frame();
    kit.releaseButton("CctvExit");
    EXPECT_FALSE(inCctv());
    EXPECT_FALSE(shown(hud->loadingPanel));
    // Longer than the 2 s bar, so a second opening set off by the exit key would have shown itself
    // by the end.
    run(2.5f);
    EXPECT_FALSE(inCctv());
    EXPECT_FALSE(shown(hud->loadingPanel));
    EXPECT_TRUE(shown(game->player));
}

// Through the view's own buttons, as the scene wires them.
TEST_F(HudScreensTest, NextAndPreviousWrapAndTheCameraChosenLastIsShownNextTime) {
    start();
    enterCctv();
    const auto press = [&](const char* name) {
        eng::GameObject* button = engine->world().find(name);
        ASSERT_TRUE(button && button->getComponent<eng::ui::Button>()) << name;
        button->getComponent<eng::ui::Button>()->click();
    };
    // From index 0, one step back among three cameras wraps to 2; the next step forward wraps to 0
    // and another gives 1.
    press("Previous Camera Button");
    EXPECT_EQ(game->index, 2);
    EXPECT_EQ(camerasOn(), (std::vector<bool>{false, false, true}));
    press("Next Camera Button");
    EXPECT_EQ(game->index, 0);
    press("Next Camera Button");
    EXPECT_EQ(camerasOn(), (std::vector<bool>{false, true, false}));

    // Leaving switches the cameras off but keeps index at 1, which is why the second entry shows
    // the middle camera.
    hud->ExitCameraSelection();
    enterCctv();
    EXPECT_EQ(game->index, 1);
    EXPECT_EQ(camerasOn(), (std::vector<bool>{false, true, false}));
}

TEST_F(HudScreensTest, AnIndexOutsideTheListIsBroughtBackIntoItOnEntering) {
    start();
    struct Case {
        int index, expected;
    };
    // The index is clamped, not wrapped: 7 becomes 2, the last of three, where a remainder would
    // give 1. A valid 2 stays as it is.
    for (Case c : {Case{-3, 0}, Case{7, 2}, Case{2, 2}}) {
        game->index = c.index;
        hud->LoadCameraStatus();
        EXPECT_EQ(game->index, c.expected) << c.index;
        EXPECT_TRUE(shown(game->cameraSwitch[static_cast<std::size_t>(c.expected)])) << c.index;
    }
}

TEST_F(HudScreensTest, WithNoCamerasTheViewShowsNoneAndTheButtonsDoNothing) {
    start();
    // Copied before the clear so that the cameras can still be checked once the director no longer
    // lists them.
    std::vector<eng::Ref<eng::GameObject>> cameras = game->cameraSwitch;
    game->cameraSwitch.clear();
    enterCctv();
    EXPECT_TRUE(inCctv());
    hud->Next();
    hud->Previous();
    hud->ToggleNightVissionOrSimpleVission();
    EXPECT_EQ(game->index, 0);
    for (const auto& c : cameras)
        EXPECT_FALSE(shown(c));
    hud->ExitCameraSelection();
    EXPECT_TRUE(shown(game->player));
}

TEST_F(HudScreensTest, TheNightVisionButtonFlipsEachCameraOnItsOwn) {
    start();
    struct Case {
        float before, after;
    };
    // Only values above 0.5 count as on: 0.6 goes to 0, while 0.5 and 0 go to 1. One press changes
    // all three cameras, each from its own value, so mixed states stay mixed.
    const std::vector<Case> cases = {{0.0f, 1.0f}, {0.6f, 0.0f}, {0.5f, 1.0f}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        effect(static_cast<int>(i))->nightVision = cases[i].before;
    hud->ToggleNightVissionOrSimpleVission();
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(effect(static_cast<int>(i))->nightVision, cases[i].after) << cases[i].before;
    hud->ToggleNightVissionOrSimpleVission();
    EXPECT_EQ(effect(0)->nightVision, 0.0f);
    EXPECT_EQ(effect(1)->nightVision, 1.0f);
}

TEST_F(HudScreensTest, DuringTheTutorialTheViewHidesItsPanelAndLeavingTurnsToTheShopOpenButton) {
    // Has to come before start(), to replace the 1 that SetUp wrote.
    engine->prefs().setInt("TutorialCompleted", 0);
    start();
    eng::GameObject* panel = make("Tutorial Panel");
    hud->tutorialPanel = panel;
    enterCctv();
    EXPECT_FALSE(panel->activeSelf());

    ASSERT_TRUE(TutorialObjectiveManager::instance);
    // Read before leaving, because ExitCameraSelection moves the objective on by one.
    const int objective = TutorialObjectiveManager::instance->index;
    hud->ExitCameraSelection();
    EXPECT_EQ(TutorialObjectiveManager::instance->index, objective + 1);
    EXPECT_TRUE(panel->activeSelf());
    PlayerController* player = PlayerController::instance;
    EXPECT_FALSE(player->canMove); // the guided turn holds the player
    // The turn lasts cameraMoveTime; the extra 0.1 s gets past its last frame.
    run(game->cameraMoveTime + 0.1f);
    EXPECT_TRUE(player->canMove);
    const eng::Vec3 toButton = game->lookAtShopOpenButton->position() - player->Camera->position();
    const eng::Vec3 facing = eng::math::forwardOf(player->Camera->rotation());
    // Both vectors have length 1, so the dot product is the cosine of the angle between them; 0.99
    // allows about 8 degrees.
    EXPECT_GT(glm::dot(glm::normalize(toButton), facing), 0.99f);
}

TEST_F(HudScreensTest, AfterTheTutorialTheViewLeavesTheTutorialPanelAlone) {
    start();
    eng::GameObject* panel = make("Tutorial Panel");
    hud->tutorialPanel = panel;
    enterCctv();
    EXPECT_TRUE(panel->activeSelf());
    // Switched off by hand so that an exit which wrongly showed the panel would be noticed.
    panel->setActive(false);
    hud->ExitCameraSelection();
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
