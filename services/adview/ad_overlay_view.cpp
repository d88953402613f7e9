/*
 * Turns the state of a ScreenOverlay into canvas objects that are built once and then only moved,
 * filled, shown or hidden. Each frame onUpdate() advances the overlay and compares its version and
 * the window size with those last seen; on a change layout() takes a new snapshot and arranges
 * everything from it. The countdown is refreshed apart from that, as it changes without a new
 * layout. onLateUpdate() then frees the mouse or gives it back according to the same snapshot.
 * Clicks are only passed to the overlay, and their effect comes back through a later snapshot.
 * After detach() the overlay pointer is null, which every path tests before using it.
 */
#include "services/adview/ad_overlay_view.h"

#include <cmath>
#include <cstdio>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

SN_REGISTER_COMPONENT(svc::adview::AdOverlayView, eng::Component) {}

namespace svc::adview {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::ui::Image;
using eng::ui::RectTransform;
using eng::ui::Text;

// Adds the RectTransform at once, because fill() and place() use it without a null check.
GameObject* child(GameObject& parent, const std::string& name) {
    GameObject* o = eng::world().createObject(name, parent.transform());
    o->addComponent<RectTransform>();
    return o;
}

// Stretches the element over its parent, inset by `inset` pixels on every side.
void fill(GameObject& o, float inset = 0) {
    auto* r = o.getComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {0, 0};
    // With the anchors at the parent's corners, sizeDelta is the difference from the parent's
    // size: an inset of 8 gives -16, so the 760 by 70 note leaves its text 744 by 54.
    r->sizeDelta = {-2 * inset, -2 * inset};
}

// Uses one point as both anchor and pivot, so the offset runs from that point of the parent to the
// same point of the element. With {1, 1} and {-24, -16} the element's top right corner lies 24
// left of and 16 below the parent's.
void place(GameObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
    auto* r = o.getComponent<RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->anchoredPosition = offset;
    r->sizeDelta = size;
}

// The largest size of the creative's own shape that fits the box: a creative keeps its aspect
// (circles stay round), with the slot's background showing beside it. No image fills the box.
Vec2 fitted(const Image& creative, Vec2 box) {
    const eng::Texture* t = creative.sprite.get();
    if (!t || t->width() <= 0 || t->height() <= 0) return box;
    // The smaller ratio makes both sides fit: a 640 by 640 image in a 640 by 360 box has ratios 1
    // and 0.5625, and is drawn 360 by 360.
    const float scale = std::min(box.x / float(t->width()), box.y / float(t->height()));
    return {float(t->width()) * scale, float(t->height()) * scale};
}

Text* addText(GameObject& o, int size, Text::Alignment alignment) {
    auto* t = o.addComponent<Text>();
    t->fontSize = size;
    t->alignment = alignment;
    t->color = {1, 1, 1, 1};
    return t;
}

} // namespace

AdOverlayView* AdOverlayView::create(ScreenOverlay& overlay) {
    GameObject* root = eng::world().createObject("AdOverlay");
    eng::world().keepAcrossScenes(root);
    auto* canvas = root->addComponent<eng::ui::Canvas>();
    canvas->referenceResolution = {0, 0}; // one canvas unit is one window pixel
    canvas->sortingOrder = kSortingOrder;
    auto* view = root->addComponent<AdOverlayView>();
    view->overlay_ = &overlay;
    view->build();
    return view;
}

