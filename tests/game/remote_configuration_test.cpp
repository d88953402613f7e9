/*
 * Follows the remote configuration from the served JSON into the component's fields and on to the
 * start of the advert networks. A test starts the services with a configuration, creates the
 * component, usually beside an ad manager, and plays half a second so the fetch can finish. It
 * then reads the fields and the captured log, which tells remote, cached and default values apart.
 * Tests that run more than one round have to take down the objects and services of one round
 * before starting the next.
 */
#include <filesystem>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/SplashScripts/AdsConsentFirstController.h"
#include "services/ads/simulated_max_sdk.h"
#include "tests/support/services_game_fixture.h"

namespace {

using Remote = RemoteConfigurationSetting;

// The switches, by remote key, as the component copies them.
struct Switch {
    const char* key;
    // A pointer to the member, so one table can both build the served configuration and check the
    // fields of any instance.
    bool Remote::*field;
};
const Switch kSwitches[] = {
    {"DisableAdmobAds", &Remote::DisableAdmobAds},
    {"AdmobAppOpen", &Remote::AdmobAppOpen},
    {"AdBanner", &Remote::AdBanner},
    {"AdBannerAdaptive", &Remote::AdBannerAdaptive},
    {"AdBanner2", &Remote::AdBanner2},
    {"AdMrec", &Remote::AdMrec},
    {"AdInter", &Remote::AdInter},
    {"AdAppopen", &Remote::AdAppopen},
    {"InGameAppOpen", &Remote::InGameAppOpen},
    {"FirstAppOpen", &Remote::FirstAppOpen},
    {"showappopen", &Remote::showappopen},
    {"doubleAppOpen", &Remote::doubleAppOpen},
    {"thirdAppOpen", &Remote::thirdAppOpen},
    {"AdmobIntertital", &Remote::AdmobIntertital},
    {"AdmobIntertital1", &Remote::AdmobIntertital1},
    {"AdmobIntertital2", &Remote::AdmobIntertital2},
    {"AdmobIntertital3", &Remote::AdmobIntertital3},
    {"AdmobIntertital4", &Remote::AdmobIntertital4},
    {"AdmobIntertital5", &Remote::AdmobIntertital5},
    {"secondInterstitial", &Remote::secondInterstitial},
    {"manyPanel", &Remote::manyPanel},
};

// The splash's ad manager object, carrying the remote configuration as the game's does.
class RemoteConfigurationTest : public test::ServicesGameTest {
protected:
    // Both components sit on one object and point at each other, so destroying that object removes
    // the pair. The two fixture pointers are stale from then until the next call.
    void makeAdManagerObject() {
        eng::GameObject* object = make("Ads Manager");
        ads = object->addComponent<Ads_Manager>();
        remote = object->addComponent<RemoteConfigurationSetting>();
        remote->adsManager = ads;
        ads->remoteSetting = remote;
    }
    void expectInitialValues() {
        // 80 is the value before any fetch. A finished fetch without this key gives 0, so the
        // number alone tells the two states apart.
        EXPECT_EQ(remote->GameplayAdsDealy, 80);
        for (const Switch& s : kSwitches)
            EXPECT_FALSE(remote->*s.field) << s.key;
        EXPECT_EQ(remote->privacyLink, "");
        EXPECT_EQ(remote->moreGamesLink, "");
        EXPECT_EQ(remote->rateUsLink, "");
    }
    // Matches the common end of the remote, cached and default messages, so it is true for a
    // finished fetch of any kind.
    bool fetched() { return eng::Log::contains("configuration values."); }

