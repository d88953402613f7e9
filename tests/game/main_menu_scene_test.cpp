#include <algorithm>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"
#include "game/Major Scripts/DailyReward.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Major Scripts/PlayerSelection.h"
#include "game/Major Scripts/RateUs.h"
#include "game/Major Scripts/ShowelSelection.h"
#include "game/Major Scripts/StoreLinks.h"
#include "game/Scripts/SoundManager.h"
#include "tests/support/game_fixture.h"

namespace {

class MainMenuSceneTest : public test::GameTest {
protected:
    void TearDown() override {
        MainMenuManager::modeIndex = 0;
        test::GameTest::TearDown();
    }

    bool loadMenu() {
        if (!engine->scenes().loadNow("MainMenu")) return false;
        frame();
        hub = MainMenuManager::instance;
        return hub != nullptr;
    }
    // Hidden objects too: most screens start switched off.
    eng::GameObject* find(std::string_view name) {
        for (eng::GameObject* root : engine->world().roots())
            if (eng::GameObject* o = findBelow(root, name)) return o;
        return nullptr;
    }
    static eng::GameObject* findBelow(eng::GameObject* o, std::string_view name) {
        if (o->name == name) return o;
        for (eng::Transform* child : o->transform()->children())
            if (eng::GameObject* found = findBelow(child->gameObject(), name)) return found;
        return nullptr;
    }
    bool shown(const char* name) {
        eng::GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    // A click as the player's pointer would give it: refused when the button is hidden or covered.
    void click(const char* name) {
        eng::GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(eng::system<eng::ui::UiSystem>()->clickObject(*o), "") << name;
        frame();
    }

    MainMenuManager* hub = nullptr;
};

TEST_F(MainMenuSceneTest, LoadsCleanlyWithEveryReferenceOfTheHubAndTheCalendarSet) {
    ASSERT_TRUE(loadMenu()) << eng::Log::capture().back().text;
    for (const auto& line : eng::Log::capture())
        EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;

    EXPECT_TRUE(hub->CoinsCounter && hub->CoinsParticles && hub->LoadingPanel && hub->LoadingFill);
    EXPECT_TRUE(hub->playerSelection && hub->toolSelection && hub->dailyRewardPanel && hub->rewardPanel);
    EXPECT_TRUE(hub->panel1 && hub->panel2 && hub->panel3 && hub->panel4);
    EXPECT_TRUE(hub->modeSelectionPanel1 && hub->modeSelectionPanel2 && hub->daySelectionPanel);
    EXPECT_TRUE(hub->bgSlider && hub->sfxSlider);
    EXPECT_EQ(hub->LoadingFill->type, eng::ui::Image::Type::Filled);

    auto* calendar = find("Daily Reward")->getComponent<DailyReward>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->dayButtons.size(), 7u);
    EXPECT_EQ(calendar->rewards.size(), 7u);
    EXPECT_EQ(calendar->lockedImage.size(), 7u);
    for (const auto& day : calendar->dayButtons) {
        ASSERT_TRUE(day);
        ASSERT_GT(day->transform()->childCount(), 3u);
        EXPECT_EQ(day->transform()->child(3)->gameObject()->name, "Claimed Mark") << day->gameObject()->name;
    }
    EXPECT_TRUE(calendar->doubleRewardPanel && calendar->dailyRewardGiveText && calendar->timerText);

    auto* characters = find("Character Shop")->getComponent<PlayerSelection>();
    auto* tools = find("Tool Shop")->getComponent<ShowelSelection>();
    ASSERT_TRUE(characters && tools);
    EXPECT_EQ(characters->CatModels.size(), 5u);
    EXPECT_EQ(tools->ShowelModels.size(), 7u);
    for (ItemShop* shop : {static_cast<ItemShop*>(characters), static_cast<ItemShop*>(tools)})
        EXPECT_TRUE(shop->MenuCharacter && shop->lockedSprite && shop->buyButton && shop->selectButton &&
                    shop->videoButton && shop->priceTag && shop->noMoneyImage && shop->congratulationImage);
    EXPECT_TRUE(characters->CoinsPanel && tools->coinsHolder);

