/*
 * Shows a loaded full-screen advert once and reports what happens through events on the SDK's
 * thread. show tries the refusals in order: already shown, a display failure set in the profile,
 * and an overlay that is busy. If none applies, the opened, impression and paid events follow in
 * one job, and the overlay's callbacks bring clicks and the closing later.
 */
#include "services/ads/simulated_full_screen_ad.h"

namespace svc::ads {

void SimulatedFullScreenAd::post(MobileAdsCore& core, std::function<void(SimulatedFullScreenAd&)> event) {
    std::weak_ptr<SimulatedFullScreenAd> weak = weak_from_this();
    core.thread.post([weak, event = std::move(event)] {
        // The flag is read when the job runs, so destroy also silences events already queued.
        if (auto self = weak.lock(); self && !self->destroyed_) event(*self);
    });
}

void SimulatedFullScreenAd::show() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    auto fail = [&](AdErrorCode code, std::string message) {
        post(*core, [error = AdError{code, "com.simulated.ads", std::move(message)}](
                        SimulatedFullScreenAd& ad) { ad.onAdFullScreenContentFailed.raise(error); });
    };
    if (shown_) return fail(AdErrorCode::AlreadyShown, "The advert has already been shown.");
    const AdUnitBehaviour& b = core->profile.unit(adUnitId_);
    if (!b.displayFailureCode.empty()) {
        // A display failure uses the advert up: canShowAd is false from here on.
        shown_ = true;
        return fail(adErrorCodeFromName(b.displayFailureCode).value_or(AdErrorCode::InternalError),
                    "The advert could not be shown.");
    }
    std::weak_ptr<SimulatedFullScreenAd> weak = weak_from_this();
    std::weak_ptr<MobileAdsCore> weakCore = core;
    // The overlay keeps these callbacks, so they hold the advert and the core weakly and do
    // nothing once either is gone.
    auto later = [weak, weakCore](std::function<void(SimulatedFullScreenAd&)> event) {
        auto self = weak.lock();
        auto c = weakCore.lock();
        if (self && c) self->post(*c, std::move(event));
    };
    FullScreenSpec spec;
    spec.label = core->caption(std::string(adFormatTitle(format_)).c_str(), adUnitId_);
    spec.creative = b.creative;
    spec.seconds = b.seconds;
    spec.onClicked = [later] { later([](SimulatedFullScreenAd& ad) { ad.onAdClicked.raise(); }); };
    spec.onClosed = [later](bool) {
        later([](SimulatedFullScreenAd& ad) { ad.onAdFullScreenContentClosed.raise(); });
    };
    // A refusal here leaves shown_ false, so the same advert can be shown later.
    if (!core->overlay.presentFullScreen(std::move(spec)))
        return fail(AdErrorCode::InternalError, "Another advert is showing.");
    shown_ = true;
    const auto micros = static_cast<std::int64_t>(b.revenue * 1e6);
    post(*core, [micros](SimulatedFullScreenAd& ad) {
        ad.onAdFullScreenContentOpened.raise();
        ad.onAdImpressionRecorded.raise();
        ad.onAdPaid.raise(AdValue{"USD", micros});
    });
}

} // namespace svc::ads
