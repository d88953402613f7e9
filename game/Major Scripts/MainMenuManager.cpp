/*
 * Drives the main menu: it prepares pointer, music, sliders and the daily panel at start, keeps
 * the coin counter in step with the stored balance, and moves the player through the selection
 * screens to a game scene. Forward moves share startLoadingBar, which fills the overlay's bar and
 * then runs a continuation that swaps the panels; backward moves swap them at once. Choosing a
 * mode uses the same overlay, but timed calls request the advert and load the scene. Remote
 * settings choose between the short and the long chain of panels and decide which interstitial is
 * requested at each numbered placement.
 */
#include "game/Major Scripts/MainMenuManager.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registration.h"
#include "engine/input/virtual_input.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_tweens.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/Major Scripts/OutsideApps.h"
#include "game/Major Scripts/StoreLinks.h"
#include "game/Scripts/CoinMath.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/SoundManager.h"
#include "services/runtime/services.h"

// Delayed calls in this class go by name, so ModePanel, ShowIntersitialAdOpneLoading,
// LoadHomeBackyard, LoadCave and DisableCoinsParticle must keep the names listed here. The loading
// continuations and AddRewardedCoins are passed as member pointers and need no entry.
SN_REGISTER_COMPONENT(MainMenuManager, eng::Component) {
    r.field("CoinsCounter", &MainMenuManager::CoinsCounter);
    r.field("CoinsParticles", &MainMenuManager::CoinsParticles);
    r.field("LoadingPanel", &MainMenuManager::LoadingPanel);
    r.field("playerSelection", &MainMenuManager::playerSelection);
    r.field("toolSelection", &MainMenuManager::toolSelection);
    r.field("dailyRewardPanel", &MainMenuManager::dailyRewardPanel);
    r.field("LoadingFill", &MainMenuManager::LoadingFill);
    r.field("rewardPanel", &MainMenuManager::rewardPanel);
    r.field("panel1", &MainMenuManager::panel1);
    r.field("panel2", &MainMenuManager::panel2);
    r.field("panel3", &MainMenuManager::panel3);
    r.field("panel4", &MainMenuManager::panel4);
    r.field("modeSelectionPanel1", &MainMenuManager::modeSelectionPanel1);
    r.field("modeSelectionPanel2", &MainMenuManager::modeSelectionPanel2);
    r.field("daySelectionPanel", &MainMenuManager::daySelectionPanel);
    r.field("android_Btns", &MainMenuManager::android_Btns);
    r.field("ios_Btns", &MainMenuManager::ios_Btns);
    r.field("bgSlider", &MainMenuManager::bgSlider);
    r.field("sfxSlider", &MainMenuManager::sfxSlider);
    r.method("ShowRewardedCoins", &MainMenuManager::ShowRewardedCoins);
    r.method("CloseRewardPanel", &MainMenuManager::CloseRewardPanel);
    r.method("GetModeIndex", &MainMenuManager::GetModeIndex);
    r.method("OpenURL", &MainMenuManager::OpenURL);
    r.method("OpenPrivacyLink", &MainMenuManager::OpenPrivacyLink);
    r.method("OpenMoreLink", &MainMenuManager::OpenMoreLink);
    r.method("OpenCpLink", &MainMenuManager::OpenCpLink);
    r.method("QuitGame", &MainMenuManager::QuitGame);
    r.method("Vibrate", &MainMenuManager::Vibrate);
    r.method("SaveDailyReward", &MainMenuManager::SaveDailyReward);
    r.method("Show_IOS_Btns", &MainMenuManager::Show_IOS_Btns);
    r.method("PopSound", &MainMenuManager::PopSound);
    r.method("ShowLoadingForCharacterSelection", &MainMenuManager::ShowLoadingForCharacterSelection);
    r.method("ShowLoadingOnPlayerToToolSelection", &MainMenuManager::ShowLoadingOnPlayerToToolSelection);
    r.method("ShowLoadingOnModeSelectionPanel1", &MainMenuManager::ShowLoadingOnModeSelectionPanel1);
    r.method("ShowLoadingOnModeSelectionPanel2", &MainMenuManager::ShowLoadingOnModeSelectionPanel2);
    r.method("ShowLoadingOnPanel1ToPanel2", &MainMenuManager::ShowLoadingOnPanel1ToPanel2);
    r.method("ShowLoadingOnPanel2ToPanel3", &MainMenuManager::ShowLoadingOnPanel2ToPanel3);
    r.method("ShowLoadingOnPanel3ToPanel4", &MainMenuManager::ShowLoadingOnPanel3ToPanel4);
    r.method("ShowLoadingOnPanel4ToModeSelection2", &MainMenuManager::ShowLoadingOnPanel4ToModeSelection2);
    r.method("ShowLoadingOnDaySelectionPanel", &MainMenuManager::ShowLoadingOnDaySelectionPanel);
    r.method("showLoadingPanelOnOtherScreen", &MainMenuManager::showLoadingPanelOnOtherScreen);
    r.method("BackMode2ToMode1", &MainMenuManager::BackMode2ToMode1);
    r.method("BackPanel1ToModeSelection", &MainMenuManager::BackPanel1ToModeSelection);
    r.method("BackPanel2ToPanel1", &MainMenuManager::BackPanel2ToPanel1);
    r.method("BackPanel3ToPanel2", &MainMenuManager::BackPanel3ToPanel2);
    r.method("BackPanel4ToPanel3", &MainMenuManager::BackPanel4ToPanel3);
    r.method("BackDaySelectionToModeSelection", &MainMenuManager::BackDaySelectionToModeSelection);
    r.method("BackyardMode", &MainMenuManager::BackyardMode);
    r.method("CaveMode", &MainMenuManager::CaveMode);
    r.method("ShowLoadingPanel", &MainMenuManager::ShowLoadingPanel);
    r.method("ModePanel", &MainMenuManager::ModePanel);
    r.method("ShowIntersitialAdOpneLoading", &MainMenuManager::ShowIntersitialAdOpneLoading);
    r.method("LoadHomeBackyard", &MainMenuManager::LoadHomeBackyard);
    r.method("LoadCave", &MainMenuManager::LoadCave);
    r.method("DisableCoinsParticle", &MainMenuManager::DisableCoinsParticle);
}