void AdOverlayView::build() {
    GameObject& root = *gameObject();
    for (int i = 0; i < kBannerSlots; ++i) {
        BannerSlot slot;
        slot.object = child(root, "AdBanner" + std::to_string(i + 1));
        slot.background = slot.object->addComponent<Image>();
        auto* button = slot.object->addComponent<eng::ui::Button>();
        // Captures the index, not the slot's address: the slot here is a local that is copied into
        // banners_, which may move its elements as it grows. The id is read at the click, so a
        // slot in reuse reports the banner it holds now, and id 0 reports nothing.
        button->onClick.addListener([this, i] {
            if (overlay_ && banners_[i].bannerId) overlay_->clickBanner(banners_[i].bannerId);
        });
        GameObject* creative = child(*slot.object, "AdBannerCreative");
        slot.creative = creative->addComponent<Image>();
        // Lets a click on the picture reach the button on the slot's object; the strip does the
        // same.
        slot.creative->raycastTarget = false;
        // The caption on a dark strip along the top, readable over any creative.
        slot.strip = child(*slot.object, "AdBannerCaption");
        auto* stripImage = slot.strip->addComponent<Image>();
        stripImage->color = {0, 0, 0, 0.6f};
        stripImage->raycastTarget = false;
        GameObject* label = child(*slot.strip, "AdBannerLabel");
        fill(*label, 2);
        slot.label = addText(*label, 12, Text::Alignment::MiddleLeft);
        slot.object->setActive(false);
        banners_.push_back(slot);
    }

    full_ = child(root, "AdFullScreen");
    fill(*full_);
    full_->addComponent<Image>()->color = {0.05f, 0.05f, 0.08f, 1}; // takes every click under it
    GameObject* creative = child(*full_, "AdCreative");
    place(*creative, {0.5f, 0.5f}, {0, 0}, {640, 360});
    fullCreative_ = creative->addComponent<Image>();
    creative->addComponent<eng::ui::Button>()->onClick.addListener([this] {
        if (overlay_) overlay_->clickFullScreen();
    });
    GameObject* label = child(*full_, "AdLabel");
    place(*label, {0, 1}, {24, -16}, {900, 40});
    fullLabel_ = addText(*label, 24, Text::Alignment::UpperLeft);
    GameObject* countdown = child(*full_, "AdCountdown");
    place(*countdown, {1, 1}, {-24, -16}, {420, 40});
    countdown_ = addText(*countdown, 24, Text::Alignment::UpperRight);
    closeButton_ = child(*full_, "AdCloseButton");
    place(*closeButton_, {1, 1}, {-24, -64}, {260, 56});
    closeButton_->addComponent<Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    // Only tells the overlay; the advert is hidden once a snapshot no longer has it.
    closeButton_->addComponent<eng::ui::Button>()->onClick.addListener([this] {
        if (overlay_) overlay_->closeFullScreen();
    });
    GameObject* closeLabel = child(*closeButton_, "AdCloseLabel");
    fill(*closeLabel);
    closeText_ = addText(*closeLabel, 22, Text::Alignment::MiddleCenter);
    closeText_->color = {0, 0, 0, 1};
    // As large as the buffer in onUpdate(), so the texts assigned each second need no new memory.
    closeText_->text.reserve(32);
    countdown_->text.reserve(32);
    full_->setActive(false);

    note_ = child(root, "ServiceNote");
    place(*note_, {0.5f, 0}, {0, 40}, {760, 70});
    note_->addComponent<Image>()->color = {0, 0, 0, 0.8f};
    note_->getComponent<Image>()->raycastTarget = false;
    GameObject* noteLabel = child(*note_, "ServiceNoteText");
    fill(*noteLabel, 8);
    noteText_ = addText(*noteLabel, 20, Text::Alignment::MiddleCenter);
    note_->setActive(false);
}

// Loads a creative only when its name differs from the one in `current`, so repeated layouts do
// not load it again.
void AdOverlayView::setCreative(Image& image, std::string& current, const std::string& name) {
    if (name == current) return;
    // Noted before the load, so a creative that fails is not tried, or warned about, again at
    // every layout.
    current = name;
    image.sprite = nullptr;
    image.color = {1, 1, 1, 1};
    if (name.empty()) {
        image.color = {0, 0, 0, 0};
        return;
    }
    try {
        image.sprite = eng::Assets::load<eng::Texture>(name);
    } catch (const std::exception& e) {
        eng::Log::warning(std::string("Test advert creative cannot be shown: ") + e.what());
        // Plain grey takes the picture's place; with no sprite, fitted() lets it fill the whole
        // box.
        image.color = {0.3f, 0.3f, 0.35f, 1};
    }
}

void AdOverlayView::layout() {
    // Reads into the member, since onUpdate() and onLateUpdate() go on using this snapshot until
    // the next layout.
    overlay_->read(snapshot_);
    const int w = eng::Screen::width(), h = eng::Screen::height();
    for (std::size_t i = 0; i < banners_.size(); ++i) {
        BannerSlot& slot = banners_[i];
        // Slots past the last banner are emptied: with two banners, the slots at index 2 to 5 get
        // id 0 and are hidden.
        if (i >= snapshot_.banners.size()) {
            slot.bannerId = 0;
            slot.object->setActive(false);
            continue;
        }
        const auto& [id, spec] = snapshot_.banners[i];
        slot.bannerId = id;
        const PixelRect r = ScreenOverlay::bannerRect(spec, w, h);
        place(*slot.object, {0, 0}, {r.x, r.y}, {r.width, r.height});
        slot.background->color = {spec.background[0], spec.background[1], spec.background[2],
                                  spec.background[3]};
        setCreative(*slot.creative, slot.creativeName, spec.creative);
        // Must follow setCreative(), as fitted() measures the new sprite. Taking off 4 leaves at
        // least 2 pixels on each side, and the lower bound of 0 keeps a tiny banner from getting a
        // negative size.
        place(*slot.creative->gameObject(), {0.5f, 0.5f}, {0, 0},
              fitted(*slot.creative, {std::max(0.0f, r.width - 4), std::max(0.0f, r.height - 4)}));
        slot.label->setText(spec.label);
        const float d = ScreenOverlay::density(w, h);
        // Grows with the density but stays at 10 or more: a density of 2 gives 16, while a density
        // of 1 would give 8 and is raised to 10.
        slot.label->fontSize = std::max(10, static_cast<int>(std::lround(8 * d)));
        auto* strip = slot.strip->getComponent<RectTransform>();
        // Anchored along the whole top edge, so the width follows the banner and only the height,
        // 24 at a density of 2, is set here.
        strip->anchorMin = {0, 1};
        strip->anchorMax = {1, 1};
        strip->pivot = {0.5f, 1};
        strip->anchoredPosition = {0, 0};
        strip->sizeDelta = {0, std::round(12 * d)};
        slot.object->setActive(true);
    }
    // Tested once per layout rather than per frame, which keeps the warning from filling the log.
    if (snapshot_.banners.size() > banners_.size())
        eng::Log::warning(
            "More banners are shown than the overlay has places for; the last ones are not drawn");

    full_->setActive(snapshot_.fullScreen);
    if (snapshot_.fullScreen) {
        fullLabel_->setText(snapshot_.full.label);
        setCreative(*fullCreative_, fullCreativeName_, snapshot_.full.creative);
        // The creative in a 16:9 box as large as fits under the caption and the close button.
        const float cw = std::min(w * 0.8f, h * 0.7f * 16.0f / 9.0f);
        place(*fullCreative_->gameObject(), {0.5f, 0.5f}, {0, -h * 0.06f},
              fitted(*fullCreative_, {cw, cw * 9.0f / 16.0f}));
        // Differs from any countdown of zero or more, so onUpdate() writes the texts for this
        // advert in the same frame, even if the last one stopped at the same second.
        shownSeconds_ = -1;
    }
    note_->setActive(!snapshot_.note.empty());
    if (!snapshot_.note.empty()) noteText_->setText(snapshot_.note);
}