    Ads_Manager* ads = nullptr;
    RemoteConfigurationSetting* remote = nullptr;
};

TEST_F(RemoteConfigurationTest, EveryRemoteKeyIsCopiedIntoItsFieldOnceTheFetchCompletes) {
    // 33 differs from both the initial 80 and the default 0, so it can only have come from the
    // server.
    nlohmann::json config = {{"GameplayAdsDealy", 33},
                             {"privacyLink", "https://example.com/privacy"},
                             {"moreGamesLink", "https://example.com/more"},
                             {"rateUsLink", "https://example.com/rate"},
                             {"someKey", "from the server"}};
    for (const Switch& s : kSwitches)
        config[s.key] = true;
    // Left off because it overrides AdmobAppOpen: if it were on, the manager's isAdmobAppOpen
    // would end up false and the check on it below would fail.
    config["DisableAdmobAds"] = false;
    startServices(config);
    makeAdManagerObject();

    // Readers before the first completed fetch see the initial values.
    frame();
    EXPECT_EQ(RemoteConfigurationSetting::instance.get(), remote);
    expectInitialValues();

    play(0.5f);
    ASSERT_TRUE(eng::Log::contains("Using remote configuration values."));
    EXPECT_TRUE(eng::Log::contains("Game services core initialized."));
    EXPECT_EQ(remote->GameplayAdsDealy, 33);
    for (const Switch& s : kSwitches)
        EXPECT_EQ(remote->*s.field, std::string(s.key) != "DisableAdmobAds") << s.key;
    EXPECT_EQ(remote->privacyLink, "https://example.com/privacy");
    EXPECT_EQ(remote->moreGamesLink, "https://example.com/more");
    EXPECT_EQ(remote->rateUsLink, "https://example.com/rate");
    EXPECT_TRUE(ads->isAdmobAppOpen);
    EXPECT_TRUE(eng::Log::contains("Initial Max AppLovin"));
    EXPECT_TRUE(static_cast<svc::ads::SimulatedMaxSdk&>(services->maxSdk()).hasUserConsent())
        << "the network is told the user consented";
    EXPECT_TRUE(eng::Log::contains("Fetched value for 'someKey': from the server"));
    EXPECT_EQ(eng::Log::countContaining("configuration values."), 1) << "one fetch per run";
}

// Served on alone, a switch turns on its own field and no other.
TEST_F(RemoteConfigurationTest, EachSwitchReadsItsOwnKey) {
    for (const Switch& on : kSwitches) {
        SCOPED_TRACE(on.key);
        services.reset();
        startServices(nlohmann::json{{on.key, true}});
        // No ad manager is needed here, since the fields are filled without one.
        remote = make("Remote")->addComponent<RemoteConfigurationSetting>();
        play(0.5f);
        ASSERT_TRUE(fetched());
        for (const Switch& s : kSwitches)
            EXPECT_EQ(remote->*s.field, &s == &on) << s.key;
        engine->world().destroy(remote->gameObject());
        frame();
        // Without this the message of the last round would satisfy fetched() before the new fetch
        // had finished.
        eng::Log::clearCapture();
    }
}

TEST_F(RemoteConfigurationTest, KeysMissingFromTheConfigurationTakeTheGetterDefaults) {
    startServices(nlohmann::json::object());
    makeAdManagerObject();
    play(0.5f);
    ASSERT_TRUE(eng::Log::contains("Using remote configuration values."));
    // A missing key does not leave the field alone: the initial 80 is replaced by 0.
    EXPECT_EQ(remote->GameplayAdsDealy, 0);
    for (const Switch& s : kSwitches)
        EXPECT_FALSE(remote->*s.field) << s.key;
    EXPECT_EQ(remote->privacyLink, "");
    EXPECT_FALSE(ads->isAdmobAppOpen);
    EXPECT_TRUE(eng::Log::contains("Fetched value for 'someKey': defaultValue"));
    EXPECT_TRUE(eng::Log::contains("Initial Max AppLovin")) << "the networks start all the same";
}

TEST_F(RemoteConfigurationTest, DisablingTheSecondNetworkKeepsAppOpenAdvertsOffIt) {
    struct Case {
        bool disable, appOpen, expected;
    };
    // The manager's flag should be AdmobAppOpen and not DisableAdmobAds: on with on gives off, and
    // only off with on gives on.
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "DisableAdmobAds " << c.disable << ", AdmobAppOpen " << c.appOpen);
        startServices(nlohmann::json{{"DisableAdmobAds", c.disable}, {"AdmobAppOpen", c.appOpen}});
        makeAdManagerObject();
        // Starts from the opposite of the expected value, so the check passes only if the fetch
        // really wrote the flag.
        ads->isAdmobAppOpen = !c.expected;
        play(0.5f);
        EXPECT_EQ(ads->isAdmobAppOpen, c.expected);
        engine->world().destroy(ads->gameObject());
        frame();
        services.reset();
    }
}

TEST_F(RemoteConfigurationTest, OfflineTheDefaultsAreUsedAndTheNetworksStillStart) {
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    // The served values differ from the defaults, so reading 0 and false shows that they were not
    // used.
    startServices(nlohmann::json{{"GameplayAdsDealy", 33}, {"AdBanner", true}});
    makeAdManagerObject();
    play(0.5f);
    ASSERT_TRUE(eng::Log::contains("Using default configuration values."));
    EXPECT_EQ(remote->GameplayAdsDealy, 0) << "a fetch that falls back to the defaults copies them too";
    EXPECT_FALSE(remote->AdBanner);
    EXPECT_TRUE(eng::Log::contains("Initial Max AppLovin"));
}