    auto* rating = find("Rate Panel")->getComponent<RateUs>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->stars.size(), 5u);
    EXPECT_TRUE(rating->ThanksBtn && rating->VisitBtn && rating->ActiveSprite && rating->DullSprite);

    // Every button of every screen, hidden ones too, calls something that is there.
    std::vector<eng::ui::Button*> buttons;
    for (eng::GameObject* root : engine->world().roots())
        root->getComponentsInChildren(buttons, true);
    for (eng::ui::Button* button : buttons) {
        for (const auto& call : button->onClick.calls) {
            ASSERT_TRUE(call.target) << button->gameObject()->name << " " << call.method;
            EXPECT_TRUE(eng::ui::hasMethod(*call.target, call.method)) << button->gameObject()->name;
        }
    }
    EXPECT_GT(buttons.size(), 40u);
}

// The menu brings the sound manager when it is the first scene that has one: its music plays and
// the sliders show and set the volumes from the first visit on.
TEST_F(MainMenuSceneTest, TheRatePanelSaysClickWithAMouseAndTapAfterATouch) {
    ASSERT_TRUE(loadMenu());
    find("Rate Panel")->setActive(true);
    frame();
    eng::GameObject* text = findBelow(find("Rate Panel"), "Text");
    ASSERT_TRUE(text);
    const std::string& said = text->getComponent<eng::ui::Text>()->text;
    EXPECT_EQ(said, "Click the stars to rate the game.");
    eng::Input& input = eng::input();
    input.injectTouch(3, eng::TouchPhase::Began, {40, 40});
    frame();
    input.injectTouch(3, eng::TouchPhase::Ended, {40, 40});
    frame();
    EXPECT_EQ(said, "Tap the stars to rate the game.");
    input.injectMouseButton(0, true);
    frame();
    input.injectMouseButton(0, false);
    frame();
    EXPECT_EQ(said, "Click the stars to rate the game.");
}

TEST_F(MainMenuSceneTest, TheSlidersAreLiveOnTheFirstVisit) {
    engine->prefs().setInt("DailyRewardPanel", 1);
    ASSERT_TRUE(loadMenu());
    ASSERT_NE(SoundManager::Instance, nullptr);
    click("Settings Button"); // the sliders' panel shows for the first time
    EXPECT_FLOAT_EQ(hub->bgSlider->value(), 0.7f);
    EXPECT_FLOAT_EQ(hub->sfxSlider->value(), 1.0f);
    hub->bgSlider->setValue(0.3f);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("BGVolume", 0), 0.3f);
}