namespace {

constexpr float kLoadingSeconds = 5;
constexpr float kModePanelDelay = 0.5f;
// This delay and the next count from the same press of a mode button: the advert is requested at 2
// s and the scene at 4 s. Both fall within the 5 s of the loading bar, so the load is requested
// before the bar is full.
constexpr float kModeAdDelay = 2;
constexpr float kModeLoadDelay = 4;
constexpr float kCoinsParticleSeconds = 3;
constexpr int kRewardedCoins = 500;
// Degrees of sky turn per second of game time.
constexpr float kSkyDegreesPerSecond = 0.6f;

const char* const kCashKey = "Cash_Key";
const char* const kOpenGameKey = "OpenGame";
const char* const kDailyRewardPanelKey = "DailyRewardPanel";
const char* const kSelectedModeKey = "SelectedMode";

// May return null when no settings object exists, so callers test the result before reading a
// switch.
RemoteConfigurationSetting* remote() {
    return RemoteConfigurationSetting::instance.get();
}

// Missing settings count as "no", which leaves the menu on its short chain of panels.
bool manyPanels() {
    const RemoteConfigurationSetting* settings = remote();
    return settings && settings->manyPanel;
}

} // namespace

void MainMenuManager::onCreate() {
    // Other components, such as the shops, reach the menu through this pointer and test it for
    // null.
    instance = this;
}

void MainMenuManager::onDestroy() {
    // The hub is the menu scene's; a shift must not reach a destroyed one.
    if (instance == this) instance = nullptr;
}

