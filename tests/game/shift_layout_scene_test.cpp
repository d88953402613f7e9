// The shift's HUD against the adverts drawn over it. The banner stands where the run's scenes put
// it (the ad manager's positions and the menu's banner triggers; nothing in the shift moves it) and
// the ad break brings up the medium rectangle at the ad manager's position. On a phone held
// sideways at 16:9 and at 20:9, in the touch and the desktop layout, and in every state the ad
// break can come in, no control, text or tutorial arrow of the shift lies under either: a touch
// meant for the game never lands on an advert, and nothing the player reads is hidden.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/look_pad.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/ShowBannerAdmob.h"
#include "game/Scripts/AdCooldownManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/UIManager.h"
#include "game/first-person/PlayerController.h"
#include "services/core/screen_overlay.h"
#include "tests/support/game_fixture.h"

namespace {

using eng::ui::Rect;
using Position = svc::ads::MaxBannerPosition;

struct Advert {
    std::string what;
    Rect rect;
};

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ShiftLayoutSceneTest : public test::GameTest {
protected:
    void TearDown() override {
        Ads_Manager::instance = nullptr;
        test::GameTest::TearDown();
    }

    // The positions the splash's ad manager and the menu's banner triggers give the banners, and
    // the ad manager's position of the medium rectangle.
    void readAdvertPositions() {
        ASSERT_TRUE(engine->scenes().loadNow("Splash"));
        frame();
        Ads_Manager* ads = Ads_Manager::instance.get();
        ASSERT_TRUE(ads);
        bannerPositions = {ads->_BannerPosition, ads->_BannerPosition2};
        mrecPosition = ads->_MRecPosition;
        ASSERT_TRUE(engine->scenes().loadNow("MainMenu"));
        frame();
        std::vector<ShowBannerAdmob*> triggers;
        for (eng::GameObject* root : engine->world().roots())
            root->getComponentsInChildren(triggers, true);
        ASSERT_FALSE(triggers.empty());
        for (ShowBannerAdmob* t : triggers) {
            bannerPositions.push_back(t->_BannerPosition);
            bannerPositions.push_back(t->_Banner2Position);
        }
        std::sort(bannerPositions.begin(), bannerPositions.end());
        bannerPositions.erase(std::unique(bannerPositions.begin(), bannerPositions.end()), bannerPositions.end());
    }

    // Where the ad networks draw them at this screen size: banners 320 x 50 dp, the medium
    // rectangle 300 x 250 dp.
    std::vector<Advert> adverts(int w, int h) const {
        auto at = [&](Position p, float wDp, float hDp) {
            svc::BannerSpec spec;
            spec.widthDp = wDp;
            spec.heightDp = hDp;
            spec.anchor = static_cast<svc::ScreenAnchor>(static_cast<int>(p));
            const svc::PixelRect r = svc::ScreenOverlay::bannerRect(spec, w, h);
            return Rect{r.x, r.y, r.width, r.height};
        };
        std::vector<Advert> out;
        for (Position p : bannerPositions)
            out.push_back({"the banner at position " + std::to_string(int(p)), at(p, 320, 50)});
        out.push_back({"the medium rectangle", at(mrecPosition, 300, 250)});
        return out;
    }

    void useLayout(bool touch) {
        eng::Input& input = eng::input();
        if (touch) {
            input.injectTouch(7, eng::TouchPhase::Began, {640, 10});
            frame();
            input.injectTouch(7, eng::TouchPhase::Ended, {640, 10});
        } else {
            input.injectKey(eng::Key::LeftAlt, true);
            frame();
            input.injectKey(eng::Key::LeftAlt, false);
        }
        frame();
    }

    // Every shown control and text of the scene's canvases, by name.
    std::vector<std::pair<std::string, Rect>> shownElements() const {
        std::vector<eng::ui::RectTransform*> all;
        for (eng::GameObject* root : engine->world().roots())
            root->getComponentsInChildren(all);
        std::vector<std::pair<std::string, Rect>> out;
        for (eng::ui::RectTransform* rt : all) {
            eng::GameObject* o = rt->gameObject();
            const bool control = o->getComponent<eng::ui::Button>() || o->getComponent<eng::ui::TouchButton>() ||
                                 o->getComponent<eng::ui::OnScreenStick>() || o->getComponent<eng::ui::LookPad>();
            if (!control && !o->getComponent<eng::ui::Text>()) continue;
            eng::Transform* parent = o->transform()->parent();
            out.emplace_back(parent ? parent->gameObject()->name + "/" + o->name : o->name, rt->screenRect());
        }
        return out;
    }

    void expectClear(const std::string& where, int w, int h) {
        const std::vector<std::pair<std::string, Rect>> elements = shownElements();
        ASSERT_FALSE(elements.empty()) << where;
        for (const Advert& ad : adverts(w, h))
            for (const auto& [name, rect] : elements)
                EXPECT_FALSE(overlap(rect, ad.rect)) << name << " lies under " << ad.what << ", " << where;
    }

    eng::GameObject* findIncludingHidden(std::string_view name) const {
        std::vector<eng::Transform*> all;
        for (eng::GameObject* root : engine->world().roots())
            root->getComponentsInChildren(all, true);
        for (eng::Transform* t : all)
            if (t->gameObject()->name == name) return t->gameObject();
        return nullptr;
    }

    std::vector<Position> bannerPositions;
    Position mrecPosition = Position::BottomLeft;
};

TEST_F(ShiftLayoutSceneTest, NoControlOrTextOfTheShiftLiesUnderABannerOrTheMediumRectangle) {
    readAdvertPositions();
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        for (bool touch : {true, false}) {
            const std::string where = std::to_string(w) + "x" + std::to_string(h) + (touch ? ", touch" : ", desktop");
            eng::Screen::setSize(w, h);
            ASSERT_TRUE(loadShift());
            frame();
            UIManager* hud = UIManager::instance.get();
            GameManager* game = GameManager::Instance.get();
            ASSERT_TRUE(hud && game && AdCooldownManager::instance);
            useLayout(touch);
            // The ad break's panel is open in every state below: it is what brings up the rectangle.
            AdCooldownManager::instance->adPanel->setActive(true);
            hud->Show("Give it to customer");
            hud->ShowUseBtn(true);
            hud->ShowPickBtn(true);
            hud->taskObjectivePanel->setActive(true);
            hud->tutorialPanel->setActive(true);
            frame();
            expectClear(where + ", walking with a prompt, the task and the tutorial", w, h);

            hud->ShowPickBtn(false);
            hud->ShowThrow(true);
            hud->showShootingBtn(true);
            frame();
            expectClear(where + ", holding the gun", w, h);

            game->playerUI->setActive(false);
            hud->dialoguePanel->setActive(true);
            frame();
            expectClear(where + ", a customer talking", w, h);

            hud->dialoguePanel->setActive(false);
            hud->tutorialPanel->setActive(false);
            hud->cameraSelection->setActive(true);
            frame();
            expectClear(where + ", at the CCTV screen", w, h);

            hud->cameraSelection->setActive(false);
            game->playerUI->setActive(true);
            hud->PauseGame();
            frame();
            expectClear(where + ", paused", w, h);
        }
    }
}