// A player offline gets the switches of the last run that reached the server, and is told so.
TEST_F(RemoteConfigurationTest, OfflineAfterAnOnlineRunTheCachedValuesAreUsed) {
    const nlohmann::json served{{"GameplayAdsDealy", 33}, {"AdBanner", true}};
    startServices(served);
    makeAdManagerObject();
    play(0.5f);
    ASSERT_TRUE(eng::Log::contains("Using remote configuration values."));
    engine->world().destroy(ads->gameObject());
    frame();
    // Ends the first run completely; what was fetched has to outlive the services for the second
    // run to find it.
    services.reset();
    // The first run logged the remote message, which the second run is checked not to log.
    eng::Log::clearCapture();

    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    startServices(served);
    makeAdManagerObject();
    play(0.5f);
    EXPECT_TRUE(eng::Log::contains("Using cached configuration values."));
    EXPECT_FALSE(eng::Log::contains("Using remote configuration values."));
    EXPECT_EQ(remote->GameplayAdsDealy, 33);
    EXPECT_TRUE(remote->AdBanner);
}

// A server that takes the connection (into its backlog) and never answers.
class SilentServer {
public:
    SilentServer() {
        // The socket listens but never accepts. The system still completes the connection, so the
        // client gets through, sends its request and waits.
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 4);
        // The address was bound with port 0, which lets the system pick a free port; it is read
        // back here for the URL.
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(); }
    // Closing it resets the waiting connection, so the fetch ends at once.
    void close() {
        if (socket_ >= 0) ::close(socket_);
        // Makes a second call harmless: the test closes early and the destructor closes again, by
        // which time the number could belong to another open file.
        socket_ = -1;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.json"; }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST_F(RemoteConfigurationTest, AServerThatNeverAnswersDelaysNeitherTheSplashNorStartsAnAdvert) {
    SilentServer server;
    startServicesAt(server.url());
    makeAdManagerObject();
    engine->prefs().setInt("ConsentAd", 1);
    make("Splash")->addComponent<AdsConsentFirstController>();
    // Frames as a phone runs them: nothing waits for the fetch, which is still out past the splash.
    for (int i = 0; i < 7 * 60 + 5; ++i)
        frame();
    EXPECT_EQ(engine->scenes().activeName(), "MainMenu");
    EXPECT_FALSE(fetched());
    EXPECT_FALSE(eng::Log::contains("Initial Max AppLovin"));
    EXPECT_EQ(remote->GameplayAdsDealy, 80) << "the menu and the shift read the initial values";
    // Only after the checks, since closing ends the fetch and the log would then no longer show it
    // as unfinished.
    server.close();
}

TEST_F(RemoteConfigurationTest, WithoutTheServicesItSaysSoAndKeepsItsInitialValues) {
    // The services are deliberately not started, so there is nothing to fetch from.
    makeAdManagerObject();
    play(0.5f);
    EXPECT_TRUE(eng::Log::contains("RemoteConfigurationSetting: no game services"));
    EXPECT_FALSE(fetched());
    expectInitialValues();
}

TEST_F(RemoteConfigurationTest, WithoutAnAdManagerTheFieldsAreFilledAndNoNetworkStarts) {
    startServices(nlohmann::json{{"GameplayAdsDealy", 12}});
    remote = make("Remote")->addComponent<RemoteConfigurationSetting>();
    play(0.5f);
    // The values are copied even though the manager is missing; only the start of the networks
    // depends on it.
    EXPECT_EQ(remote->GameplayAdsDealy, 12);
    EXPECT_TRUE(eng::Log::contains("RemoteConfigurationSetting: adsManager missing!"));
    EXPECT_FALSE(services->maxSdk().isInitialized());
    EXPECT_FALSE(eng::Log::contains("Vrel >> Admob:Initialized"));
}

// The configuration does not hang on the core: a core that failed is said, and the fetch and the
// networks' start follow all the same.
TEST_F(RemoteConfigurationTest, AFailedCoreIsReportedAndTheConfigurationIsFetchedAnyway) {
    // Services whose own settings cannot be read fail the core's initialisation.
    const std::filesystem::path assets = eng::Assets::root();
    eng::Assets::setRoot(assets / "audio");
    startServices(nlohmann::json{{"GameplayAdsDealy", 21}});
    // Restored as soon as the services have started, so only their own settings are missed and
    // later asset loads work as usual.
    eng::Assets::setRoot(assets);
    makeAdManagerObject();
    play(0.5f);
    EXPECT_TRUE(eng::Log::contains("Game services core failed to initialize: "));
    EXPECT_FALSE(eng::Log::contains("Game services core initialized."));
    EXPECT_EQ(remote->GameplayAdsDealy, 21);
    EXPECT_TRUE(eng::Log::contains("Initial Max AppLovin"));
}

} // namespace
