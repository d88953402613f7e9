// The shift's HUD on a desktop: key hints in place of the action buttons and no touch-only controls,
// until the player touches the screen; a key or mouse press brings the hints back.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/Scripts/UIManager.h"
#include "services/core/screen_overlay.h"
#include "tests/support/game_fixture.h"

namespace {

// touchControlsShown() hands back pointers from this list in this order. Comparing vectors of
// const char* compares addresses, not text, so an expected list must be this one and not a copy of
// the names.
const std::vector<const char*> kTouchOnly = {"Move Stick", "Look Pad", "Jump Button", "Run Button",
                                             "Crouch Button"};

// Runs on the loaded shift and looks buttons up by their names in the scene, so renaming one there
// breaks these tests.
class DesktopHudTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        ASSERT_TRUE(loadShift());
        frame();
        // Read after the shift is loaded and one frame has run, since the HUD belongs to that
        // scene.
        hud = UIManager::instance;
        ASSERT_TRUE(hud);
    }
    eng::Input& input() { return eng::input(); }
    // The lookup passes over objects that are not active, so null means hidden as well as absent,
    // and a misspelt name reads as hidden.
    bool shown(const char* name) const { return engine->world().find(name) != nullptr; }
    std::vector<const char*> touchControlsShown() const {
        std::vector<const char*> names;
        for (const char* name : kTouchOnly)
            if (shown(name)) names.push_back(name);
        return names;
    }
    // The texts in brackets match no real label, so a failed comparison tells a hidden button from
    // one without text.
    std::string label(const char* button) const {
        eng::GameObject* o = engine->world().find(button);
        if (!o) return "(hidden)";
        auto* text = o->getComponentInChildren<eng::ui::Text>();
        return text ? text->text : "(no label)";
    }
    // Press and lift each get a frame of their own. The touch layout must outlast the finger, as
    // the checks come after it has gone.
    void touch() {
        input().injectTouch(7, eng::TouchPhase::Began, {640, 60});
        frame();
        input().injectTouch(7, eng::TouchPhase::Ended, {640, 60});
        frame();
    }

    // A button that is not shown gives an empty rectangle at the origin, which overlaps nothing
    // that starts at or beyond it, so callers first make sure that the button is there.
    eng::ui::Rect rectOf(const char* name) const {
        eng::GameObject* o = engine->world().find(name);
        return o ? o->getComponent<eng::ui::RectTransform>()->screenRect() : eng::ui::Rect{};
    }
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0
    // to 10 and one starting at 10 fail on 10 < 10.
    static bool overlap(const eng::ui::Rect& a, const eng::ui::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    UIManager* hud = nullptr;
};

// The layout follows the device used last, so the steps build on each other: keyboard, gamepad,
// touch, key, touch, mouse.
TEST_F(DesktopHudTest, KeyHintsUntilATouchThenTheTouchLayoutUntilAKeyOrMousePress) {
    EXPECT_TRUE(touchControlsShown().empty());
    EXPECT_EQ(label("Use Button"), "E  Use");
    hud->ShowPickBtn(true);
    frame();
    EXPECT_EQ(label("Pick Button"), "F  Pick") << "shown by the same rule as the button";

    // A gamepad: its buttons' names.
    input().injectGamepadConnected(true);
    // Neither of the two hinted buttons, so the change of names comes from using the gamepad at
    // all and not from using or picking.
    input().injectGamepadButton(eng::GamepadButton::DpadUp, true);
    frame();
    EXPECT_EQ(label("Use Button"), "X  Use");
    EXPECT_EQ(label("Pick Button"), "Y  Pick");
    EXPECT_TRUE(touchControlsShown().empty());

    touch();
    EXPECT_EQ(touchControlsShown(), kTouchOnly);
    EXPECT_EQ(label("Use Button"), "USE");
    EXPECT_EQ(label("Pick Button"), "PICK");

    // Q is not the key of either hint, so the hints return without one of their own keys being
    // pressed.
    input().injectKey(eng::Key::Q, true);
    frame();
    EXPECT_TRUE(touchControlsShown().empty());
    EXPECT_EQ(label("Use Button"), "E  Use");

    touch();
    // The touch layout must really be back, or the mouse press below would have nothing to change.
    ASSERT_EQ(touchControlsShown(), kTouchOnly);
    input().injectMouseButton(0, true);
    frame();
    EXPECT_TRUE(touchControlsShown().empty()) << "a mouse press";
    EXPECT_EQ(label("Pick Button"), "F  Pick");

    hud->ShowPickBtn(false);
    // The Next button can be found only while its dialogue panel is open.
    hud->dialoguePanel->setActive(true);
    frame();
    EXPECT_FALSE(shown("Pick Button")) << "hidden by the same rule as the button";
    EXPECT_EQ(label("Next Button"), "E  Next");
}