void MainMenuManager::onStart() {
    // Back from the shift the mouse is still captured; the menu is played with the pointer.
    auto& input = eng::virtualInput();
    input.setCursorLocked(false);
    input.setCursorVisible(true);

    if (SoundManager* sound = SoundManager::Instance) {
        sound->PlayMainMenuMusic();
        sound->StopFridSound();
    }
    eng::Prefs& prefs = eng::prefs();
    // Writes the key only when it is absent or 0, so another stored value survives.
    if (prefs.getInt(kOpenGameKey, 0) == 0) prefs.setInt(kOpenGameKey, 1);
    // An absent key reads as 0, so the panel opens at each menu start until SaveDailyReward has
    // stored 1.
    show(dailyRewardPanel, prefs.getInt(kDailyRewardPanelKey, 0) != 1);
    LoadSetting();
    prefs.save();
}

// The angle is not wrapped here: after 700 s the material receives 420 degrees.
void MainMenuManager::onUpdate() {
    // The angle follows game time since launch, so the sky does not jump back on every visit.
    if (eng::Material* sky = eng::RenderSettings::skyboxMaterial())
        sky->setFloat("_Rotation", eng::time().time() * kSkyDegreesPerSecond);
}

// Without a sound manager the sliders keep their scene values and get no listeners.
void MainMenuManager::LoadSetting() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    // The sliders take the stored volumes before they listen, so starting the menu writes nothing.
    if (bgSlider) {
        bgSlider->setValue(sound->GetBGVolume());
        // The sound manager is looked up at each change instead of being captured, so the listener
        // does not depend on the one present at start. An argument that holds no float is ignored.
        bgSlider->onValueChanged.addListener([](const eng::MethodArg& v) {
            if (SoundManager* s = SoundManager::Instance; s && std::get_if<float>(&v)) s->SetBGVolume(std::get<float>(v));
        });
    }
    if (sfxSlider) {
        sfxSlider->setValue(sound->GetSFXVolume());
        sfxSlider->onValueChanged.addListener([](const eng::MethodArg& v) {
            if (SoundManager* s = SoundManager::Instance; s && std::get_if<float>(&v)) s->SetSFXVolume(std::get<float>(v));
        });
    }
}

// ---- coins -------------------------------------------------------------------------------------

void MainMenuManager::UpdateCoins() {
    // The field is a copy of the stored balance. Code that changes the key has to call this method
    // for the counter to follow.
    coins = eng::prefs().getInt(kCashKey, 0);
    if (CoinsCounter) CoinsCounter->setText(std::to_string(coins));
}

void MainMenuManager::ShowRewardedCoins() {
    Ads_Manager* ads = Ads_Manager::instance;
    // The request ends here when offline; otherwise coins are added only when the ad manager calls
    // the reward back.
    if (!ads || !eng::app().isOnline()) return;
    ads->ShowRewardedVideo(Ads_Manager::MakeReward(this, &MainMenuManager::AddRewardedCoins));
}

void MainMenuManager::AddRewardedCoins() {
    AddCoins(kRewardedCoins);
}

// Changes the stored balance and opens the reward panel, but leaves the counter alone until
// CloseRewardPanel refreshes it. With 200 coins stored, the advert's 500 make 700; the saturating
// sum keeps a huge balance from wrapping round to a negative one.
void MainMenuManager::AddCoins(int coin) {
    eng::Prefs& prefs = eng::prefs();
    prefs.setInt(kCashKey, saturatedSum(prefs.getInt(kCashKey, 0), coin));
    show(rewardPanel, true);
}

void MainMenuManager::CloseRewardPanel() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayPopBackSound();
    // The panel goes first, so the new total and the particles appear on an uncovered menu.
    show(rewardPanel, false);
    UpdateCoins();
    ShowCoinsParticles();
}

void MainMenuManager::ShowCoinsParticles() {
    if (!CoinsParticles) return;
    // Off and on again, so that a running effect starts over.
    if (CoinsParticles->activeInHierarchy()) CoinsParticles->setActive(false);
    CoinsParticles->setActive(true);
    invoke("DisableCoinsParticle", kCoinsParticleSeconds);
}

