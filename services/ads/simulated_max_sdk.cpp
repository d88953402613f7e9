/*
 * Simulates a mediation SDK whose ad units live in one map, keyed by id and guarded by one mutex.
 * Banners and MRECs are views with an overlay entry: they load when created, then refresh or retry
 * by themselves. Full-screen units are loaded on request, and show spends the loaded advert. In
 * both cases load posts finishLoad to the SDK's thread after the unit's latency, and finishLoad
 * decides the result and raises the events. Calls that cause an event post it to that thread, so
 * handlers run there and not inside the call.
 */
#include "services/ads/simulated_max_sdk.h"

#include "engine/core/application.h"

namespace svc::ads {

namespace {

ScreenAnchor anchorOf(MaxBannerPosition position) {
    // Positions 0 to 8 carry over by number, so both enumerations must keep the same order; a
    // value such as 9 or -1 becomes BottomCenter.
    const int p = static_cast<int>(position);
    return p >= 0 && p <= 8 ? static_cast<ScreenAnchor>(p) : ScreenAnchor::BottomCenter;
}

std::string caption(AdFormat format, const std::string& network) {
    return "TEST ADVERT - " + std::string(adFormatTitle(format)) + " (" + network + ")";
}

} // namespace

SimulatedMaxSdk::SimulatedMaxSdk(NetworkProfile profile, ScreenOverlay& overlay, eng::Application* app)
    : profile_(std::move(profile)), overlay_(overlay), app_(app) {}

SimulatedMaxSdk::~SimulatedMaxSdk() {
    // Queued jobs hold a plain this and use the units, so the thread has to stop before anything
    // is taken apart.
    thread_.stop();
    std::lock_guard lock(mutex_);
    for (auto& [id, u] : units_)
        if (u.overlayId) overlay_.removeBanner(u.overlayId);
}

MaxAdEvents& SimulatedMaxSdk::events(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return banner;
    case AdFormat::MRec:
        return mrec;
    case AdFormat::Interstitial:
        return interstitial;
    case AdFormat::Rewarded:
        return rewarded;
    case AdFormat::AppOpen:
        break;
    }
    return appOpen;
}

MaxAdInfo SimulatedMaxSdk::info(const std::string& adUnitId, AdFormat format) const {
    // Reads the profile and no unit state, so it needs no lock and still works for a unit that has
    // been destroyed.
    const AdUnitBehaviour& b = profile_.unit(adUnitId);
    return MaxAdInfo{adUnitId, std::string(adFormatLabel(format)), b.networkName, {}, b.revenue};
}

bool SimulatedMaxSdk::online() const {
    // With no application to ask, the device counts as online.
    return !app_ || app_->reachability() != eng::Reachability::NotReachable;
}

bool SimulatedMaxSdk::hasUserConsent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

void SimulatedMaxSdk::setHasUserConsent(bool consent) {
    std::lock_guard lock(mutex_);
    consent_ = consent;
}

void SimulatedMaxSdk::setSdkKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    sdkKey_ = key;
}

void SimulatedMaxSdk::initializeSdk() {
    thread_.post(
        [this] {
            {
                std::lock_guard lock(mutex_);
                // Set before the event is raised, so a handler that asks isInitialized gets true.
                initialized_ = true;
            }
            onSdkInitializedEvent.raise(MaxSdkConfiguration{true, "ZZ"});
        },
        profile_.initLatency);
}

bool SimulatedMaxSdk::isInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

SimulatedMaxSdk::Unit& SimulatedMaxSdk::unit(const std::string& adUnitId, AdFormat format) {
    // Call with the lock held. The first request fixes the unit's format; a later one with another
    // format gets the unit back unchanged, and the caller has to compare.
    auto [it, added] = units_.try_emplace(adUnitId);
    if (added) it->second.format = format;
    return it->second;
}

void SimulatedMaxSdk::createBanner(const std::string& adUnitId, MaxBannerPosition position) {
    createView(adUnitId, AdFormat::Banner, position);
}

void SimulatedMaxSdk::createMRec(const std::string& adUnitId, MaxAdViewPosition position) {
    createView(adUnitId, AdFormat::MRec, position);
}

