#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/core/screen_overlay.h"

namespace eng {
class GameObject;
class Texture;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

namespace svc::adview {

// Draws the services' screen overlay as a canvas above every other: banners at their places and
// sizes, a full-screen advert (its creative, the "TEST ADVERT" caption, the countdown, then the
// close button) and the note of a share. Clicks go back to the overlay. It lives on an object that
// survives scene loads. Everything is made once; a frame with nothing new allocates nothing.
//
// While a full-screen advert shows, the mouse pointer is free and visible so the player can reach
// the close button; the game's cursor state comes back when it closes.
//
// Objects a play script can click by name: "AdCloseButton", "AdCreative", "AdBanner1" ...
class AdOverlayView : public eng::Component {
public:
    SN_COMPONENT(AdOverlayView)
    static constexpr int kSortingOrder = 32000;
    static constexpr int kBannerSlots = 6;

    // Makes the object with its canvas, kept across scene loads.
    static AdOverlayView* create(ScreenOverlay& overlay);

    // Runs first every frame with the frame's real time (the services drive their SDK clocks here).
    std::function<void(double realTime, float realDelta)> onFrame;

    // Stops drawing and forwarding clicks; for the services going away before the object.
    void detach();

    void onUpdate() override;
    void onLateUpdate() override;

private:
    struct BannerSlot {
        eng::GameObject* object = nullptr;
        eng::ui::Image* background = nullptr;
        eng::ui::Image* creative = nullptr;
        eng::GameObject* strip = nullptr;
        eng::ui::Text* label = nullptr;
        int bannerId = 0;
        std::string creativeName;
    };
    void build();
    void layout();
    void setCreative(eng::ui::Image& image, std::string& current, const std::string& name);

    ScreenOverlay* overlay_ = nullptr;
    ScreenOverlay::Snapshot snapshot_;
    unsigned seenVersion_ = 0;
    int seenWidth_ = 0, seenHeight_ = 0;
    int shownSeconds_ = -1;
    bool shownClosable_ = false;
    bool cursorFreed_ = false, gameCursorLocked_ = false, gameCursorVisible_ = true;
    std::vector<BannerSlot> banners_;
    eng::GameObject* full_ = nullptr;
    eng::ui::Image* fullCreative_ = nullptr;
    std::string fullCreativeName_;
    eng::ui::Text* fullLabel_ = nullptr;
    eng::ui::Text* countdown_ = nullptr;
    eng::GameObject* closeButton_ = nullptr;
    eng::ui::Text* closeText_ = nullptr;
    eng::GameObject* note_ = nullptr;
    eng::ui::Text* noteText_ = nullptr;
};

} // namespace svc::adview
