// The shop's CCTV cameras as the player sees them on the computer, drawn on a real (offscreen) GL
// context: each camera's normal picture is bright enough to make out what it watches.

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PickUpMeat.h"
#include "game/Scripts/UIManager.h"
#include "tests/support/gl_fixture.h"

namespace {

class CctvViewTest : public test::GlTest {
protected:
    // The mean brightness (0 to 1) of the picture of one camera, with the HUD and the player's own
    // view switched off, as the CCTV screen shows it.
    float brightnessOf(const std::string& camera) {
        GameManager* game = GameManager::Instance.get();
        for (auto& view : game->cameraSwitch)
            view->setActive(view->transform()->parent()->gameObject()->name == camera);
        game->player->setActive(false);
        UIManager::instance->gameObject()->setActive(false);
        for (int i = 0; i < 3; ++i) frame();
        double sum = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const test::Rgb p = at(x, y);
                sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
            }
        return float(sum / (255.0 * width * height));
    }
};

TEST_F(CctvViewTest, TheStreetCameraIsAsReadableAsTheCamerasInsideTheShop) {
    PickUpMeat::meatIndex = 0;
    ASSERT_TRUE(engine->scenes().loadNow("env final scene"));
    frame();
    ASSERT_TRUE(GameManager::Instance && UIManager::instance);
    const float street = brightnessOf("CCTV Street");
    const float counter = brightnessOf("CCTV Counter");
    const float inside = brightnessOf("CCTV Inside");
    EXPECT_GT(street, 0.6f * std::min(counter, inside)) << "the street at night is almost black";
}

} // namespace
