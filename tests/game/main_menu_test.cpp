/*
 * Drives the main menu through its public handlers against a running engine and checks what a
 * player or the stored data would show: active screens, saved preferences, logged advert calls,
 * opened links and the loaded scene. A test usually calls startAds() or makeSound() first if it
 * needs them, then startMenu(), then presses buttons and moves game time with advance(). Timed
 * behaviour is pinned by checking just before and just after the expected moment. The sound
 * manager, the ad manager, the remote settings and the hub are reached through statics, so the
 * order in which a test creates them decides what the menu finds at its start.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Major Scripts/StoreLinks.h"
#include "game/Scripts/SoundManager.h"
#include "tests/game/ads_fixture.h"

namespace {

// The tests tell the two networks apart by counting these log lines, so the texts must stay the
// same as what the ad code writes.
constexpr const char* kAdmobShow = "Vrel >> Admob:iad:ShowCall";
constexpr const char* kMaxShow = "Inters AppLovin Show Call";

// The menu scene built in code: the hub with every screen it switches, the counter, the sliders,
// the panels and the coin effect; the menu itself is on, every other screen off.
class MainMenuTest : public test::AdsTest {
protected:
    // modeIndex is static and outlives the hub, so a test that picks a weather would hand it to
    // the next test in the same process without this reset.
    void TearDown() override {
        MainMenuManager::modeIndex = 0;
        AdsTest::TearDown();
    }

    // Screens start off, so one that shows up as active later was switched on by the hub or by the
    // test itself.
    eng::GameObject* screen(const std::string& name, eng::GameObject* parent) {
        eng::GameObject* o = make(name, parent);
        o->setActive(false);
        return o;
    }

    // The root is off while the hub's references are filled in and goes on only when they are
    // complete, so the hub wakes up with its whole scene. The closing frame(0) runs a frame
    // without letting game time pass, which keeps the timings in the tests exact. Calling it again
    // after the old hub was destroyed stands for a new visit to the menu.
    MainMenuManager* startMenu() {
        eng::GameObject* root = make("Main Menu");
        root->setActive(false);
        MainMenuManager* h = root->addComponent<MainMenuManager>();
        h->CoinsCounter = add<eng::ui::Text>("Coins", root);
        // A marker that is no number: if the counter still shows it after the start, nothing has
        // refreshed the coins yet.
        h->CoinsCounter->setText("scene text");
        h->CoinsParticles = screen("Coin Particles", root);
        h->LoadingPanel = screen("Loading", root);
        h->LoadingFill = add<eng::ui::Image>("Loading Fill", h->LoadingPanel.get());
        h->playerSelection = screen("Character Shop", root);
        h->toolSelection = screen("Tool Shop", root);
        h->dailyRewardPanel = screen("Daily Reward", root);
        h->rewardPanel = screen("Reward Panel", root);
        h->panel1 = screen("Panel 1", root);
        h->panel2 = screen("Panel 2", root);
        h->panel3 = screen("Panel 3", root);
        h->panel4 = screen("Panel 4", root);
        h->modeSelectionPanel1 = screen("Mode 1", root);
        h->modeSelectionPanel2 = screen("Mode 2", root);
        h->daySelectionPanel = screen("Day", root);
        h->bgSlider = add<eng::ui::Slider>("Music", root);
        h->sfxSlider = add<eng::ui::Slider>("Effects", root);
        // 0.5 differs from the 0.7 and 1.0 expected on a first start with a sound manager, so a
        // slider still at 0.5 was left untouched.
        h->bgSlider->initialValue = h->sfxSlider->initialValue = 0.5f;
        root->setActive(true);
        frame(0);
        hub = h;
        return h;
    }

    // The persistent sound manager as the splash leaves it.
    SoundManager* makeSound() {
        eng::GameObject* o = make("Sound Manager");
        // Off until the sources and clips are assigned, for the same reason as the menu root.
        o->setActive(false);
        auto* manager = o->addComponent<SoundManager>();
        manager->bgSound = o->addComponent<eng::AudioSource>();
        manager->sfxSound = o->addComponent<eng::AudioSource>();
        manager->friedSound = o->addComponent<eng::AudioSource>();
        manager->mainMenuBgClip = eng::Assets::load<eng::AudioClip>("audio/music_menu.wav");
        manager->friedClip = eng::Assets::load<eng::AudioClip>("audio/fried_loop.wav");
        o->setActive(true);
        return manager;
    }

    // The ad manager of the test networks, ready, with the interstitials of both networks on.
    void startAds() {
        // The networks have to exist before the manager that talks to them, and both statics are
        // set before the mediation network is initialised. The second of game time lets the
        // start-up finish, and clearing the log last makes later counts begin at zero.
        startNetworks();
        makeManager([](Ads_Manager&, RemoteConfigurationSetting& r) { r.AdInter = r.AdmobIntertital = true; });
        Ads_Manager::instance = manager;
        RemoteConfigurationSetting::instance = remote;
        manager->InitializeMaxlovin();
        advance(1);
        eng::Log::clearCapture();
    }
    // Overrides what the engine reports, so the result does not depend on the connection of the
    // machine running the tests.
    void goOffline() { engine->app().setReachabilityOverride(eng::Reachability::NotReachable); }

    // Which screens are on, by name.
    std::map<std::string, bool> screens() const {
        // The map sorts by object name, so expected lists must be alphabetical: "Mode 1" comes
        // before "Panel 2" whichever was opened first. The daily reward, the reward panel and the
        // coin effect are left out, so they never appear in shown() and need checks of their own.
        // The names are the keys and must stay unique.
        std::map<std::string, bool> on;
        for (eng::GameObject* o : {hub->playerSelection.get(), hub->toolSelection.get(), hub->panel1.get(),
                                   hub->panel2.get(), hub->panel3.get(), hub->panel4.get(),
                                   hub->modeSelectionPanel1.get(), hub->modeSelectionPanel2.get(),
                                   hub->daySelectionPanel.get(), hub->LoadingPanel.get()})
            on[o->name] = o->activeSelf();
        return on;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> names;
        for (const auto& [name, on] : screens())
            if (on) names.push_back(name);
        return names;
    }
    // A forward step: the overlay holds the screens as they were until the bar is full.
    void fullBar() {
        // Recorded after the button was pressed, so the list includes "Loading" itself. The checks
        // at 4.9 s and 5.05 s enclose the five-second bar. A failed ASSERT here leaves only this
        // helper, and the calling test carries on.
        const std::vector<std::string> pressed = shown();
        ASSERT_TRUE(hub->LoadingPanel->activeSelf());
        advance(4.9f);
        ASSERT_EQ(shown(), pressed);
        advance(0.15f);
        ASSERT_FALSE(hub->LoadingPanel->activeSelf());
    }
    int analyticsEvents(const std::string& name) const {
        int n = 0;
        for (const nlohmann::json& line : jsonLines("analytics.jsonl"))
            if (line["event"] == name) ++n;
        return n;
    }

    // A plain pointer set by startMenu(). It does not become null when the hub is destroyed, so
    // tests check MainMenuManager::instance for that and call startMenu() again before using it.
    MainMenuManager* hub = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(MainMenuTest, TheFirstStartShowsTheCalendarAndTheStoredVolumesAndWritesNoVolume) {
    SoundManager* sound = makeSound();
    // The frying has to be running before the menu starts, otherwise the later check would pass
    // without the menu doing anything.
    sound->GamePlayFriedSound(); // the grill was on when the shift was left
    ASSERT_TRUE(sound->friedSound->isPlaying());
    startMenu();
    EXPECT_FALSE(sound->friedSound->isPlaying()) << "the menu stops the frying";
    EXPECT_EQ(MainMenuManager::instance, hub);
    EXPECT_EQ(engine->prefs().getInt("OpenGame"), 1);
    EXPECT_TRUE(hub->dailyRewardPanel->activeSelf());
    EXPECT_FLOAT_EQ(hub->bgSlider->value(), 0.7f);
    EXPECT_FLOAT_EQ(hub->sfxSlider->value(), 1.0f);
    // Moving the sliders to their starting values must not count as a change by the player: no key
    // may be written until setValue() is called below.
    EXPECT_FALSE(engine->prefs().hasKey("BGVolume"));
    EXPECT_FALSE(engine->prefs().hasKey("SFXVolume"));
    EXPECT_TRUE(sound->bgSound->isPlaying());
    EXPECT_EQ(sound->bgSound->clip, sound->mainMenuBgClip);
    EXPECT_EQ(hub->CoinsCounter->text, "scene text") << "the counter waits for its first refresh";

    hub->bgSlider->setValue(0.3f);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("BGVolume"), 0.3f);
    EXPECT_FLOAT_EQ(sound->GetBGVolume(), 0.3f);
    EXPECT_FALSE(engine->prefs().hasKey("SFXVolume"));
    hub->sfxSlider->setValue(0.4f);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("SFXVolume"), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetSFXVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("BGVolume"), 0.3f) << "each slider has its own volume";

    // Dismissed for good: the open panel stays, every later start hides it.
    hub->SaveDailyReward();
    EXPECT_TRUE(hub->dailyRewardPanel->activeSelf());
    EXPECT_EQ(engine->prefs().getInt("DailyRewardPanel"), 1);
    engine->world().destroy(hub->gameObject());
    // The frame lets the destruction take effect before the static instance is checked.
    frame(0);
    EXPECT_FALSE(MainMenuManager::instance) << "the unloaded menu leaves no hub behind";
    startMenu();
    EXPECT_FALSE(hub->dailyRewardPanel->activeSelf());
    EXPECT_FLOAT_EQ(hub->bgSlider->value(), 0.3f);
    // Still 1 after a second start, so the value is a mark that the game was opened and not a
    // count of starts.
    EXPECT_EQ(engine->prefs().getInt("OpenGame"), 1);
}

TEST_F(MainMenuTest, WithoutASoundManagerTheSlidersKeepTheirSceneValuesAndStoreNothing) {
    startMenu();
    EXPECT_FLOAT_EQ(hub->bgSlider->value(), 0.5f);
    hub->bgSlider->setValue(0.2f);
    hub->sfxSlider->setValue(0.2f);
    // Neither call has a check of its own; they have to return normally with no sound manager to
    // play through.
    hub->PopSound();
    hub->CloseRewardPanel();
    EXPECT_FALSE(engine->prefs().hasKey("BGVolume"));
    EXPECT_FALSE(engine->prefs().hasKey("SFXVolume"));
}

TEST_F(MainMenuTest, TheSkyTurnsWithGameTimeSinceLaunchAcrossMenuVisits) {
    auto sky = std::make_shared<eng::Material>(nullptr);
    make("Lighting")->addComponent<eng::RenderSettings>()->skybox = sky;
    startMenu();
    // 400 frames of 0.25 s make 100 s of game time. A quarter is exact in binary, so the sum
    // carries no rounding error into the comparison with 60.
    for (int i = 0; i < 400; ++i)
        frame(0.25f);
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), 60);
    // With the time scale at 0 frames still run but game time stands still, so the sky must hold
    // its angle. The scale goes back to 1 before the second visit, whose frames are all of length
    // 0 and add no turn.
    engine->time().setTimeScale(0);
    frame(0.25f);
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), 60);
    engine->time().setTimeScale(1);
    engine->world().destroy(hub->gameObject());
    frame(0);
    startMenu();
    frame(0);
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), 60) << "a new visit does not start from 0";
}

TEST_F(MainMenuTest, RewardedCoinsArriveAtOnceAndTheCounterFollowsWhenThePanelCloses) {
    startAds();
    engine->prefs().setInt("Cash_Key", 1000);
    startMenu();
    // Brings the counter to 1000 first, so that the later check can tell an old figure from a
    // refreshed one.
    hub->UpdateCoins();
    hub->ShowRewardedCoins();
    ASSERT_TRUE(overlay().fullScreenShowing());
    overlay().update(0.5f);
    ASSERT_TRUE(overlay().closeFullScreen()); // skipped: no coins, no panel
    // Leaves time for a late reward to arrive, so the unchanged 1000 proves that a skipped advert
    // pays nothing.
    advance(1.5f);
    EXPECT_EQ(engine->prefs().getInt("Cash_Key"), 1000);
    EXPECT_FALSE(hub->rewardPanel->activeSelf());

    hub->ShowRewardedCoins();
    closeAdvert();
    advance(0.3f);
    // The stored amount grows by 500 straight away, while the counter keeps 1000 until the panel
    // closes and then shows 1500.
    EXPECT_EQ(engine->prefs().getInt("Cash_Key"), 1500);
    EXPECT_TRUE(hub->rewardPanel->activeSelf());
    EXPECT_EQ(hub->CoinsCounter->text, "1000");

    hub->CloseRewardPanel();
    EXPECT_FALSE(hub->rewardPanel->activeSelf());
    EXPECT_EQ(hub->CoinsCounter->text, "1500");
    EXPECT_EQ(hub->coins, 1500);
    EXPECT_TRUE(hub->CoinsParticles->activeSelf());
    // Timed from the first close: the second comes at 1 s, the effect is still on at 2.9 s and off
    // at 3.05 s. The last wait reaches 4.55 s, past the 4 s at which the second close's own timer
    // would end, and the effect must still be off.
    advance(1);
    hub->CloseRewardPanel(); // the effect starts over; the earlier end still stands
    EXPECT_TRUE(hub->CoinsParticles->activeSelf());
    advance(1.9f);
    EXPECT_TRUE(hub->CoinsParticles->activeSelf());
    advance(0.15f);
    EXPECT_FALSE(hub->CoinsParticles->activeSelf()) << "3 s after the first start";
    advance(1.5f);
    EXPECT_FALSE(hub->CoinsParticles->activeSelf());
}

TEST_F(MainMenuTest, TheRewardedCoinsButtonDoesNothingOfflineOrWithoutAnAdManager) {
    startMenu();
    hub->ShowRewardedCoins(); // no ad manager
    // From here the ad manager exists and is ready, so only the missing connection can stop the
    // button.
    startAds();
    goOffline();
    hub->ShowRewardedCoins();
    EXPECT_FALSE(notice->activeSelf()) << "not even the ad manager's notice";
    advance(1.5f);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(gameLines().empty()) << gameLines().front();
    EXPECT_FALSE(overlay().fullScreenShowing());
    EXPECT_FALSE(hub->rewardPanel->activeSelf());
    EXPECT_EQ(engine->prefs().getInt("Cash_Key"), 0);
}

// Every placement goes to the second network only where its own switch is on and the second network
// is not disabled; everything else asks the mediation network.
TEST_F(MainMenuTest, EachPlacementAsksTheNetworkItsSwitchesChoose) {
    startAds();
    // Pointers to members in placement order, so placement n finds its switch at index n - 1. A
    // new placement needs its entry at the matching position and a higher loop limit.
    bool RemoteConfigurationSetting::*own[] = {
        &RemoteConfigurationSetting::AdmobIntertital1, &RemoteConfigurationSetting::AdmobIntertital2,
        &RemoteConfigurationSetting::AdmobIntertital3, &RemoteConfigurationSetting::AdmobIntertital4,
        &RemoteConfigurationSetting::AdmobIntertital5};
    for (int placement = 1; placement <= 5; ++placement)
        for (bool switchOn : {false, true})
            for (bool disabled : {false, true}) {
                SCOPED_TRACE(std::to_string(placement) + (switchOn ? " on" : " off") +
                             (disabled ? " disabled" : ""));
                // Clearing all five first leaves at most the placement's own switch on, which
                // proves that it does not read a neighbour's. For placement 3, switch on and not
                // disabled expects one Admob call and no AppLovin call; switch on but disabled
                // expects the reverse.
                for (auto flag : own)
                    remote->*flag = false;
                remote->*own[placement - 1] = switchOn;
                remote->DisableAdmobAds = disabled;
                eng::Log::clearCapture();
                MainMenuManager::ShowInterstitialPlacement(placement);
                const bool admob = switchOn && !disabled;
                EXPECT_EQ(logged(kAdmobShow), admob ? 1 : 0);
                EXPECT_EQ(logged(kMaxShow), admob ? 0 : 1);
            }

    eng::Log::clearCapture();
    // The two objects are taken away one at a time: the settings are put back before the manager
    // is removed, so each absence is tested alone.
    RemoteConfigurationSetting::instance = nullptr;
    MainMenuManager::ShowInterstitialPlacement(4);
    RemoteConfigurationSetting::instance = remote;
    Ads_Manager::instance = nullptr;
    MainMenuManager::ShowInterstitialPlacement(4);
    EXPECT_TRUE(gameLines().empty()) << "no placement without the ad manager and the remote settings";
}

TEST_F(MainMenuTest, TheShortChainRunsBehindFiveSecondBarsAndItsBackButtonsSwitchAtOnce) {
    startAds();
    startMenu();
    hub->ShowLoadingForCharacterSelection();
    EXPECT_FLOAT_EQ(hub->LoadingFill->fillAmount, 0);
    EXPECT_EQ(shown(), Names{"Loading"});
    fullBar();
    EXPECT_EQ(shown(), Names{"Character Shop"});
    hub->ShowLoadingOnPlayerToToolSelection();
    fullBar();
    EXPECT_EQ(shown(), Names{"Tool Shop"});
    hub->ShowLoadingOnModeSelectionPanel1();
    fullBar();
    EXPECT_EQ(shown(), Names{"Mode 1"});
    advance(0.5f);
    hub->ShowLoadingOnModeSelectionPanel2();
    fullBar();
    EXPECT_EQ(shown(), Names{"Mode 2"});
    // Gives a delayed switch or advert time to happen before the screen and the log are checked.
    advance(1);
    EXPECT_EQ(shown(), Names{"Mode 2"});
    EXPECT_EQ(logged(kMaxShow) + logged(kAdmobShow), 0) << "placement 2 waits for its switch";

    hub->BackMode2ToMode1();
    EXPECT_EQ(shown(), Names{"Mode 1"});
    hub->ShowLoadingOnModeSelectionPanel2();
    fullBar();
    hub->ShowLoadingOnDaySelectionPanel();
    fullBar();
    EXPECT_EQ(shown(), Names{"Day"});
    hub->BackDaySelectionToModeSelection();
    EXPECT_EQ(shown(), Names{"Mode 2"});

    // This bar leads nowhere: the screen that was on before it must be the one on after it.
    hub->showLoadingPanelOnOtherScreen();
    fullBar();
    EXPECT_EQ(shown(), Names{"Mode 2"});
}

TEST_F(MainMenuTest, TheLongChainRunsThroughTheFourPanelsWithTheirPlacements) {
    startAds();
    // manyPanel puts the four panels between the two mode screens, and secondInterstitial belongs
    // to placement 2, which stayed silent in the short chain.
    remote->manyPanel = remote->secondInterstitial = true;
    startMenu();
    // Switches the starting screen on directly instead of walking through the shops. The advert
    // counts below are running totals, since the log is not cleared between steps.
    hub->modeSelectionPanel1->setActive(true);

    hub->ShowLoadingOnModeSelectionPanel2();
    fullBar();
    EXPECT_EQ(shown(), Names{"Panel 1"});
    EXPECT_EQ(logged(kMaxShow), 1) << "placement 2";
    hub->ShowLoadingOnPanel1ToPanel2();
    fullBar();
    EXPECT_EQ(shown(), Names{"Panel 2"});
    // fullBar() ends about 0.05 s after the bar is full, so these two checks fall at roughly 0.45
    // s and 0.6 s, on either side of the half second.
    advance(0.4f);
    EXPECT_EQ(shown(), Names{"Panel 2"});
    advance(0.15f);
    EXPECT_EQ(shown(), (Names{"Mode 1", "Panel 2"})) << "the first mode screen comes back at 0.5 s";
    hub->ShowLoadingOnPanel2ToPanel3();
    fullBar();
    EXPECT_EQ(logged(kMaxShow), 2) << "placement 4";
    hub->ShowLoadingOnPanel3ToPanel4();
    fullBar();
    hub->ShowLoadingOnPanel4ToModeSelection2();
    fullBar();
    advance(0.6f);
    EXPECT_EQ(shown(), (Names{"Mode 1", "Mode 2"}));
    EXPECT_EQ(logged(kMaxShow), 3) << "placement 5";
    EXPECT_EQ(logged(kAdmobShow), 0);

    // The same handler that returned to "Mode 1" in the short chain goes to "Panel 4" here. "Mode
    // 1" stays on beneath the panels all the way back, so it is in each expected list.
    hub->BackMode2ToMode1();
    EXPECT_EQ(shown(), (Names{"Mode 1", "Panel 4"}));
    hub->BackPanel4ToPanel3();
    EXPECT_EQ(shown(), (Names{"Mode 1", "Panel 3"}));
    hub->BackPanel3ToPanel2();
    EXPECT_EQ(shown(), (Names{"Mode 1", "Panel 2"}));
    hub->BackPanel2ToPanel1();
    EXPECT_EQ(shown(), (Names{"Mode 1", "Panel 1"}));
    hub->BackPanel1ToModeSelection();
    EXPECT_EQ(shown(), (Names{"Mode 1"}));
    advance(1);
    EXPECT_EQ(logged(kMaxShow), 3) << "back buttons ask for no advert";
}

TEST_F(MainMenuTest, TheBackyardButtonLoadsTheShiftAtFourSecondsWithPlacementThreeAtTwo) {
    startAds();
    startMenu();
    hub->BackyardMode();
    EXPECT_TRUE(hub->LoadingPanel->activeSelf());
    EXPECT_EQ(engine->prefs().getInt("SelectedMode"), 1);
    EXPECT_EQ(analyticsEvents("SelectedMode_1"), 1);
    // The checks fall at 1.9 s and 2.05 s around the advert, then at 3.9 s and 4.05 s around the
    // scene change.
    advance(1.9f);
    EXPECT_EQ(logged(kMaxShow), 0);
    advance(0.15f);
    EXPECT_EQ(logged(kMaxShow), 1);
    advance(1.85f);
    EXPECT_NE(engine->scenes().activeName(), MainMenuManager::kBackyardScene);
    EXPECT_LT(hub->LoadingFill->fillAmount, 1.0f) << "the bar is not full yet";
    EXPECT_TRUE(hub->LoadingPanel->activeSelf());
    advance(0.15f);
    EXPECT_EQ(engine->scenes().activeName(), MainMenuManager::kBackyardScene);
    // SelectedMode in the preferences and the static modeIndex are separate values: the button
    // stores 1 in the first and must not touch the second.
    EXPECT_EQ(MainMenuManager::modeIndex, 0) << "the mode buttons leave the weather alone";
    EXPECT_FALSE(MainMenuManager::instance) << "the menu's hub went with its scene";
}

TEST_F(MainMenuTest, TheCaveButtonOfflineAsksForNoAdvertAndAsksForTheCave) {
    startAds();
    remote->AdmobIntertital3 = true; // the second network would say it is offline, if asked
    startMenu();
    // The connection goes only after the networks are ready, so the silence comes from being
    // offline and not from adverts that were never loaded.
    goOffline();
    hub->CaveMode();
    EXPECT_EQ(engine->prefs().getInt("SelectedMode"), 2);
    EXPECT_EQ(analyticsEvents("SelectedMode_2"), 1);
    advance(3.9f);
    // Comparing with an empty list, unlike empty(), prints the unexpected lines when the check
    // fails.
    EXPECT_EQ(gameLines(), Names{}) << "no advert offline";
    advance(0.15f);
    EXPECT_EQ(engine->scenes().activeName(), MainMenuManager::kCaveScene);
    EXPECT_EQ(MainMenuManager::modeIndex, 0);
}

TEST_F(MainMenuTest, AModeWhoseSceneTheBuildLacksLeavesTheMenuPlayable) {
    startAds();
    startMenu();
    // A build without the cave: the assets folder holds no scene at all.
    const std::filesystem::path assets = eng::Assets::root();
    // The asset root is shared by the whole process, so it is put back right after the load
    // attempt and before any check. The wait of 4.05 s just passes the moment at which the scene
    // is requested.
    eng::Assets::setRoot(dataDir);
    hub->CaveMode();
    advance(4.05f);
    eng::Assets::setRoot(assets);
    EXPECT_TRUE(eng::Log::contains("Scene 'Plovimar Cave Environment' cannot be loaded"));
    EXPECT_FALSE(hub->LoadingPanel->activeSelf()) << "no bar that never ends";
    EXPECT_EQ(MainMenuManager::instance, hub);
}

TEST_F(MainMenuTest, TheWeatherChoiceOutlivesTheMenuAndTheLinksOpenAsGiven) {
    std::vector<std::string> opened;
    // Collects the addresses instead of opening a browser, and returns true to report each as
    // opened.
    engine->app().setUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    startMenu();
    // Despite its name this stores the choice: modeIndex must read 2 after the hub is destroyed
    // and a new one started.
    hub->GetModeIndex(2);
    hub->OpenPrivacyLink(); // no remote settings: an empty address, which opens nothing
    hub->OpenCpLink();
    engine->world().destroy(hub->gameObject());
    frame(0);
    startAds();
    remote->privacyLink = "https://example.com/privacy";
    remote->moreGamesLink = "https://example.com/more";
    startMenu();
    EXPECT_EQ(MainMenuManager::modeIndex, 2);
    hub->OpenPrivacyLink();
    hub->OpenMoreLink();
    // Three entries in order of opening: the cross-promotion link from the first visit, then the
    // two remote links from the second. The first privacy press must have added nothing.
    EXPECT_EQ(opened, (Names{StoreLinks::get().crossPromotionUrl, "https://example.com/privacy",
                             "https://example.com/more"}));
    hub->QuitGame();
    EXPECT_TRUE(engine->app().quitRequested());
}

// A hub whose scene lost every reference goes through every handler and timer with warnings only.
TEST_F(MainMenuTest, AHubWithNoSceneReferencesCrashesNowhere) {
    makeSound();
    startAds();
    remote->manyPanel = remote->secondInterstitial = true;
    // Added to an object that is already on, with no field assigned, so the hub also has to start
    // without its references.
    auto* bare = make("Bare Hub")->addComponent<MainMenuManager>();
    frame(0);
    // The braces deduce one common type, so the list can hold only member functions with the same
    // signature. Handlers with a parameter and static ones need a call of their own.
    for (auto step : {&MainMenuManager::ShowLoadingForCharacterSelection,
                      &MainMenuManager::ShowLoadingOnPlayerToToolSelection,
                      &MainMenuManager::ShowLoadingOnModeSelectionPanel1,
                      &MainMenuManager::ShowLoadingOnModeSelectionPanel2, &MainMenuManager::ShowLoadingOnPanel1ToPanel2,
                      &MainMenuManager::ShowLoadingOnPanel2ToPanel3, &MainMenuManager::ShowLoadingOnPanel3ToPanel4,
                      &MainMenuManager::ShowLoadingOnPanel4ToModeSelection2,
                      &MainMenuManager::ShowLoadingOnDaySelectionPanel, &MainMenuManager::showLoadingPanelOnOtherScreen,
                      &MainMenuManager::BackMode2ToMode1, &MainMenuManager::BackPanel1ToModeSelection,
                      &MainMenuManager::BackPanel2ToPanel1, &MainMenuManager::BackPanel3ToPanel2,
                      &MainMenuManager::BackPanel4ToPanel3, &MainMenuManager::BackDaySelectionToModeSelection,
                      &MainMenuManager::CloseRewardPanel, &MainMenuManager::Show_IOS_Btns,
                      &MainMenuManager::SaveDailyReward, &MainMenuManager::AddRewardedCoins,
                      &MainMenuManager::UpdateCoins, &MainMenuManager::ShowLoadingPanel})
        (bare->*step)();
    // All the steps were pressed in the same frame, so their bars and timers overlap. Six seconds
    // carry them past the five-second bar, where their delayed parts meet the missing references
    // too.
    advance(6);
    EXPECT_TRUE(eng::Log::contains("MainMenuManager: LoadingFill missing!"));
    // AddRewardedCoins ran once on an empty purse, so exactly one reward of 500 is stored even
    // with no panel or counter to show it.
    EXPECT_EQ(engine->prefs().getInt("Cash_Key"), 500);
}

TEST(StoreLinksTest, TheSettingsReadOrFailWithTheirFault) {
    // Needs no engine, since parse() works on text alone. A missing field reads as empty, while a
    // top level that is not an object, a number in place of text and broken JSON must each throw.
    // Checking for std::exception leaves the exact type open.
    const StoreLinks links = StoreLinks::parse(R"({"feedbackEmail": "a@b.example"})");
    EXPECT_EQ(links.feedbackEmail, "a@b.example");
    EXPECT_TRUE(links.shareStoreLink.empty());
    EXPECT_THROW(StoreLinks::parse("[]"), std::exception);
    EXPECT_THROW(StoreLinks::parse(R"({"shareStoreLink": 3})"), std::exception);
    EXPECT_THROW(StoreLinks::parse("{"), std::exception);
}

} // namespace
