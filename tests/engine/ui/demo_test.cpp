#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/billboard_cloud.h"
#include "engine/render/camera.h"
#include "engine/render/material_effect.h"
#include "engine/render/outline.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "tests/support/gl_fixture.h"

namespace {

// The demo scene as a player sees it at 1280 x 720.
class DemoTest : public test::GlTest {
protected:
    eng::EngineConfig config() const override {
        auto c = GlTest::config();
        c.display.width = 1280;
        c.display.height = 720;
        return c;
    }
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        engine->scenes().load("demo");
        frame();
        frame();
        if (const char* out = std::getenv("SN_DEMO_SCREENSHOT")) render->saveScreenshot(out);
    }

    // Pixels of a screen area (top left origin) that satisfy a test, as a share of the area.
    template <class F> float share(int x0, int y0, int x1, int y1, F&& test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                hits += test(at(x, y)) ? 1 : 0;
        return all ? float(hits) / all : 0.0f;
    }
    long sum(int x0, int y0, int x1, int y1) const {
        long s = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                s += at(x, y).r + at(x, y).g + at(x, y).b;
        return s;
    }
    // Where a world point lands, in pixels from the top left.
    eng::Vec2 onScreen(eng::Vec3 world) const {
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(world);
        return {p.x, float(height) - p.y};
    }
};

TEST_F(DemoTest, FilledPartOfTheBarShowsItsColourAndTheRestItsBackground) {
    // The bar: 300 x 28 at (20, 80) from the top left; its fill 3 units inside, 60% full.
    auto green = [](test::Rgb c) { return c.g > 200 && c.r < 90 && c.b < 120; };
    EXPECT_GT(share(30, 86, 190, 102, green), 0.95f);
    EXPECT_LT(share(210, 86, 310, 102, green), 0.01f);
    EXPECT_LT(at(260, 94).g, 40);
}

TEST_F(DemoTest, OutlineOfTheHighlightedObjectIsDrawnInItsColour) {
    auto* bell = engine->world().find("Bell");
    ASSERT_NE(bell, nullptr);
    eng::Transform* cam = eng::Camera::main()->transform();
    // Just outside the sphere (radius 0.25) by half the outline's width, to the camera's left.
    eng::Vec2 p = onScreen(bell->transform()->position() - cam->right() * 0.275f);
    auto yellow = [](test::Rgb c) { return c.r > 200 && c.g > 170 && c.b < 110; };
    EXPECT_GT(share(int(p.x) - 2, int(p.y) - 2, int(p.x) + 3, int(p.y) + 3, yellow), 0.3f);
    // Off, and the same spot shows what lies behind.
    bell->getComponent<eng::Outline>()->setEnabled(false);
    frame();
    EXPECT_EQ(share(int(p.x) - 2, int(p.y) - 2, int(p.x) + 3, int(p.y) + 3, yellow), 0.0f);
}

TEST_F(DemoTest, PostEffectTurnsTheSecondCamerasImageGreen) {
    // The CCTV view: the top right 28% of the screen, from 70% across and 4% down.
    const int x0 = int(0.7f * width) + 4, x1 = int(0.98f * width) - 4;
    const int y0 = int(0.04f * height) + 4, y1 = int(0.32f * height) - 4;
    auto greenish = [](test::Rgb c) { return c.g > c.r + 10 && c.g > c.b + 10; };
    EXPECT_GT(share(x0, y0, x1, y1, greenish), 0.9f);
    // The main view of the same scene is not.
    EXPECT_LT(share(300, 300, 900, 600, greenish), 0.1f);

    // Without the effect the CCTV view shows the scene's own colours.
    engine->world().find("CCTV Camera")->getComponent<eng::MaterialEffect>()->setEnabled(false);
    frame();
    EXPECT_LT(share(x0, y0, x1, y1, greenish), 0.5f);
}

TEST_F(DemoTest, SkyShowsAboveTheWallAndTurnsWithItsRotation) {
    auto nightBlue = [](test::Rgb c) { return c.b > c.r && c.b >= c.g && c.b < 120; };
    EXPECT_GT(share(300, 20, 800, 60, nightBlue), 0.9f);
    const std::vector<std::uint8_t> before = pixels;
    eng::RenderSettings::skyboxMaterial()->setFloat("_Rotation", 40);
    frame();
    int changed = 0;
    for (int y = 10; y < 120; ++y)
        for (int x = 300; x < 800; ++x) {
            std::size_t i = (std::size_t(y) * width + x) * 4;
            changed += before[i] != pixels[i];
        }
    EXPECT_GT(changed, 20); // the stars moved
}

TEST_F(DemoTest, EmbersGlowAboveTheGrill) {
    auto* embers = engine->world().find("Embers");
    eng::Vec2 base = onScreen(embers->transform()->position());
    eng::Vec2 top = onScreen(embers->transform()->position() + eng::Vec3(0, 0.9f, 0));
    const int x0 = int(base.x) - 40, x1 = int(base.x) + 40, y0 = int(top.y), y1 = int(base.y);
    long lit = sum(x0, y0, x1, y1);
    embers->getComponent<eng::BillboardCloud>()->setEnabled(false);
    frame();
    EXPECT_GT(lit, sum(x0, y0, x1, y1) * 1.05);
}

TEST_F(DemoTest, HudTextAndButtonAreDrawn) {
    auto white = [](test::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(share(20, 16, 200, 66, white), 0.05f); // "Coins: 120"
    auto orange = [](test::Rgb c) { return c.r > 200 && c.g > 90 && c.g < 150 && c.b < 60; };
    EXPECT_GT(share(1040, 620, 1240, 680, orange), 0.5f); // the serve button
    EXPECT_GT(share(1080, 630, 1200, 670, white), 0.03f); // its label
}

TEST_F(DemoTest, MouseClickOnTheServeButtonFillsTheBar) {
    auto* fill = engine->world()
                     .find("Grill Bar")
                     ->transform()
                     ->child(0)
                     ->gameObject()
                     ->getComponent<eng::ui::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);
    // A left click in window pixels (top left origin) on the button, bottom right.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 1140;
        e.button.y = 650;
        SDL_PushEvent(&e);
    }
    frame();
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    auto green = [](test::Rgb c) { return c.g > 200 && c.r < 90 && c.b < 120; };
    EXPECT_GT(share(210, 86, 310, 102, green), 0.95f);
}

} // namespace
