/*
 * Decides at start between the privacy splash and the user splash, and leads both paths into one
 * timed change to the main menu. With consent stored, onStart calls UserSplashScreen itself;
 * otherwise the scene's button has to call it. That method stores the consent and starts the
 * MainMenu routine.
 */
#include "game/SplashScripts/AdsConsentFirstController.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/Major Scripts/OutsideApps.h"
#include "game/Scripts/ShowObject.h"

namespace {
constexpr const char* kConsentKey = "ConsentAd";
constexpr int kMainMenuBuildIndex = 1;
} // namespace

SN_REGISTER_COMPONENT(AdsConsentFirstController, eng::Component) {
    r.field("UserSplash", &AdsConsentFirstController::UserSplash);
    r.field("privacyPolicySplash", &AdsConsentFirstController::privacyPolicySplash);
    r.method("UserSplashScreen", &AdsConsentFirstController::UserSplashScreen);
    r.method("PrivacyOpen", &AdsConsentFirstController::PrivacyOpen);
    r.method("ShowAppOpen", &AdsConsentFirstController::ShowAppOpen);
}

void AdsConsentFirstController::onCreate() {
    eng::app().setSleepTimeout(eng::Application::kNeverSleep);
}

void AdsConsentFirstController::onStart() {
    // The time scale can be left at 0 by a paused game, so it is put back before the splash is
    // timed.
    eng::time().setTimeScale(1);
    // A missing key reads as 0, which counts as not yet accepted.
    if (eng::prefs().getInt(kConsentKey, 0) != 0) {
        UserSplashScreen();
        return;
    }
    show(UserSplash, false);
    show(privacyPolicySplash, true);
}

void AdsConsentFirstController::UserSplashScreen() {
    // Stored before the wait begins, so the acceptance does not depend on the menu being reached.
    eng::prefs().setInt(kConsentKey, 1);
    show(privacyPolicySplash, false);
    show(UserSplash, true);
    startRoutine(MainMenu());
}

void AdsConsentFirstController::PrivacyOpen() {
    RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.get();
    // With no configuration object there is no link to open, and the button does nothing.
    if (!remote) return;
    openPageOrSay(remote->privacyLink, "The privacy policy");
}

void AdsConsentFirstController::ShowAppOpen() {}

eng::Routine AdsConsentFirstController::MainMenu() {
    // Read while the user splash waits, so the switch to the menu does not stall a frame.
    eng::Engine::current().scenes().readAhead(kMainMenuBuildIndex);
    co_await eng::WaitSeconds{5};
    co_await eng::WaitSeconds{2};
    // Must be the same index that was read ahead, or the early read is wasted.
    eng::Engine::current().scenes().load(kMainMenuBuildIndex);
}