// The shops show models, not names: every character and tool is drawn from its meshes.
TEST_F(MainMenuSceneTest, TheShopsModelsAndTheMenuCharacterAreMeshes) {
    ASSERT_TRUE(loadMenu());
    auto drawn = [&](const std::string& name) {
        eng::GameObject* o = find(name);
        if (!o) return 0;
        std::vector<eng::MeshRenderer*> renderers;
        o->getComponentsInChildren(renderers, true);
        int meshes = 0;
        for (eng::MeshRenderer* r : renderers)
            meshes += r->mesh && r->mesh->indices.size() > 30;
        return meshes;
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(drawn("Cat Model " + std::to_string(i)), 4) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_GE(drawn("Showel Model " + std::to_string(i)), 2) << i;
    EXPECT_GE(drawn("Menu Character"), 4);
    EXPECT_FALSE(shown("Cat Model 0")) << "hidden until a shop shows it";
    EXPECT_TRUE(shown("Menu Character"));
}

// The first start shows the calendar over the menu; once it is closed, PLAY leads through the
// loading bar to the character shop, alone on the screen.
TEST_F(MainMenuSceneTest, TheCalendarComesFirstThenPlayOpensTheCharacterShopBehindTheBar) {
    ASSERT_TRUE(loadMenu());
    EXPECT_TRUE(shown("Daily Reward Panel"));
    EXPECT_NE(eng::system<eng::ui::UiSystem>()->clickObject(*find("Play Button")), "")
        << "covered by the calendar";
    click("Close Daily Reward Button");
    click("Play Button");
    EXPECT_TRUE(shown("Loading Panel"));
    EXPECT_FALSE(shown("Main Screen"));
    run(5.1f);
    EXPECT_FALSE(shown("Loading Panel"));
    EXPECT_TRUE(shown("Character Shop"));
    EXPECT_FALSE(shown("Menu Character"));
    run(1.4f); // the first opening's parade of the five characters
    EXPECT_TRUE(shown("Cat Model 0"));
    EXPECT_TRUE(shown("Character Select Button"));
    EXPECT_TRUE(shown("Coins Bar"));

    click("Next Character Button");
    EXPECT_TRUE(shown("Cat Model 1"));
    EXPECT_TRUE(shown("Character Buy Button"));
    click("Character Buy Button"); // 0 coins: not enough
    EXPECT_TRUE(shown("No Money Image"));
    click("No Money Ok Button");
    EXPECT_FALSE(shown("No Money Image"));

    click("Character Shop Forward Button");
    run(5.1f);
    EXPECT_FALSE(shown("Character Shop"));
    EXPECT_TRUE(shown("Tool Shop"));
    EXPECT_TRUE(shown("Showel Model 0"));
    click("Tool Shop Back Button");
    EXPECT_TRUE(shown("Character Shop"));
    click("Character Shop Back Button");
    EXPECT_TRUE(shown("Main Screen"));
    EXPECT_TRUE(shown("Menu Character"));
    EXPECT_TRUE(shown("Coins Bar"));
}

// The weather buttons hand their choice to the shift and go on to the night; the night's button
// loads the shift 4 s later.
TEST_F(MainMenuSceneTest, WeatherThenNightLeadToTheShift) {
    engine->prefs().setInt("DailyRewardPanel", 1);
    ASSERT_TRUE(loadMenu());
    EXPECT_FALSE(shown("Daily Reward Panel"));
    hub->modeSelectionPanel2->setActive(true);
    click("Snow Button");
    EXPECT_EQ(MainMenuManager::modeIndex, 2);
    run(5.1f);
    EXPECT_TRUE(shown("Day Selection Panel"));
    EXPECT_FALSE(shown("Mode Selection Panel 2"));
    click("Day Back Button");
    EXPECT_TRUE(shown("Mode Selection Panel 2"));
    click("Rain Button");
    EXPECT_EQ(MainMenuManager::modeIndex, 1);
    run(5.1f);
    click("Night 1 Button");
    EXPECT_EQ(engine->prefs().getInt("SelectedMode", 0), 1);
    run(4.1f);
    EXPECT_EQ(engine->scenes().activeName(), "env final scene");
}

// The first mode screen stays on under the later ones (the menu switches it on again beside
// them); each later screen covers it and takes the clicks.
TEST_F(MainMenuSceneTest, LaterScreensCoverTheFirstModeScreen) {
    engine->prefs().setInt("DailyRewardPanel", 1);
    ASSERT_TRUE(loadMenu());
    for (const char* later : {"Panel 2", "Mode Selection Panel 2", "Day Selection Panel"}) {
        hub->modeSelectionPanel1->setActive(true);
        find(later)->setActive(true);
        frame();
        EXPECT_NE(eng::system<eng::ui::UiSystem>()->clickObject(*find("Stand Mode Button")), "") << later;
        find(later)->setActive(false);
    }
}

TEST_F(MainMenuSceneTest, TheStorePageButtonBesideMoreGamesOpensOurCrossPromotionPage) {
    std::vector<std::string> opened;
    engine->app().setUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    engine->prefs().setInt("DailyRewardPanel", 1);
    ASSERT_TRUE(loadMenu());
    click("Store Page Button");
    ASSERT_FALSE(StoreLinks::get().crossPromotionUrl.empty());
    EXPECT_EQ(opened, std::vector<std::string>{StoreLinks::get().crossPromotionUrl});
}

// On a phone held sideways at 16:9 and at 20:9, every button lies on the screen and none under
// the banner, which the ad triggers put at the top centre (320 x 50 dp, 360 dp across the short
// side); the medium rectangle shows only over the loading overlay, which has no button.
TEST_F(MainMenuSceneTest, NoButtonLiesOffTheScreenOrUnderTheBanner) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        eng::Screen::setSize(w, h);
        ASSERT_TRUE(loadMenu());
        const float dp = float(std::min(w, h)) / 360;
        const eng::ui::Rect banner{(w - 320 * dp) / 2, h - 50 * dp, 320 * dp, 50 * dp};
        std::vector<eng::ui::Button*> buttons;
        for (eng::GameObject* root : engine->world().roots())
            root->getComponentsInChildren(buttons, true);
        for (eng::ui::Button* button : buttons) {
            const eng::ui::Rect r = button->gameObject()->getComponent<eng::ui::RectTransform>()->screenRect();
            const std::string what = button->gameObject()->name + " at " + std::to_string(w) + "x" + std::to_string(h);
            EXPECT_GE(r.x, 0) << what;
            EXPECT_GE(r.y, 0) << what;
            EXPECT_LE(r.x + r.width, float(w)) << what;
            EXPECT_LE(r.y + r.height, float(h)) << what;
            const bool apart = r.x + r.width <= banner.x || r.x >= banner.x + banner.width ||
                               r.y + r.height <= banner.y || r.y >= banner.y + banner.height;
            EXPECT_TRUE(apart) << what << " lies under the banner";
        }
        EXPECT_FALSE(find("Loading Panel")->getComponentInChildren<eng::ui::Button>(true));
    }
}