void MainMenuManager::DisableCoinsParticle() {
    show(CoinsParticles, false);
    cancelInvoke("DisableCoinsParticle");
}

// ---- the rest of the hub -----------------------------------------------------------------------

void MainMenuManager::GetModeIndex(int ind) {
    // The caller supplies the index and this stores it; nothing is returned.
    modeIndex = ind;
}

void MainMenuManager::OpenURL(std::string url) {
    openPageOrSay(url, "The page");
}

void MainMenuManager::OpenPrivacyLink() {
    const RemoteConfigurationSetting* settings = remote();
    // Without settings an empty address is passed on, so openPageOrSay handles that case together
    // with a link left empty in the settings.
    openPageOrSay(settings ? settings->privacyLink : std::string(), "The privacy policy");
}

void MainMenuManager::OpenMoreLink() {
    const RemoteConfigurationSetting* settings = remote();
    openPageOrSay(settings ? settings->moreGamesLink : std::string(), "The page of our other games");
}

void MainMenuManager::OpenCpLink() {
    openPageOrSay(StoreLinks::get().crossPromotionUrl, "Our store page");
}

void MainMenuManager::QuitGame() {
    eng::app().quit();
}

// Stores the flag that onStart reads. It does not close the panel itself, so the effect shows at
// the next menu start.
void MainMenuManager::SaveDailyReward() {
    eng::Prefs& prefs = eng::prefs();
    prefs.setInt(kDailyRewardPanelKey, 1);
    prefs.save();
}

void MainMenuManager::Show_IOS_Btns() {
    // Android buttons go off before the iOS ones come on, so a button present in both lists ends
    // up shown.
    for (eng::GameObject* button : android_Btns) show(button, false);
    for (eng::GameObject* button : ios_Btns) show(button, true);
}

void MainMenuManager::PopSound() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayPopUpSound();
}

// ---- the screen chain --------------------------------------------------------------------------

void MainMenuManager::startLoadingBar(void (MainMenuManager::*done)()) {
    // An earlier run leaves the bar full, so it is emptied before the overlay appears.
    if (LoadingFill) LoadingFill->fillAmount = 0;
    show(LoadingPanel, true);
    // Without a fill image there is no tween whose end could be awaited. The continuation runs at
    // once, so the player still reaches the next screen.
    if (!LoadingFill) {
        eng::Log::warning("MainMenuManager: LoadingFill missing!");
        if (done) (this->*done)();
        return;
    }
    auto tween = eng::tween::fillAmount(LoadingFill.get(), 1, kLoadingSeconds);
    // The menu can be destroyed during the 5 s, so the callback holds a Ref and tests it instead
    // of using a bare this. With a null continuation nothing is attached, and the overlay stays up
    // after the bar fills until other code hides it or the scene changes.
    if (done) tween.onComplete([self = eng::Ref<MainMenuManager>(this), done] {
        if (self) (self.get()->*done)();
    });
}

// This handler and those after it differ only in their continuation. The current panel stays
// active under the overlay until the bar is full, and the continuation then swaps the panels.
void MainMenuManager::ShowLoadingForCharacterSelection() {
    startLoadingBar(&MainMenuManager::toCharacterSelection);
}
void MainMenuManager::ShowLoadingOnPlayerToToolSelection() {
    startLoadingBar(&MainMenuManager::toToolSelection);
}
void MainMenuManager::ShowLoadingOnModeSelectionPanel1() {
    startLoadingBar(&MainMenuManager::toModeSelection1);
}
void MainMenuManager::ShowLoadingOnModeSelectionPanel2() {
    startLoadingBar(&MainMenuManager::toModeSelection2);
}
void MainMenuManager::ShowLoadingOnPanel1ToPanel2() {
    startLoadingBar(&MainMenuManager::toPanel2);
}
void MainMenuManager::ShowLoadingOnPanel2ToPanel3() {
    startLoadingBar(&MainMenuManager::toPanel3);
}
void MainMenuManager::ShowLoadingOnPanel3ToPanel4() {
    startLoadingBar(&MainMenuManager::toPanel4);
}
void MainMenuManager::ShowLoadingOnPanel4ToModeSelection2() {
    startLoadingBar(&MainMenuManager::fromPanel4ToModeSelection2);
}
void MainMenuManager::ShowLoadingOnDaySelectionPanel() {
    startLoadingBar(&MainMenuManager::toDaySelection);
}
// Gives a loading pause without a change of screen: its continuation just removes the overlay.
void MainMenuManager::showLoadingPanelOnOtherScreen() {
    startLoadingBar(&MainMenuManager::hideLoading);
}

