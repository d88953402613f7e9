// The main menu as drawn on a real (offscreen) GL context.

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/gl_fixture.h"

namespace {

class MenuViewTest : public test::GlTest {
protected:
    // The mean brightness (0 to 1) of a column of the picture, x from the left.
    double column(int x) const {
        double sum = 0;
        for (int y = 0; y < height; ++y) {
            const test::Rgb p = at(x, y);
            sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        }
        return sum / (255.0 * height);
    }
};

// The shade that darkens the scene behind the main screen's buttons ends without an edge: the
// picture is about as bright just inside its right side as just outside (a hard edge darkened the
// inside by half, a seam down the middle of the scene).
TEST_F(MenuViewTest, TheMainScreensShadeLeavesNoSeamInTheScene) {
    engine->prefs().setInt("DailyRewardPanel", 1);
    ASSERT_TRUE(engine->scenes().loadNow("MainMenu"));
    for (int i = 0; i < 3; ++i) frame();
    eng::GameObject* shade = engine->world().find("Shade");
    ASSERT_TRUE(shade);
    const eng::ui::Rect r = shade->getComponent<eng::ui::RectTransform>()->screenRect();
    const int edge = int(std::lround(r.x + r.width));
    ASSERT_TRUE(edge > 4 && edge < width - 4);
    double inside = 0, outside = 0;
    for (int d = 1; d <= 3; ++d) {
        inside += column(edge - d);
        outside += column(edge + d);
    }
    ASSERT_GT(outside, 0.01);
    EXPECT_GT(inside / outside, 0.9) << "a step in brightness at x " << edge;
}

} // namespace