// The character shop's models stand clear of its title, at 16:9 and at 20:9 (the title follows the
// canvas, the model the camera's view): the tallest, the chef with his hat, reached into the title.
TEST_F(MainMenuSceneTest, NoCharacterOfTheShopReachesIntoItsTitle) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        eng::Screen::setSize(w, h);
        engine->prefs().setInt("DailyRewardPanel", 1);
        ASSERT_TRUE(loadMenu());
        find("Character Shop")->setActive(true);
        frame();
        eng::GameObject* title = nullptr;
        for (eng::Transform* t : find("Character Shop")->transform()->children())
            if (eng::GameObject* o = findBelow(t->gameObject(), "Title")) title = o;
        ASSERT_TRUE(title);
        const eng::ui::Rect titleRect = title->getComponent<eng::ui::RectTransform>()->screenRect();
        eng::Camera* camera = eng::Camera::main();
        ASSERT_TRUE(camera);
        std::vector<eng::Transform*> models = find("Character Models")->transform()->children();
        ASSERT_FALSE(models.empty());
        for (eng::Transform* m : models) {
            m->gameObject()->setActive(true);
            float top = -1e9f;
            std::vector<eng::MeshRenderer*> parts;
            m->gameObject()->getComponentsInChildren(parts, true);
            for (eng::MeshRenderer* part : parts) {
                const eng::Bounds& b = part->mesh->bounds();
                for (int c = 0; c < 8; ++c) {
                    const eng::Vec3 local{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z};
                    top = std::max(top, camera->worldToScreenPoint(part->transform()->transformPoint(local)).y);
                }
            }
            EXPECT_LT(top, titleRect.y) << m->gameObject()->name << " reaches into the title at " << w << "x" << h;
            m->gameObject()->setActive(false);
        }
    }
}

} // namespace