void MainMenuManager::hideLoading() {
    show(LoadingPanel, false);
}

void MainMenuManager::toCharacterSelection() {
    // Each continuation has to remove the overlay itself, since startLoadingBar leaves it shown.
    hideLoading();
    show(playerSelection, true);
}

void MainMenuManager::toToolSelection() {
    hideLoading();
    // The character shop closes before the tool shop opens, so its onDisable has run by the time
    // the next shop sets up its display.
    show(playerSelection, false);
    show(toolSelection, true); // the tool shop asks for placement 1 as it opens
}

void MainMenuManager::toModeSelection1() {
    hideLoading();
    show(toolSelection, false);
    show(modeSelectionPanel1, true);
    invoke("ModePanel", kModePanelDelay);
}

void MainMenuManager::toModeSelection2() {
    hideLoading();
    show(modeSelectionPanel1, false);
    // The chain forks here. With manyPanel on, the player passes through panel1 to panel4 before
    // modeSelectionPanel2; otherwise that panel opens directly.
    show(manyPanels() ? panel1 : modeSelectionPanel2, true);
    const RemoteConfigurationSetting* settings = remote();
    // Placement 2 has a switch of its own, secondInterstitial; placements 4 and 5 are requested
    // without such a check.
    if (settings && settings->secondInterstitial) ShowInterstitialPlacement(2);
}

void MainMenuManager::toPanel2() {
    hideLoading();
    show(panel1, false);
    show(panel2, true);
    invoke("ModePanel", kModePanelDelay);
}

void MainMenuManager::toPanel3() {
    hideLoading();
    show(panel2, false);
    show(panel3, true);
    invoke("ModePanel", kModePanelDelay);
    // Requested after the swap, so panel3 is already in place when the advert is asked for.
    ShowInterstitialPlacement(4);
}

void MainMenuManager::toPanel4() {
    hideLoading();
    show(panel3, false);
    show(panel4, true);
    invoke("ModePanel", kModePanelDelay);
}

void MainMenuManager::fromPanel4ToModeSelection2() {
    hideLoading();
    show(panel4, false);
    // The long chain rejoins the short one here: both continue from modeSelectionPanel2 to the day
    // selection.
    show(modeSelectionPanel2, true);
    invoke("ModePanel", kModePanelDelay);
    ShowInterstitialPlacement(5);
}

void MainMenuManager::toDaySelection() {
    hideLoading();
    show(modeSelectionPanel2, false);
    show(daySelectionPanel, true);
}

void MainMenuManager::ModePanel() {
    show(modeSelectionPanel1, true);
}

void MainMenuManager::BackMode2ToMode1() {
    show(modeSelectionPanel2, false);
    // Mirrors the fork in toModeSelection2: back to panel4 on the long chain, to
    // modeSelectionPanel1 on the short one. Both places must test the same setting, or back would
    // lead to a panel the player never passed.
    show(manyPanels() ? panel4 : modeSelectionPanel1, true);
}

// Back moves use no loading bar, so they need no continuation and leave the overlay alone.
void MainMenuManager::BackPanel1ToModeSelection() {
    show(panel1, false);
    show(modeSelectionPanel1, true);
}

void MainMenuManager::BackPanel2ToPanel1() {
    show(panel1, true);
    show(panel2, false);
}

void MainMenuManager::BackPanel3ToPanel2() {
    show(panel2, true);
    show(panel3, false);
}

