#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "tests/support/game_fixture.h"

namespace {

class ShopSceneTest : public test::GameTest {};

TEST_F(ShopSceneTest, LoadsCleanlyWithEveryPartInPlace) {
    ASSERT_TRUE(loadShift()) << eng::Log::capture().back().text;
    frame();
    for (const auto& line : eng::Log::capture())
        EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;

    ASSERT_TRUE(UIManager::instance);
    ASSERT_TRUE(GameManager::Instance);
    ASSERT_TRUE(SoundManager::Instance);
    ASSERT_TRUE(TaskObjectiveManager::instance);
    ASSERT_TRUE(Quillstep::PlayerController::instance);
    EXPECT_TRUE(Quillstep::PlayerController::instance->Camera);
    EXPECT_TRUE(Quillstep::PlayerController::instance->holdWeaponPoint);
    EXPECT_EQ(TaskObjectiveManager::instance->normalTasks.size(), 15u);
    EXPECT_EQ(TaskObjectiveManager::instance->tasksWithSoda.size(), 16u);
    EXPECT_EQ(GameManager::Instance->cameraSwitch.size(), 3u);
    EXPECT_TRUE(GameManager::Instance->rainyObject);
    EXPECT_TRUE(GameManager::Instance->snowObject);

    for (const char* name : {"Board", "Lavash Station", "Sauce Station", "Salad Station", "Cheese Station",
                             "Meat Station", "Meat Extractor", "Give Shawarma", "Grill Lever", "Fridge Door",
                             "Back Door", "Shop Shutter", "CCTV Terminal", "Gun", "Start Point", "Pool Point",
                             "Counter Point", "Decline Point", "Exit Point"})
        EXPECT_NE(engine->world().find(name), nullptr) << name;
}

} // namespace