void SimulatedMaxSdk::createView(const std::string& adUnitId, AdFormat format, MaxBannerPosition position) {
    {
        std::lock_guard lock(mutex_);
        Unit& u = unit(adUnitId, format);
        if (u.format != format) return wrongFormat(adUnitId, format);
        const AdUnitBehaviour& b = profile_.unit(adUnitId);
        u.spec.widthDp = format == AdFormat::MRec ? 300 : 320;
        u.spec.heightDp = format == AdFormat::MRec ? 250 : 50;
        u.spec.anchor = anchorOf(position);
        u.spec.creative = b.creative;
        u.spec.label = caption(format, b.networkName);
        // The overlay entry is added once. Creating the same view again changes just the stored
        // spec, which reaches the overlay at the next syncView.
        if (!u.overlayId) {
            std::weak_ptr<int> alive = alive_;
            u.spec.onClick = [this, alive, adUnitId, format] {
                if (alive.expired()) return;
                thread_.post([this, adUnitId, format] {
                    events(format).onAdClickedEvent.raise(adUnitId, info(adUnitId, format));
                });
            };
            u.overlayId = overlay_.addBanner(u.spec);
        }
    }
    // Called after the scope has closed, since load locks the mutex itself.
    load(adUnitId, format);
}

void SimulatedMaxSdk::editView(const std::string& adUnitId, const std::function<void(BannerSpec&)>& edit) {
    std::lock_guard lock(mutex_);
    auto it = units_.find(adUnitId);
    // Edits to an unknown unit, or to one without an overlay entry, are dropped and not kept for
    // later.
    if (it == units_.end() || !it->second.overlayId) return;
    edit(it->second.spec);
    // An edit changes neither shown nor loaded, so it cannot bring about a first impression and
    // the result is not needed.
    syncView(it->second);
}

void SimulatedMaxSdk::setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                              const std::string& value) {
    if (key != "adaptive_banner") return;
    // Any value other than "true" turns the full width off.
    editView(adUnitId, [&](BannerSpec& s) { s.fullWidth = value == "true"; });
}

void SimulatedMaxSdk::setBannerBackgroundColor(const std::string& adUnitId, MaxColor color) {
    editView(adUnitId, [&](BannerSpec& s) {
        s.background[0] = color.r;
        s.background[1] = color.g;
        s.background[2] = color.b;
        s.background[3] = color.a;
    });
}

void SimulatedMaxSdk::setBannerWidth(const std::string& adUnitId, float widthDp) {
    editView(adUnitId, [&](BannerSpec& s) { s.widthDp = widthDp; });
}

void SimulatedMaxSdk::updateBannerPosition(const std::string& adUnitId, MaxBannerPosition position) {
    editView(adUnitId, [&](BannerSpec& s) { s.anchor = anchorOf(position); });
}

void SimulatedMaxSdk::updateMRecPosition(const std::string& adUnitId, MaxAdViewPosition position) {
    updateBannerPosition(adUnitId, position);
}

bool SimulatedMaxSdk::syncView(Unit& u) {
    // A view is visible when it has been both asked for and filled, whichever comes first. Call
    // with the lock held.
    u.spec.visible = u.shown && u.loaded;
    overlay_.setBanner(u.overlayId, u.spec);
    // Revenue counts once per filled load: finishLoad clears paid, the first visible sync sets it
    // and returns true, and hiding and showing the view again returns false.
    if (!u.spec.visible || u.paid) return false;
    u.paid = true;
    return true;
}

void SimulatedMaxSdk::setViewShown(const std::string& adUnitId, AdFormat format, bool shown) {
    bool impression = false;
    {
        std::lock_guard lock(mutex_);
        auto it = units_.find(adUnitId);
        if (it == units_.end() || !it->second.overlayId) return;
        it->second.shown = shown;
        impression = syncView(it->second);
    }
    // The caller is not on the SDK's thread, so the event is posted; finishLoad already runs there
    // and raises its own directly.
    if (impression)
        thread_.post([this, adUnitId, format] {
            events(format).onAdRevenuePaidEvent.raise(adUnitId, info(adUnitId, format));
        });
}

void SimulatedMaxSdk::destroyView(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    auto it = units_.find(adUnitId);
    if (it == units_.end()) return;
    if (it->second.overlayId) overlay_.removeBanner(it->second.overlayId);
    // Erasing the unit also drops its format, attempt count and reload number, so creating it
    // again starts afresh. A load or reload still waiting finds no unit and ends.
    units_.erase(it);
}

