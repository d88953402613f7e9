/*
 * Tests the weather and the guided camera moves that GameManager drives, on a few hand-made
 * objects. The fixture keeps the manager on an inactive object, so a test can set the menu mode,
 * the player and the look points before start() activates it and runs a frame. The weather tests
 * then let time pass and read which of the rain and snow objects is active. The camera tests ask
 * for a move and compare headings, pitch and canMove around its end, about a second later.
 */
#include "engine/core/engine.h"
#include "engine/math/rotation.h"
#include "engine/physics/character_controller.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Scripts/GameManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

using Quillstep::PlayerController;

namespace {

class GameManagerTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // The mode is static and outlives a test, so a value left by an earlier one has to be
        // cleared here.
        MainMenuManager::modeIndex = 0;
        rain = make("Rain");
        snow = make("Snow");
        rain->setActive(false);
        snow->setActive(false);
        director = make("Game Manager");
        director->setActive(false);
        manager = director->addComponent<GameManager>();
        manager->rainyObject = rain;
        manager->snowObject = snow;
    }
    void start() {
        director->setActive(true);
        frame();
    }
    // A player body at the origin facing +Z with its camera node.
    PlayerController* makePlayer() {
        eng::GameObject* body = make("Player");
        // Inactive while it is put together, so the controller is switched on only when its Camera
        // is set.
        body->setActive(false);
        body->addComponent<eng::CharacterController>();
        auto* player = body->addComponent<PlayerController>();
        eng::GameObject* camNode = make("Camera", body);
        // With the body at height 1 this puts the eye at 1.7, the height from which the tests work
        // out their targets.
        camNode->transform()->setLocalPosition({0, 0.7f, 0});
        camNode->addComponent<eng::Camera>();
        player->Camera = camNode->transform();
        body->setActive(true);
        return player;
    }
    eng::Transform* point(eng::Vec3 at) {
        eng::GameObject* o = make("Target");
        o->transform()->setPosition(at);
        return o->transform();
    }
    // Having both on gets a word of its own, so that fault cannot pass for rain or snow.
    const char* weather() const {
        return rain->activeSelf() ? (snow->activeSelf() ? "both" : "rain")
                                  : (snow->activeSelf() ? "snow" : "clear");
    }

    eng::GameObject* rain = nullptr;
    eng::GameObject* snow = nullptr;
    eng::GameObject* director = nullptr;
    GameManager* manager = nullptr;
};

// Clear lasts 60 seconds, rain and snow 90 each. The checks fall at 59.9, 60.1, 150.1, 240.1 and
// 300.1 seconds, just before the first change and then just after each one.
TEST_F(GameManagerTest, WeatherCyclesOnRealTimeAlsoWhilePaused) {
    start();
    engine->time().setTimeScale(0);
    run(59.9f);
    EXPECT_STREQ(weather(), "clear");
    run(0.2f);
    EXPECT_STREQ(weather(), "rain");
    engine->time().setTimeScale(1);
    run(90.0f);
    EXPECT_STREQ(weather(), "snow");
    run(90.0f);
    EXPECT_STREQ(weather(), "clear");
    run(60.0f);
    EXPECT_STREQ(weather(), "rain");
}

TEST_F(GameManagerTest, TheMenuModeFixesTheWeather) {
    struct Case {
        int mode;
        const char* weather;
    };
    for (Case c : {Case{1, "rain"}, Case{2, "snow"}}) {
        MainMenuManager::modeIndex = c.mode;
        // Begins with the wrong one active, snow for the rain mode and the other way round, so the
        // manager must switch one off as well as the other on.
        rain->setActive(c.mode == 2);
        snow->setActive(c.mode == 1);
        director->setActive(false);
        manager = director->addComponent<GameManager>();
        manager->rainyObject = rain;
        manager->snowObject = snow;
        start();
        EXPECT_STREQ(weather(), c.weather) << c.mode;
        // No spell of the cycle lasts longer than 90 seconds, so 200 go well beyond one.
        run(200);
        EXPECT_STREQ(weather(), c.weather) << c.mode;
        engine->world().destroy(manager);
        frame();
    }
}

TEST_F(GameManagerTest, ACameraMoveFreezesThePlayerTurnsCameraAndBodyAndSyncsThePitch) {
    PlayerController* player = makePlayer();
    manager->player = player->gameObject();
    manager->playerTransform = player->transform();
    // Below and to the right: the camera ends looking down 10 degrees, read back as 350.
    const eng::Vec3 eye{0, 1.7f, 0};
    // tan(10°) * 5 is about 0.88: a point 5 to the side and 0.88 lower is seen 10 degrees below
    // level.
    const float down = std::tan(glm::radians(10.0f)) * 5;
    manager->lookAtPosition = point(eye + eng::Vec3{5, -down, 0});
    player->transform()->setPosition({0, 1, 0});
    start();

    manager->MoveCameraToSwitchBoard();
    EXPECT_FALSE(player->canMove);
    run(0.5f);
    EXPECT_FALSE(player->canMove);
    run(0.6f);
    EXPECT_TRUE(player->canMove);
    // Looking down is positive in rotationX, and it must match where the camera ended, or the next
    // look would make the view jump.
    EXPECT_NEAR(player->rotationX, 10.0f, 0.2f);
    EXPECT_NEAR(eng::math::heading(player->transform()->forward()), 90.0f, 0.5f);
    EXPECT_NEAR(eng::math::heading(player->Camera->forward()), 90.0f, 0.5f);
}

TEST_F(GameManagerTest, APitchUpReadAsThreeHundredFiftyBecomesMinusTen) {
    PlayerController* player = makePlayer();
    const eng::Vec3 eye{0, 1.7f, 0};
    // The same 0.88 over a distance of 5, but upwards and straight ahead, so only the pitch
    // changes.
    manager->lookAtLCDScreen = point(eye + eng::Vec3{0, std::tan(glm::radians(10.0f)) * 5, 5});
    player->transform()->setPosition({0, 1, 0});
    start();
    manager->MoveCameraToLCDScreen();
    run(1.1f);
    EXPECT_NEAR(player->Camera->localEulerAngles().x, 350.0f, 0.2f);
    // The camera's angle reads 350, and the player's pitch needs the signed form: 350 - 360 = -10.
    EXPECT_NEAR(player->rotationX, -10.0f, 0.2f);
}

TEST_F(GameManagerTest, WithoutThePlayerObjectOnlyTheCameraTurns) {
    PlayerController* player = makePlayer();
    manager->playerTransform = player->transform(); // `player` left unset
    manager->lookAtShopOpenButton = point({-5, 1.7f, 0});
    player->transform()->setPosition({0, 1, 0});
    start();
    manager->MoveCameraToShopOpenBtn();
    run(0.98f); // just before the end: after it the look takes the camera back to the body's heading
    EXPECT_FALSE(player->canMove);
    // The wide tolerance allows for the last bit of the turn, as the move has not quite ended.
    EXPECT_NEAR(eng::math::heading(player->Camera->forward()), 270.0f, 4.0f);
    EXPECT_NEAR(eng::math::heading(player->transform()->forward()), 0.0f, 0.01f);
}

} // namespace
