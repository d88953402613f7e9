#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/gl_fixture.h"

namespace {

using UiDrawTest = test::GlTest;

TEST_F(UiDrawTest, SpritesShowTheRightWayUpAndTranslucentColoursBlend) {
    auto* canvas = engine->world().createObject("Canvas");
    auto* c = canvas->addComponent<eng::ui::Canvas>();
    c->referenceResolution = {320, 180};
    auto* o = engine->world().createObject("Picture", canvas->transform());
    auto* rt = o->addComponent<eng::ui::RectTransform>();
    rt->sizeDelta = {100, 100};
    auto* image = o->addComponent<eng::ui::Image>();
    // Top row red, bottom row blue (rows are stored from the top).
    auto sprite = std::make_shared<eng::Texture>(1, 2);
    sprite->pixels() = {255, 0, 0, 255, 0, 0, 255, 255};
    sprite->setFiltering(false);
    image->sprite = sprite;
    frame();
    EXPECT_GT(at(160, 60).r, 200); // upper half of the element, from the top of the screen
    EXPECT_LT(at(160, 60).b, 30);
    EXPECT_GT(at(160, 120).b, 200);
    EXPECT_LT(at(2, 2).r + at(2, 2).b, 10); // outside it nothing is drawn

    image->sprite = nullptr;
    image->color = {1, 1, 1, 0.5f};
    frame();
    EXPECT_NEAR(at(160, 90).g, 128, 3); // half white over black
}

// A font's atlas sends only the rows a new glyph was drawn into, not the whole atlas.
TEST_F(UiDrawTest, ASpriteWithRowsMarkedSendsThoseRowsAndOnlyThose) {
    auto* canvas = engine->world().createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>()->referenceResolution = {320, 180};
    auto* o = engine->world().createObject("Picture", canvas->transform());
    o->addComponent<eng::ui::RectTransform>()->sizeDelta = {100, 100};
    auto* image = o->addComponent<eng::ui::Image>();
    auto sprite = std::make_shared<eng::Texture>(1, 2); // row 0 shows in the upper half
    sprite->pixels() = {255, 0, 0, 255, 255, 0, 0, 255};
    sprite->setFiltering(false);
    image->sprite = sprite;
    frame();
    ASSERT_GT(at(160, 60).r, 200);
    ASSERT_GT(at(160, 120).r, 200);

    // Both rows turn blue in memory, only the lower one is marked.
    sprite->pixels() = {0, 0, 255, 255, 0, 0, 255, 255};
    sprite->markRowsDirty(1, 1);
    frame();
    EXPECT_GT(at(160, 60).r, 200) << "an unmarked row was sent";
    EXPECT_GT(at(160, 120).b, 200) << "the marked row was not sent";
    EXPECT_LT(at(160, 120).r, 30);

    // Marks past the texture's edge are cut to it; a whole mark still sends everything.
    sprite->markRowsDirty(-3, 100);
    frame();
    EXPECT_GT(at(160, 60).b, 200);
    sprite->pixels() = {0, 255, 0, 255, 0, 255, 0, 255};
    sprite->markDirty();
    frame();
    EXPECT_GT(at(160, 60).g, 200);
    EXPECT_GT(at(160, 120).g, 200);
}

} // namespace
