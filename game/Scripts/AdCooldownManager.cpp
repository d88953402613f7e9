/*
 * Alternates between counting down and offering an advert: onUpdate lowers timer each frame and
 * opens adPanel at zero, and the open panel itself marks the waiting state. ResetTimer closes the
 * panel and starts over, after an interstitial request or once a reward is paid. The countdown
 * does not run unless onStart has set configLoaded from a usable remote delay.
 */
#include "game/Scripts/AdCooldownManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/Scripts/ShowObject.h"

SN_REGISTER_COMPONENT(AdCooldownManager, eng::Component) {
    r.field("cooldownTime", &AdCooldownManager::cooldownTime);
    r.field("adPanel", &AdCooldownManager::adPanel);
    r.field("adButton", &AdCooldownManager::adButton);
    r.field("rewarBtn", &AdCooldownManager::rewarBtn);
    r.field("cooldownFillImage", &AdCooldownManager::cooldownFillImage);
    r.field("countdownText", &AdCooldownManager::countdownText);
    r.method("ResetTimer", &AdCooldownManager::ResetTimer);
    r.method("ShowInterstitialAd", &AdCooldownManager::ShowInterstitialAd);
    r.method("ShowRewardAd", &AdCooldownManager::ShowRewardAd);
}

namespace {
// The ad manager is there and its object not destroyed.
Ads_Manager* adManager() {
    return Ads_Manager::instance.get();
}
} // namespace

void AdCooldownManager::onCreate() {
    instance = this;
}

void AdCooldownManager::onStart() {
    show(adPanel, false);
    // The listeners hold a Ref and check it, so a click after this component is destroyed does
    // nothing.
    eng::Ref<AdCooldownManager> self(this);
    if (adButton)
        adButton->onClick.addListener([self] {
            if (self) self->ShowInterstitialAd();
        });
    if (rewarBtn)
        rewarBtn->onClick.addListener([self] {
            if (self) self->ShowRewardAd();
        });
    setFill(0);

    if (!eng::app().isOnline()) {
        setText("No Internet");
        return;
    }
    RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.get();
    // A delay below 1 does not arm the countdown, which also keeps cooldownTime, the divisor in
    // onUpdate, from being zero.
    if (remote && remote->GameplayAdsDealy >= 1) {
        configLoaded = true;
        cooldownTime = remote->GameplayAdsDealy;
        eng::Log::info("True ConfigLoaded");
        ResetTimer();
        return;
    }
    configLoaded = false;
    setText("Waiting...");
}

void AdCooldownManager::ResetTimer() {
    if (!configLoaded) return;
    timer = static_cast<float>(cooldownTime);
    show(adPanel, false);
    setFill(1);
    char text[16];
    formatCountdown(timer, text);
    setText(text);
}

void AdCooldownManager::onUpdate() {
    if (!configLoaded) return;
    // While the offer stands the timer is left alone. Hiding the panel without ResetTimer would
    // bring it back on the next frame, as timer is still zero.
    if (adPanel && adPanel->activeSelf()) {
        setText("Ad Ready!");
        setFill(1);
        return;
    }
    timer = std::max(0.0f, timer - eng::time().deltaTime());
    // With cooldownTime 45 and 9 seconds left the fill is 0.2.
    setFill(timer / static_cast<float>(cooldownTime));
    char text[16];
    formatCountdown(timer, text);
    setText(text);
    if (timer <= 0) show(adPanel, true);
}

void AdCooldownManager::ShowInterstitialAd() {
    if (Ads_Manager* ads = adManager(); ads && eng::app().isOnline()) ads->ShowInterstitial();
    // Runs with or without an advert shown, so offline the button still closes the panel and
    // restarts the countdown at normal speed.
    eng::time().setTimeScale(1);
    show(adPanel, false);
    ResetTimer();
}

void AdCooldownManager::ShowRewardAd() {
    Ads_Manager* ads = adManager();
    // Offline or without a manager the panel simply stays open; otherwise GiveReward is what
    // closes it.
    if (!ads || !eng::app().isOnline()) return;
    ads->ShowRewardedVideo(Ads_Manager::MakeReward(this, &AdCooldownManager::GiveReward));
}

void AdCooldownManager::GiveReward() {
    eng::Log::info("Ad break: the video was watched to its end, the next countdown starts");
    show(adPanel, false);
    ResetTimer();
}

void AdCooldownManager::formatCountdown(float seconds, char (&out)[16]) {
    // The upper limit keeps the text to seven characters, 999999s, well within the 16 bytes.
    const float whole = std::ceil(std::clamp(seconds, 0.0f, 999999.0f));
    std::snprintf(out, sizeof out, "%02ds", static_cast<int>(whole));
}

void AdCooldownManager::setText(const char* text) {
    // onUpdate calls this each frame while the number changes once a second, so an unchanged text
    // is not set again.
    if (eng::ui::Text* label = countdownText.get(); label && label->text != text) label->setText(text);
}

void AdCooldownManager::setFill(float amount) {
    if (eng::ui::Image* fill = cooldownFillImage.get()) fill->setFillAmount(amount);
}
