// How the UI meets the input and tween modules.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene_file.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/button_shortcut.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "tests/support/engine_fixture.h"

#include "engine/input/click_hook.h"
#include "engine/input/virtual_input.h"

namespace {

using eng::Vec2;

// Each test starts from the same HUD: an on-screen stick, a filled image and a button that is not
// interactable. The screen matches the canvas's reference size, so positions in the scene are
// pixels.
class WithModulesTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return SN_ASSETS_DIR; }
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
        // The stick is anchored to the bottom left corner with its centre at 200, 200. The bar
        // stays at the middle of the canvas and the locked button 300 to its right.
        nlohmann::json doc = R"({ "format": 1, "objects": [
            { "id": "hud", "components": [ { "type": "Canvas", "fields": { "referenceResolution": [1280, 720] } } ],
              "children": [
                { "id": "stick", "components": [
                    { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0],
                      "anchoredPosition": [200, 200], "sizeDelta": [200, 200] } },
                    { "type": "Image" }, { "type": "OnScreenStick", "fields": { "radius": 100 } } ] },
                { "id": "bar", "components": [
                    { "type": "RectTransform" },
                    { "type": "Image", "fields": { "type": "Filled", "fillAmount": 0 } } ] },
                { "id": "locked", "components": [
                    { "type": "RectTransform", "fields": { "anchoredPosition": [300, 0] } },
                    { "type": "Image" }, { "type": "Button", "fields": { "interactable": false } } ] }
              ] } ] })"_json;
        engine->world().adopt(eng::SceneFile::parse(doc, "modules.json"));
        frame();
    }
    eng::GameObject* find(const char* name) { return engine->world().find(name); }
};

TEST_F(WithModulesTest, StickFeedsTheTouchKitAndScriptsClickThroughTheHook) {
    auto* stick = find("stick")->getComponent<eng::ui::RectTransform>();
    auto& ui = *eng::system<eng::ui::UiSystem>();
    // The press is 50 below the centre of a stick with radius 100, which gives -50 / 100 = -0.5 on
    // the vertical axis. The axis is read after a frame, once the stick's state has been passed
    // on.
    ui.pointerDown(stick->screenRect().center() + Vec2(0, -50), 1);
    frame();
    EXPECT_FLOAT_EQ(eng::virtualInput().getAxis("Vertical"), -0.5f);
    ui.pointerUp(stick->screenRect().center(), 1);
    frame();
    EXPECT_FLOAT_EQ(eng::virtualInput().getAxis("Vertical"), 0.0f);

    // The hook takes just a game object, and its result carries a reason when the click was
    // refused.
    eng::ClickResult r = eng::ClickHook::click(*find("locked"));
    EXPECT_FALSE(r.clicked);
    EXPECT_NE(r.reason.find("not interactable"), std::string::npos) << r.reason;
    find("locked")->getComponent<eng::ui::Button>()->interactable = true;
    EXPECT_TRUE(eng::ClickHook::click(*find("locked")).clicked);
}

TEST_F(WithModulesTest, ATouchButtonWithAKeyNameHoldsThatKeyOfTheKit) {
    // A filled image at amount 0 shows nothing. A simple one ignores the amount, so the touch
    // button has its whole image.
    find("bar")->getComponent<eng::ui::Image>()->type = eng::ui::Image::Type::Simple;
    auto* run = find("bar")->addComponent<eng::ui::TouchButton>();
    run->keyName = "LeftShift";
    auto& ui = *eng::system<eng::ui::UiSystem>();
    const Vec2 at = find("bar")->getComponent<eng::ui::RectTransform>()->screenRect().center();
    ui.pointerDown(at, 2);
    // The button counts as held as soon as the pointer is down. The key it stands for is checked
    // after the next frame.
    ASSERT_TRUE(run->held());
    frame();
    EXPECT_TRUE(eng::virtualInput().getKey(eng::Key::LeftShift));
    // With a key name set, the touch must not press a button of the kit as well.
    EXPECT_FALSE(eng::virtualInput().getButton("Jump"));
    ui.pointerUp(at, 2);
    frame();
    EXPECT_FALSE(eng::virtualInput().getKey(eng::Key::LeftShift));
}

