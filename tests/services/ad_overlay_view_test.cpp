// The advert overlay as the player sees it: each creative keeps its own shape inside the banner or
// medium rectangle it fills, centred, with the slot's background beside it.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "services/adview/ad_overlay_view.h"
#include "services/core/screen_overlay.h"
#include "tests/support/engine_fixture.h"

namespace {

class AdOverlayViewTest : public test::EngineTest {
protected:
    // The creative is a texture from the game's assets, so the engine has to look there.
    std::string assetsDir() const override { return SN_ASSETS_DIR; }
};

// Looks at direct children only and returns the first match, or null if there is none.
eng::GameObject* below(eng::GameObject& o, const std::string& name) {
    for (eng::Transform* child : o.transform()->children())
        if (child->gameObject()->name == name) return child->gameObject();
    return nullptr;
}

TEST_F(AdOverlayViewTest, ABannerOrMediumRectangleShowsItsCreativeInItsOwnShape) {
    eng::Screen::setSize(1280, 720);
    svc::ScreenOverlay overlay;
    svc::adview::AdOverlayView* view = svc::adview::AdOverlayView::create(overlay);
    struct Case {
        const char* what;
        float widthDp, heightDp;
    };
    // The two slots are limited by different sides. The creative is 16:9, about 1.78; the banner
    // is 6.4 wide for its height, so the height decides, and the rectangle is 1.2, so the width
    // does.
    const Case cases[] = {{"banner", 320, 50}, {"medium rectangle", 300, 250}};
    for (const Case& c : cases) {
        svc::BannerSpec spec;
        spec.widthDp = c.widthDp;
        spec.heightDp = c.heightDp;
        spec.anchor = svc::ScreenAnchor::Centered;
        spec.creative = "textures/test_advert.png"; // 320 x 180
        spec.visible = true;
        const int id = overlay.addBanner(spec);
        // The view takes up the overlay's new banner during a frame; before it there is no slot to
        // find.
        frame();
        eng::GameObject* slot = below(*view->gameObject(), "AdBanner1");
        ASSERT_TRUE(slot && slot->activeInHierarchy()) << c.what;
        const eng::ui::Rect box = slot->getComponent<eng::ui::RectTransform>()->screenRect();
        const eng::ui::Rect image = below(*slot, "AdBannerCreative")->getComponent<eng::ui::RectTransform>()->screenRect();
        EXPECT_NEAR(image.width / image.height, 320.0f / 180.0f, 0.01f) << c.what << ": a circle would be an ellipse";
        EXPECT_TRUE(image.x >= box.x && image.y >= box.y && image.x + image.width <= box.x + box.width &&
                    image.y + image.height <= box.y + box.height)
            << c.what << ": the creative stays inside its slot";
        EXPECT_NEAR(image.x + image.width / 2, box.x + box.width / 2, 0.5f) << c.what;
        EXPECT_NEAR(image.y + image.height / 2, box.y + box.height / 2, 0.5f) << c.what;
        // One side must reach the slot less 4 pixels. At one pixel per dp the banner leaves 316 x
        // 46 and the image is about 82 x 46; the rectangle leaves 296 x 246 and the image is 296 x
        // 166.5.
        EXPECT_TRUE(std::abs(image.width - (box.width - 4)) < 0.5f || std::abs(image.height - (box.height - 4)) < 0.5f)
            << c.what << ": as large as fits";
        // The frame after the removal frees the slot, so the next case is found under the name
        // AdBanner1 again.
        overlay.removeBanner(id);
        frame();
    }
    // The overlay is a local and dies before the fixture's engine, so the view lets go of it while
    // both still exist.
    view->detach();
}

} // namespace
