/*
 * Runs a simulated banner from request to screen, and keeps it loading by itself. A load is posted
 * to the SDK's thread with the unit's latency; finishLoad then takes the result, updates the
 * overlay through sync, books the next reload and raises the events. The state flags and the spec
 * are guarded by one mutex, because the game's calls and the thread's jobs both change them. The
 * view holds the core weakly, so once the core is gone its methods do nothing.
 */
#include "services/ads/simulated_banner_view.h"

namespace svc::ads {

std::shared_ptr<SimulatedBannerView> SimulatedBannerView::create(std::shared_ptr<MobileAdsCore> core,
                                                                 std::string adUnitId, AdSize size,
                                                                 AdPosition position) {
    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the view
    // before weak_from_this is of use.
    std::shared_ptr<SimulatedBannerView> view(new SimulatedBannerView(core, std::move(adUnitId)));
    const AdUnitBehaviour& b = core->profile.unit(view->adUnitId_);
    BannerSpec& s = view->spec_;
    s.widthDp = size.width;
    s.heightDp = size.height;
    s.fullWidth = size.fullWidth;
    s.anchor = MobileAdsCore::anchorOf(position);
    s.creative = b.creative;
    s.label = core->caption("Banner", view->adUnitId_);
    // spec_ stores this callback, so a strong pointer here would make the view own itself and its
    // destructor would not run.
    std::weak_ptr<SimulatedBannerView> weak = view;
    s.onClick = [weak] {
        auto self = weak.lock();
        auto core = self ? self->core_.lock() : nullptr;
        if (!core) return;
        core->thread.post([weak] {
            if (auto v = weak.lock()) v->onAdClicked.raise();
        });
    };
    view->overlayId_ = core->overlay.addBanner(s);
    return view;
}

SimulatedBannerView::~SimulatedBannerView() {
    destroy();
}

void SimulatedBannerView::loadAd(const AdRequest&) {
    startLoad();
}

void SimulatedBannerView::startLoad() {
    auto core = core_.lock();
    if (!core) return;
    {
        std::lock_guard lock(mutex_);
        // A request made while another is under way is dropped without an event of its own.
        if (destroyed_ || loading_) return;
        loading_ = true;
    }
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    MobileAdsCore* raw = core.get();
    core->thread.post(
        [weak, raw] {
            if (auto self = weak.lock()) self->finishLoad(*raw);
        },
        core->profile.unit(adUnitId_).latency);
}

void SimulatedBannerView::finishLoad(MobileAdsCore& core) {
    const std::optional<LoadAdError> error = core.nextLoad(adUnitId_);
    bool impression;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        loading_ = false;
        const AdUnitBehaviour& b = core.profile.unit(adUnitId_);
        if (error) {
            ++failures_; // what is shown stays until a new advert replaces it
            scheduleReload(core, b.retryDelay(failures_));
        } else {
            failures_ = 0;
            loaded_ = true;
            paid_ = false;
            scheduleReload(core, b.refreshSeconds);
        }
        impression = sync(core);
    }
    // Events are raised after the lock is released, since a handler may call show, hide or loadAd,
    // which lock the same non-recursive mutex.
    if (error) {
        onBannerAdLoadFailed.raise(*error);
        return;
    }
    onBannerAdLoaded.raise();
    if (impression) {
        onAdImpressionRecorded.raise();
        const double revenue = core.profile.unit(adUnitId_).revenue;
        // Revenue becomes whole micros and any fraction is cut off: 0.25 gives 250000.
        onAdPaid.raise(AdValue{"USD", static_cast<std::int64_t>(revenue * 1e6)});
    }
}

void SimulatedBannerView::scheduleReload(MobileAdsCore& core, double delay) {
    // The number moves on even when the delay is zero, which cancels without booking anew. If
    // reload 3 is waiting and this makes 4, job 3 finds a mismatch and returns.
    const unsigned timer = ++timer_; // any reload waiting before is void
    if (delay <= 0) return;
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    core.thread.post(
        [weak, timer] {
            if (auto self = weak.lock()) self->reloadDue(timer);
        },
        delay);
}

void SimulatedBannerView::reloadDue(unsigned timer) {
    auto core = core_.lock();
    if (!core) return;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || timer != timer_) return;
        if (loaded_ && hidden_) { // a hidden advert is not refreshed; looked at again later
            scheduleReload(*core, core->profile.unit(adUnitId_).refreshSeconds);
            return;
        }
    }
    // startLoad takes the lock itself, so it is called outside the scope above.
    startLoad();
}

bool SimulatedBannerView::sync(MobileAdsCore& core) {
    spec_.visible = loaded_ && !hidden_ && !destroyed_;
    core.overlay.setBanner(overlayId_, spec_);
    // An impression counts once per filled load, when the advert is first visible. One loaded
    // while hidden returns true at the first show; hiding and showing it again returns false.
    if (!spec_.visible || paid_) return false;
    paid_ = true;
    return true;
}

void SimulatedBannerView::postImpression(MobileAdsCore& core) {
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    const double revenue = core.profile.unit(adUnitId_).revenue;
    // show runs on the caller's thread, so the events are posted to reach handlers on the SDK's
    // thread.
    core.thread.post([weak, revenue] {
        auto self = weak.lock();
        if (!self) return;
        self->onAdImpressionRecorded.raise();
        self->onAdPaid.raise(AdValue{"USD", static_cast<std::int64_t>(revenue * 1e6)});
    });
}

void SimulatedBannerView::show() {
    auto core = core_.lock();
    if (!core) return;
    bool impression;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        hidden_ = false;
        impression = sync(*core);
    }
    if (impression) postImpression(*core);
}

void SimulatedBannerView::hide() {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    hidden_ = true;
    sync(*core);
}

void SimulatedBannerView::setPosition(AdPosition position) {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    spec_.anchor = MobileAdsCore::anchorOf(position);
    sync(*core);
}

void SimulatedBannerView::destroy() {
    std::lock_guard lock(mutex_);
    // The destructor calls this too, so a second call must do nothing.
    if (destroyed_) return;
    destroyed_ = true;
    if (auto core = core_.lock()) core->overlay.removeBanner(overlayId_);
}

} // namespace svc::ads
