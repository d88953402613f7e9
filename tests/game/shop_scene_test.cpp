#include <cmath>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/input/virtual_input.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/Scripts/DialogueManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/NightVisionLamp.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VHS_Cinematic_Effect.h"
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

// The rain is streaks that can be seen from the counter; a texture that does not load would fall
// back to dots of a drop's size, which vanish at the street's distance.
TEST_F(ShopSceneTest, TheWeatherFallsFromAboveAndItsParticlesDrawWithTexturesThatLoad) {
    ASSERT_TRUE(loadShift());
    std::vector<eng::ParticleSystem*> systems;
    for (eng::GameObject* root : engine->world().roots())
        root->getComponentsInChildren(systems, true);
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->rainyObject);
    auto* rain = GameManager::Instance->rainyObject->getComponent<eng::ParticleSystem>();
    ASSERT_TRUE(rain);
    EXPECT_FALSE(rain->texture.empty()) << "the rain is drawn as streaks";
    EXPECT_GE(rain->startSize.x, 0.2f) << "a drop a few centimetres wide is under a pixel from the counter";

    // Both fall over the stand and the street, from above.
    for (eng::GameObject* weather : {GameManager::Instance->rainyObject.get(), GameManager::Instance->snowObject.get()}) {
        weather->setActive(true);
        run(1.5f);
        auto* system = weather->getComponent<eng::ParticleSystem>();
        ASSERT_TRUE(system && system->particleCount() > 0) << weather->name;
        int above = 0, falling = 0;
        const auto drawn = system->billboards();
        const auto moving = system->particles();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            above += drawn[i].position.y > -0.6f ? 1 : 0; // at most just under the paving, hidden by it
            // Down, not sideways: a little drift at most.
            const eng::Vec3 v = moving[i].velocity;
            falling += -v.y > 3 * std::hypot(v.x, v.z) ? 1 : 0;
        }
        EXPECT_EQ(above, int(system->particleCount())) << weather->name << " under the street";
        EXPECT_EQ(falling, int(system->particleCount())) << weather->name;
        weather->setActive(false);
    }
    for (eng::ParticleSystem* system : systems) {
        if (system->texture.empty()) continue;
        EXPECT_NO_THROW(eng::Assets::load<eng::Texture>(system->texture))
            << system->gameObject()->name << ": " << system->texture;
    }
}

// What the player meets first: nothing to use before anything is aimed at, a hand-over mat that
// lies on the counter where it can be seen, and dialogue typed at a pace one reads along with.
TEST_F(ShopSceneTest, TheShiftStartsWithNothingToUseAMatOnTheCounterAndReadableTalk) {
    ASSERT_TRUE(loadShift());
    frame();
    UIManager* hud = UIManager::instance;
    ASSERT_TRUE(hud && hud->useBtn);
    EXPECT_FALSE(hud->useBtn->interactable) << "the use button starts off";

    // What is drawn, in world space: the models' own shapes.
    auto drawn = [&](const char* name) {
        eng::GameObject* o = engine->world().find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* r = o ? o->getComponent<eng::MeshRenderer>() : nullptr;
        EXPECT_TRUE(r && r->mesh) << name;
        if (!r || !r->mesh) return eng::Bounds{};
        eng::Transform* t = o->transform();
        return r->mesh->bounds().transformed(eng::math::trs(t->position(), t->rotation(), t->lossyScale()));
    };
    const eng::Bounds mat = drawn("Hand Over Mat"), counter = drawn("Counter Model");
    EXPECT_GT(mat.max.y, counter.max.y + 0.005f) << "above the counter's surface";
    EXPECT_NEAR(mat.min.y, counter.max.y, 0.005f) << "lying on it";
    EXPECT_TRUE(mat.min.x > counter.min.x && mat.max.x < counter.max.x && mat.min.z > counter.min.z &&
                mat.max.z < counter.max.z)
        << "within the counter top";

    ASSERT_TRUE(DialogueManager::Instance);
    EXPECT_GE(DialogueManager::Instance->typingSpeed, 0.03f);
    EXPECT_LE(DialogueManager::Instance->typingSpeed, 0.05f);
}

TEST_F(ShopSceneTest, LookingUpAsFarAsTheViewGoesStopsShortOfStraightUpAndNeverTurnsItOver) {
    engine->prefs().setInt("TutorialCompleted", 1);
    ASSERT_TRUE(loadShift());
    frame();
    auto* player = Quillstep::PlayerController::instance.get();
    ASSERT_TRUE(player && player->Camera);
    auto& kit = eng::virtualInput();
    kit.setAxis("Mouse Y", 20); // far more than straight up, in a few frames
    run(0.2f);
    kit.releaseAxis("Mouse Y");
    const eng::Quat view = player->Camera->rotation();
    const eng::Vec3 forward = eng::math::forwardOf(view);
    const eng::Vec3 up = view * eng::kUp;
    EXPECT_GT(forward.y, 0.99f) << "it looks up";
    EXPECT_GT(up.y, 0.0f) << "the world turned upside down";
    EXPECT_GE(player->rotationX, -90.0f);
    EXPECT_EQ(Quillstep::PlayerController{}.lowerLookLimit, -120.0f) << "the field's own default";
}

// The CCTV screen's night-vision button is as dark as its neighbours; its lamp is lit only while the
// camera shown sees in night vision, whether the button or the camera's own key switched it.
TEST_F(ShopSceneTest, TheNightVisionButtonIsLitOnlyWhileTheCameraShownIsInNightVision) {
    ASSERT_TRUE(loadShift());
    frame();
    UIManager* hud = UIManager::instance.get();
    GameManager* game = GameManager::Instance.get();
    hud->LoadCameraStatus();
    hud->cameraSelection->setActive(true);
    frame();
    eng::GameObject* button = engine->world().find("Night Vision Button");
    ASSERT_TRUE(button);
    auto* lamp = button->getComponent<NightVisionLamp>();
    ASSERT_TRUE(lamp && lamp->lamp) << "a button that only looks the same in both states reads either way";
    const eng::Color off = lamp->lamp->color;
    auto look = [&](const char* name) { return engine->world().find(name)->getComponent<eng::ui::Image>(); };
    EXPECT_EQ(look("Night Vision Button")->color, look("Previous Camera Button")->color);

    hud->ToggleNightVissionOrSimpleVission();
    frame();
    const eng::Color on = lamp->lamp->color;
    EXPECT_GT(on.g, off.g + 0.3f) << "lit";
    hud->Next();
    hud->ToggleNightVissionOrSimpleVission();
    frame();
    EXPECT_EQ(lamp->lamp->color, off);
    game->cameraSwitch[game->index]->getComponent<VHS_Cinematic_Effect>()->nightVision = 1;
    frame();
    EXPECT_EQ(lamp->lamp->color, on) << "switched on the camera itself";
}

} // namespace