TEST_F(DesktopHudTest, KeyHintsShownTogetherDoNotOverlap) {
    // Holding the gun shows its throw and shoot hints side by side; aiming at a pickable shows
    // pick beside use.
    hud->ShowPickBtn(true);
    frame();
    // Without this a hidden button's empty rectangle could pass as one that does not overlap.
    ASSERT_TRUE(shown("Pick Button") && shown("Use Button"));
    EXPECT_FALSE(overlap(rectOf("Pick Button"), rectOf("Use Button")));

    hud->ShowPickBtn(false);
    hud->ShowThrow(true);
    hud->showShootingBtn(true);
    frame();
    ASSERT_TRUE(shown("Throw Button") && shown("Shoot Button"));
    EXPECT_FALSE(overlap(rectOf("Throw Button"), rectOf("Shoot Button")));
}

TEST_F(DesktopHudTest, TheTopPanelsAndThePauseButtonStayClearOfEachOtherAndOfTheTopBanner) {
    svc::BannerSpec spec;
    spec.anchor = svc::ScreenAnchor::TopCenter;
    const svc::PixelRect b = svc::ScreenOverlay::bannerRect(spec, engine->config().display.width,
                                                          engine->config().display.height);
    // Copied into the UI's rectangle type so that the same overlap test serves banner and panels.
    const eng::ui::Rect banner{b.x, b.y, b.width, b.height};
    ASSERT_TRUE(hud->taskObjectivePanel && hud->tutorialPanel);
    hud->taskObjectivePanel->setActive(true);
    hud->tutorialPanel->setActive(true);
    frame();
    const char* names[] = {"Task Panel", "Tutorial Panel", "Pause Button"};
    for (const char* name : names) {
        ASSERT_TRUE(shown(name)) << name;
        EXPECT_FALSE(overlap(rectOf(name), banner)) << name << " is under the banner";
    }
    // j starts after i, so each of the three pairs is tested once and no panel is tested against
    // itself.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            EXPECT_FALSE(overlap(rectOf(names[i]), rectOf(names[j]))) << names[i] << " and " << names[j];
}

TEST_F(DesktopHudTest, TheCoinCounterShowsTheSameCoinAsTheMenu) {
    eng::GameObject* icon = engine->world().find("Coin Icon");
    ASSERT_TRUE(icon);
    auto* image = icon->getComponent<eng::ui::Image>();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->sprite) << "a plain square is no coin";
    // The handles are compared, not the pixels, so this relies on loading the same path giving the
    // same texture.
    EXPECT_EQ(image->sprite, eng::Assets::load<eng::Texture>("textures/menu/coin.png"));
}

TEST_F(DesktopHudTest, ThePauseAndCctvLabelsNameAKeyOnlyOnAKeyboard) {
    // Both panels are opened by hand because their buttons cannot be found while they are closed.
    hud->pausePanel->setActive(true);
    hud->cameraSelection->setActive(true);
    frame();
    EXPECT_EQ(label("Resume Button"), "RESUME  (Esc)");
    EXPECT_EQ(label("Night Vision Button"), "N  Night vision");
    touch();
    EXPECT_EQ(label("Resume Button"), "RESUME");
    EXPECT_EQ(label("Night Vision Button"), "NIGHT VISION");
    input().injectGamepadConnected(true);
    input().injectGamepadButton(eng::GamepadButton::DpadUp, true);
    frame();
    EXPECT_EQ(label("Resume Button"), "RESUME") << "a gamepad has no Esc";
}

} // namespace
