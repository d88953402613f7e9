#include "services/core/screen_overlay.h"

#include <algorithm>
#include <utility>

#include "engine/core/application.h"

namespace svc {

float ScreenOverlay::density(int screenWidth, int screenHeight) {
    return std::max(1, std::min(screenWidth, screenHeight)) / 360.0f;
}

PixelRect ScreenOverlay::bannerRect(const BannerSpec& banner, int screenWidth, int screenHeight) {
    const float d = density(screenWidth, screenHeight);
    const float w = banner.fullWidth ? float(screenWidth) : std::min(banner.widthDp * d, float(screenWidth));
    const float h = std::min(banner.heightDp * d, float(screenHeight));
    const int a = static_cast<int>(banner.anchor);
    // Columns left, centre, right; rows top, middle, bottom. "Centered" is the middle of both.
    static const int column[] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
    static const int row[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    PixelRect r;
    r.width = w;
    r.height = h;
    r.x = column[a] == 0 ? 0 : column[a] == 1 ? (screenWidth - w) * 0.5f : screenWidth - w;
    r.y = row[a] == 0 ? screenHeight - h : row[a] == 1 ? (screenHeight - h) * 0.5f : 0;
    return r;
}

int ScreenOverlay::addBanner(BannerSpec spec) {
    std::lock_guard lock(mutex_);
    const int id = nextBanner_++;
    banners_[id] = std::move(spec);
    changed();
    return id;
}

void ScreenOverlay::setBanner(int id, BannerSpec spec) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    it->second = std::move(spec);
    changed();
}

void ScreenOverlay::removeBanner(int id) {
    std::lock_guard lock(mutex_);
    if (banners_.erase(id)) changed();
}

void ScreenOverlay::clickBanner(int id) {
    std::function<void()> onClick;
    {
        std::lock_guard lock(mutex_);
        auto it = banners_.find(id);
        if (it == banners_.end() || !it->second.visible) return;
        onClick = it->second.onClick;
    }
    if (onClick) onClick();
}

bool ScreenOverlay::presentFullScreen(FullScreenSpec spec) {
    bool takeFocus;
    {
        std::lock_guard lock(mutex_);
        if (fullShowing_) return false;
        fullShowing_ = true;
        full_ = std::move(spec);
        remaining_ = std::max(0.0f, full_.seconds);
        watched_ = false;
        tookFocus_ = takeFocus = app_ && app_->hasFocus();
        if (app_) {
            audioWasPaused_ = app_->audioPaused();
            app_->setAudioPaused(true);
        }
        changed();
    }
    // The focus listeners are the game's: they run with no lock held.
    if (takeFocus) app_->setFocus(false);
    return true;
}

bool ScreenOverlay::fullScreenShowing() const {
    std::lock_guard lock(mutex_);
    return fullShowing_;
}

void ScreenOverlay::update(float realDelta) {
    std::function<void()> onWatched;
    {
        std::lock_guard lock(mutex_);
        if (noteLeft_ > 0) {
            noteLeft_ -= realDelta;
            if (noteLeft_ <= 0) {
                note_.clear();
                changed();
            }
        }
        if (!fullShowing_ || watched_) return;
        remaining_ = std::max(0.0f, remaining_ - realDelta);
        if (remaining_ > 0) return;
        watched_ = true;
        onWatched = full_.onWatched;
        changed();
    }
    if (onWatched) onWatched();
}

float ScreenOverlay::fullScreenRemaining() const {
    std::lock_guard lock(mutex_);
    return fullShowing_ ? remaining_ : 0;
}

bool ScreenOverlay::closable() const {
    std::lock_guard lock(mutex_);
    return fullShowing_ && (watched_ || full_.rewarded);
}

bool ScreenOverlay::closeFullScreen() {
    std::function<void(bool)> onClosed;
    bool watched = false, giveFocus = false;
    {
        std::lock_guard lock(mutex_);
        if (!fullShowing_ || !(watched_ || full_.rewarded)) return false;
        fullShowing_ = false;
        watched = watched_;
        onClosed = std::move(full_.onClosed);
        full_ = {};
        giveFocus = std::exchange(tookFocus_, false);
        if (app_) app_->setAudioPaused(audioWasPaused_);
        changed();
    }
    if (onClosed) onClosed(watched);
    if (giveFocus) app_->setFocus(true);
    return true;
}

void ScreenOverlay::clickFullScreen() {
    std::function<void()> onClicked;
    {
        std::lock_guard lock(mutex_);
        if (!fullShowing_) return;
        onClicked = full_.onClicked;
    }
    if (onClicked) onClicked();
}

void ScreenOverlay::showNote(std::string text, float seconds) {
    std::lock_guard lock(mutex_);
    note_ = std::move(text);
    noteLeft_ = seconds;
    changed();
}

unsigned ScreenOverlay::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

void ScreenOverlay::read(Snapshot& out) const {
    std::lock_guard lock(mutex_);
    out.banners.clear();
    for (const auto& [id, banner] : banners_) {
        if (!banner.visible) continue;
        out.banners.emplace_back(id, banner);
        out.banners.back().second.onClick = nullptr;
    }
    out.fullScreen = fullShowing_;
    out.full.label = full_.label;
    out.full.creative = full_.creative;
    out.full.seconds = full_.seconds;
    out.full.rewarded = full_.rewarded;
    out.note = note_;
}

} // namespace svc