// The guided turns of the first play point the view at a device with the tutorial's arrow over it:
// where the turn ends, the arrow is on the screen and clear of the adverts.
TEST_F(ShiftLayoutSceneTest, EachTutorialArrowIsInViewAndClearOfTheAdvertsWhereItsTurnEnds) {
    readAdvertPositions();
    struct Turn {
        const char* arrow;
        void (GameManager::*turn)(); // none: the zone at the start turns the view to the fridge
    };
    const Turn turns[] = {{"Fridge Door Arrow", nullptr},
                          {"Tutorial Arrow 3", &GameManager::MoveCameraToSwitchBoard},
                          {"Tutorial Arrow 4", &GameManager::MoveCameraToLCDScreen},
                          {"Tutorial Arrow 5", &GameManager::MoveCameraToShopOpenBtn}};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        eng::Screen::setSize(w, h);
        ASSERT_TRUE(loadShift());
        frame();
        run(2.0f); // the first turn, to the fridge
        for (const Turn& t : turns) {
            const std::string where = std::string(t.arrow) + " at " + std::to_string(w) + "x" + std::to_string(h);
            if (t.turn) {
                (GameManager::Instance.get()->*t.turn)();
                run(2.0f);
            }
            eng::GameObject* arrow = findIncludingHidden(t.arrow);
            ASSERT_TRUE(arrow) << where;
            eng::Camera* camera = Quillstep::PlayerController::instance->cam.get();
            ASSERT_TRUE(camera) << where;
            // The arrow's box, from its eight corners as the camera sees them.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int c = 0; c < 8; ++c) {
                const eng::Vec3 local{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f};
                const eng::Vec3 p = camera->worldToScreenPoint(arrow->transform()->transformPoint(local));
                ASSERT_GT(p.z, 0) << where << " is behind the camera";
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            const Rect box{x0, y0, x1 - x0, y1 - y0};
            EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= float(w) && y1 <= float(h)) << where << " is off the screen";
            for (const Advert& ad : adverts(w, h))
                EXPECT_FALSE(overlap(box, ad.rect)) << where << " lies under " << ad.what;
        }
    }
}

} // namespace