void MainMenuManager::BackPanel4ToPanel3() {
    show(panel3, true);
    show(panel4, false);
}

void MainMenuManager::BackDaySelectionToModeSelection() {
    show(daySelectionPanel, false);
    show(modeSelectionPanel2, true);
}

// ---- the mode buttons --------------------------------------------------------------------------

void MainMenuManager::ShowLoadingPanel() {
    // No continuation, because the mode's own delayed call decides what follows. Here a full bar
    // does not end the loading.
    startLoadingBar(nullptr);
    invoke("ShowIntersitialAdOpneLoading", kModeAdDelay);
}

void MainMenuManager::BackyardMode() {
    // The scene named here is read ahead, and LoadHomeBackyard must load the same one, or the
    // reading is wasted. CaveMode and LoadCave are paired in the same way.
    chooseMode(1, kBackyardScene, "LoadHomeBackyard");
}

void MainMenuManager::CaveMode() {
    chooseMode(2, kCaveScene, "LoadCave");
}

// Puts the overlay up first, then reads the scene ahead, stores the mode and schedules the load.
// The load method is given by name and must be registered above.
void MainMenuManager::chooseMode(int mode, const char* scene, const char* loadMethod) {
    ShowLoadingPanel();
    // Read while the bar fills, so the switch to it does not stall a frame.
    eng::Engine::current().scenes().readAhead(scene);
    eng::Prefs& prefs = eng::prefs();
    // Stored before the event is logged, because the event's name is built from the stored value:
    // mode 2 gives "SelectedMode_2".
    prefs.setInt(kSelectedModeKey, mode);
    if (svc::Services* services = svc::Services::current())
        services->analytics().logEvent("SelectedMode_" + std::to_string(prefs.getInt(kSelectedModeKey, 0)));
    // The advert was scheduled for 2 s, which leaves another 2 s before the scene load is
    // requested.
    invoke(loadMethod, kModeLoadDelay);
}

void MainMenuManager::ShowIntersitialAdOpneLoading() {
    // The connection is tested here because ShowInterstitialPlacement itself checks only for the
    // ad manager and the settings.
    if (!Ads_Manager::instance || !eng::app().isOnline()) return;
    ShowInterstitialPlacement(3);
}

// The delayed call passes no argument, so each scene has its own small method to name.
void MainMenuManager::LoadHomeBackyard() {
    loadModeScene(kBackyardScene);
}

void MainMenuManager::LoadCave() {
    loadModeScene(kCaveScene);
}

void MainMenuManager::loadModeScene(const char* scene) {
    // A build without the scene refuses the load (with an error in the log); the overlay goes, so
    // the menu can be played on instead of staying behind a bar that never ends.
    if (!eng::Engine::current().scenes().load(scene)) hideLoading();
}

// Maps a placement from 1 to 5 to its remote switch and requests one of two interstitials. Nothing
// is requested without an ad manager or settings, and a number outside that range, such as 0 or 6,
// returns before any request.
void MainMenuManager::ShowInterstitialPlacement(int placement) {
    Ads_Manager* ads = Ads_Manager::instance;
    const RemoteConfigurationSetting* settings = remote();
    if (!ads || !settings) return;
    bool admob = false;
    switch (placement) {
    case 1: admob = settings->AdmobIntertital1; break;
    case 2: admob = settings->AdmobIntertital2; break;
    case 3: admob = settings->AdmobIntertital3; break;
    case 4: admob = settings->AdmobIntertital4; break;
    case 5: admob = settings->AdmobIntertital5; break;
    default: return;
    }
    // DisableAdmobAds overrides the placement's switch but does not stop adverts: with it on,
    // placement 4 falls to ShowInterstitial even if AdmobIntertital4 is set. With it off and that
    // switch on, ShowAdmobInterstitial is called.
    if (!settings->DisableAdmobAds && admob)
        ads->ShowAdmobInterstitial();
    else
        ads->ShowInterstitial();
}