// A unit belongs to one format; a request for another gets its answer all the same, a failure.
void SimulatedMaxSdk::wrongFormat(const std::string& adUnitId, AdFormat format) {
    // Callers hold the lock here, so this just posts and leaves the units alone.
    thread_.post(
        [this, adUnitId, format] {
            events(format).onAdLoadFailedEvent.raise(
                adUnitId,
                MaxErrorInfo{MaxErrorCode::InvalidAdUnitId,
                             "The ad unit is not a " + std::string(adFormatTitle(format)) + " unit"});
        },
        profile_.unit(adUnitId).latency);
}

void SimulatedMaxSdk::load(const std::string& adUnitId, AdFormat format) {
    {
        std::lock_guard lock(mutex_);
        Unit& u = unit(adUnitId, format);
        if (u.format != format) return wrongFormat(adUnitId, format);
        // A ready full-screen advert is kept until show spends it, and asking again raises no
        // event. A view may load over a filled one, which is how its refresh works.
        if (u.loading || (u.loaded && isFullScreen(format))) return; // as the SDK: one load at a time
        u.loading = true;
    }
    thread_.post([this, adUnitId] { finishLoad(adUnitId); }, profile_.unit(adUnitId).latency);
}

void SimulatedMaxSdk::finishLoad(const std::string& adUnitId) {
    const AdUnitBehaviour& b = profile_.unit(adUnitId);
    // Asked once and kept, so the result and the error reported below agree even if the connection
    // changes in between.
    const bool isOnline = online();
    AdFormat format;
    bool failed, impression = false;
    {
        std::lock_guard lock(mutex_);
        auto it = units_.find(adUnitId);
        if (it == units_.end() || !it->second.loading) return; // destroyed meanwhile
        Unit& u = it->second;
        format = u.format;
        u.loading = false;
        // The order matters: the attempt is counted only when the device is online and the unit is
        // known. After two offline loads, the first online one is still attempt 0.
        failed = !isOnline || !profile_.knows(adUnitId) || b.loadFails(u.attempts++);
        // Without an overlay entry the unit gets no retry of its own, so after a failure the game
        // has to ask again.
        if (!u.overlayId) {
            u.loaded = !failed;
        } else if (failed) {
            ++u.failures; // what is shown stays until a new advert replaces it
            scheduleReload(adUnitId, u, b.retryDelay(u.failures));
        } else {
            u.failures = 0;
            u.loaded = true;
            u.paid = false;
            impression = syncView(u);
            scheduleReload(adUnitId, u, b.refreshSeconds);
        }
    }
    // The lock is released by now, so a handler may call back into the SDK, for example to load
    // again.
    MaxAdEvents& e = events(format);
    if (failed) {
        MaxErrorInfo error;
        if (!isOnline)
            error = {MaxErrorCode::NoNetwork, "No network connection"};
        else if (!profile_.knows(adUnitId))
            error = {MaxErrorCode::InvalidAdUnitId, "No such ad unit in this account"};
        else
            error = {maxErrorCodeFromName(b.failureCode).value_or(MaxErrorCode::NoFill),
                     "The network did not fill this request"};
        e.onAdLoadFailedEvent.raise(adUnitId, error);
        return;
    }
    e.onAdLoadedEvent.raise(adUnitId, info(adUnitId, format));
    if (impression) e.onAdRevenuePaidEvent.raise(adUnitId, info(adUnitId, format));
}

void SimulatedMaxSdk::scheduleReload(const std::string& adUnitId, Unit& u, double delay) {
    // Zero means no reload is waiting, so a delay of zero or less cancels the earlier one. Call
    // with the lock held.
    u.timer = 0;
    if (delay <= 0) return;
    // Numbers come from one counter for all units, so a job left from a destroyed unit does not
    // match a new unit with the same id. If 7 is waiting and a load books 8, job 7 finds a
    // mismatch and returns.
    const unsigned long timer = u.timer = ++nextTimer_;
    thread_.post([this, adUnitId, timer] { reloadDue(adUnitId, timer); }, delay);
}