TEST_F(WithModulesTest, AKeyBoundToAKitButtonClicksTheButtonItIsAShortcutFor) {
    auto* locked = find("locked");
    auto* button = locked->getComponent<eng::ui::Button>();
    int clicks = 0;
    button->onClick.addListener([&clicks] { ++clicks; });
    locked->addComponent<eng::ui::ButtonShortcut>()->kitButton = "Use";

    auto& kit = eng::virtualInput();
    kit.pressButton("Use");
    frame();
    EXPECT_EQ(clicks, 0) << "not interactable: ignored";
    // The ignored press is released and a frame run, so that the next pressButton() counts as a
    // new press and not as the old one still held.
    kit.releaseButton("Use");
    frame();

    button->interactable = true;
    kit.pressButton("Use");
    frame();
    frame(); // held: one click only
    EXPECT_EQ(clicks, 1);
    kit.releaseButton("Use");
    frame();
    // The button is still interactable here, so only its being hidden can stop the press.
    locked->setActive(false);
    kit.pressButton("Use");
    frame();
    EXPECT_EQ(clicks, 1) << "hidden: ignored";
}

// The use key that starts a talk must not also press the talk's NEXT button, which that same press
// brought up (and which updates after the button that showed it).
TEST_F(WithModulesTest, AShortcutIgnoresThePressThatShowedItsButton) {
    auto shortcutButton = [&](const char* name) {
        eng::GameObject* o = find(name);
        o->getComponent<eng::ui::Button>()->interactable = true;
        o->addComponent<eng::ui::ButtonShortcut>()->kitButton = "Use";
        return o->getComponent<eng::ui::Button>();
    };
    // Copied before any shortcut is added, so each button gets exactly one from the helper. The
    // copy is renamed so that find() can tell the two apart.
    eng::GameObject* shown = engine->world().instantiate(*find("locked"));
    shown->name = "shown";
    eng::ui::Button* opener = shortcutButton("locked");
    eng::ui::Button* next = shortcutButton("shown");
    frame(); // both have had their first frame
    shown->setActive(false);
    int nextClicks = 0;
    // Runs while the shortcut's press is being handled: within one frame the opener hides itself
    // and brings up the other button, whose shortcut then sees the kit button down.
    opener->onClick.addListener([&] {
        find("locked")->setActive(false);
        shown->setActive(true);
    });
    next->onClick.addListener([&] { ++nextClicks; });

    auto& kit = eng::virtualInput();
    kit.pressButton("Use");
    frame();
    kit.releaseButton("Use");
    frame();
    // Makes sure the opener was really clicked. Otherwise the zero below would prove nothing.
    ASSERT_TRUE(shown->activeSelf());
    EXPECT_EQ(nextClicks, 0) << "the press that showed it";
    // The kit button was released in between, so this is a fresh press and the shown button must
    // take it.
    kit.pressButton("Use");
    frame();
    EXPECT_EQ(nextClicks, 1) << "the next press";
}

TEST_F(WithModulesTest, FillAndFadeTweensMoveTheImage) {
    auto* bar = find("bar")->getComponent<eng::ui::Image>();
    bool done = false;
    // Both tweens last one second and run side by side on different fields of the same image: the
    // fill rises from 0 to 1 while alpha falls from 1 to 0.
    eng::tween::fillAmount(bar, 1, 1).setEase(eng::Ease::Linear).onComplete([&] { done = true; });
    eng::tween::fade(bar, 0, 1).setEase(eng::Ease::Linear);
    // Halfway through a linear tween both values are near 0.5. The tolerance allows for time
    // moving in whole frames.
    run(0.5f);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
    EXPECT_NEAR(bar->color.a, 0.5f, 0.05f);
    // 1.1 seconds in all, past the end. The last step must land exactly on the target values and
    // call onComplete.
    run(0.6f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
    EXPECT_FLOAT_EQ(bar->color.a, 0);
    EXPECT_TRUE(done);
}

} // namespace