void AdOverlayView::detach() {
    // The snapshot may still say that an advert is showing; the null pointer is what makes
    // onLateUpdate() end the input block and give the cursor back.
    overlay_ = nullptr;
    onFrame = nullptr;
    for (BannerSlot& slot : banners_)
        slot.object->setActive(false);
    full_->setActive(false);
    note_->setActive(false);
}

void AdOverlayView::onUpdate() {
    const eng::Time& t = eng::time();
    // Called before the overlay is looked at, so a change made in it can be drawn in this same
    // frame.
    if (onFrame) onFrame(t.unscaledTimePrecise(), t.unscaledDeltaTime());
    if (!overlay_) return;
    overlay_->update(t.unscaledDeltaTime());
    // Read before layout() takes its snapshot: a change that comes in between causes one more
    // layout in the next frame instead of being missed.
    const unsigned version = overlay_->version();
    if (version != seenVersion_ || eng::Screen::width() != seenWidth_ ||
        eng::Screen::height() != seenHeight_) {
        seenVersion_ = version;
        seenWidth_ = eng::Screen::width();
        seenHeight_ = eng::Screen::height();
        layout();
    }
    if (!snapshot_.fullScreen) return;
    const float remaining = overlay_->fullScreenRemaining();
    // Rounded up, so 4.2 s shows as 5 and 0 appears only when no time is left. The step from 1 to
    // 0 is therefore also what brings up the final text.
    const int seconds = static_cast<int>(std::ceil(remaining));
    const bool closable = overlay_->closable();
    // Texts are written only when the whole second or the right to close changes, not every frame.
    if (seconds == shownSeconds_ && closable == shownClosable_) return;
    shownSeconds_ = seconds;
    shownClosable_ = closable;
    char buffer[32];
    if (remaining > 0)
        std::snprintf(buffer, sizeof buffer, snapshot_.full.rewarded ? "Reward in %d s" : "Close in %d s",
                      seconds);
    else
        std::snprintf(buffer, sizeof buffer, snapshot_.full.rewarded ? "Reward earned" : " ");
    countdown_->text.assign(buffer);
    // The advert may be closable while time remains; the button then says that closing brings no
    // reward.
    closeButton_->setActive(closable);
    closeText_->text.assign(remaining > 0 ? "Skip (no reward)" : "Close  X");
}

} // namespace svc::adview

namespace svc::adview {

// Runs after the updates of the frame, so it has the later word on the cursor. The game's state is
// saved when an advert appears and put back when it goes.
void AdOverlayView::onLateUpdate() {
    eng::Input* running = eng::system<eng::Input>();
    if (!running) return;
    eng::Input& input = *running;
    const bool showing = overlay_ && snapshot_.fullScreen;
    // Set in every frame, with false too, so the block ends in the first frame without an advert.
    input.setKeysAndGamepadBlocked(showing);
    if (showing) {
        if (!cursorFreed_) {
            cursorFreed_ = true;
            gameCursorLocked_ = input.cursorLocked();
            gameCursorVisible_ = input.cursorVisible();
        } else {
            // The game captured the mouse under the advert since the last frame (a scene that
            // started under it, such as the shift after the menu's loading bar): that is the
            // state to give back, not the one the advert found.
            if (input.cursorLocked()) gameCursorLocked_ = true;
            // The last frame left the pointer visible here, so a hidden one now was hidden by
            // other code.
            if (!input.cursorVisible()) gameCursorVisible_ = false;
        }
        // Every frame: the game's own late calls may lock it again.
        input.setCursorLocked(false);
        input.setCursorVisible(true);
    } else if (cursorFreed_) {
        // Cleared so that the state is given back once; after that the cursor is the game's again.
        cursorFreed_ = false;
        input.setCursorLocked(gameCursorLocked_);
        input.setCursorVisible(gameCursorVisible_);
    }
}

} // namespace svc::adview