void SimulatedMaxSdk::reloadDue(const std::string& adUnitId, unsigned long timer) {
    AdFormat format;
    {
        std::lock_guard lock(mutex_);
        auto it = units_.find(adUnitId);
        if (it == units_.end() || it->second.timer != timer) return; // destroyed, or loaded since
        Unit& u = it->second;
        // A view that has not filled yet goes on to load even while hidden, so it can be ready
        // when shown.
        if (u.loaded && !u.shown) { // a hidden advert is not refreshed; looked at again later
            scheduleReload(adUnitId, u, profile_.unit(adUnitId).refreshSeconds);
            return;
        }
        format = u.format;
    }
    load(adUnitId, format);
}

bool SimulatedMaxSdk::isReady(const std::string& adUnitId, AdFormat format) const {
    std::lock_guard lock(mutex_);
    auto it = units_.find(adUnitId);
    // Asking about an unknown unit creates nothing, and a unit of another format counts as not
    // ready.
    return it != units_.end() && it->second.format == format && it->second.loaded;
}

void SimulatedMaxSdk::displayFailed(const std::string& adUnitId, AdFormat format, MaxErrorCode code,
                                    std::string message) {
    // show calls this both with and without the lock held, so the work is left to a job.
    thread_.post([this, adUnitId, format, code, message = std::move(message)] {
        events(format).onAdDisplayFailedEvent.raise(adUnitId, MaxErrorInfo{code, message},
                                                    info(adUnitId, format));
    });
}

void SimulatedMaxSdk::show(const std::string& adUnitId, AdFormat format) {
    const AdUnitBehaviour& b = profile_.unit(adUnitId);
    {
        std::lock_guard lock(mutex_);
        auto it = units_.find(adUnitId);
        if (it == units_.end() || it->second.format != format || !it->second.loaded) {
            displayFailed(adUnitId, format, MaxErrorCode::FullscreenAdNotReady, "The advert is not ready");
            return;
        }
        // Checked before the advert is spent, so one refused here stays loaded and can be shown
        // later.
        if (overlay_.fullScreenShowing()) {
            displayFailed(adUnitId, format, MaxErrorCode::FullscreenAdAlreadyShowing,
                          "Another advert is showing");
            return;
        }
        it->second.loaded = false; // an advert shows once
    }
    // The advert is already spent at this point, so a display failure also calls for a new load.
    if (!b.displayFailureCode.empty()) {
        displayFailed(adUnitId, format,
                      maxErrorCodeFromName(b.displayFailureCode).value_or(MaxErrorCode::AdDisplayFailed),
                      "The advert could not be shown");
        return;
    }
    // The destructor does not take down a full-screen advert, so its callbacks may run after the
    // SDK is gone. They test this token before they touch this.
    std::weak_ptr<int> alive = alive_;
    FullScreenSpec spec;
    spec.label = caption(format, b.networkName);
    spec.creative = b.creative;
    spec.seconds = b.seconds;
    spec.rewarded = format == AdFormat::Rewarded;
    spec.onWatched = [this, alive, adUnitId, format, reward = MaxReward{b.rewardLabel, b.rewardAmount}] {
        // Watching to the end earns a reward for the rewarded format alone; other formats raise
        // nothing here.
        if (alive.expired() || format != AdFormat::Rewarded) return;
        thread_.post([this, adUnitId, reward] {
            rewarded.onAdReceivedRewardEvent.raise(adUnitId, reward, info(adUnitId, AdFormat::Rewarded));
        });
    };
    spec.onClicked = [this, alive, adUnitId, format] {
        if (alive.expired()) return;
        thread_.post([this, adUnitId, format] {
            events(format).onAdClickedEvent.raise(adUnitId, info(adUnitId, format));
        });
    };
    spec.onClosed = [this, alive, adUnitId, format](bool) {
        if (alive.expired()) return;
        thread_.post([this, adUnitId, format] {
            events(format).onAdHiddenEvent.raise(adUnitId, info(adUnitId, format));
        });
    };
    // The overlay has the last word even after the check above. The advert stays spent if it
    // refuses.
    if (!overlay_.presentFullScreen(std::move(spec))) {
        displayFailed(adUnitId, format, MaxErrorCode::FullscreenAdAlreadyShowing,
                      "Another advert is showing");
        return;
    }
    // One job raises both events, so displayed comes before revenue and no other job on the thread
    // falls between them.
    thread_.post([this, adUnitId, format] {
        const MaxAdInfo shown = info(adUnitId, format);
        events(format).onAdDisplayedEvent.raise(adUnitId, shown);
        events(format).onAdRevenuePaidEvent.raise(adUnitId, shown);
    });
}

} // namespace svc::ads
