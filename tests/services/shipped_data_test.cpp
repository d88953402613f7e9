/*
 * Checks the service data in the assets folder with the parsers from the services code, then the
 * error path of the settings parser and the start-up of the local game services. The settings are
 * read first because their key table is needed to parse both remote configurations. The ad unit
 * list is then compared with both advert profiles. Parsers return a variant holding either the
 * result or an error text, so each test settles which one it has before reading it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "services/ads/ad_profile.h"
#include "services/remoteconfig/config_document.h"
#include "services/remoteconfig/local_game_services.h"
#include "services/runtime/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace {

std::string readAsset(const std::string& name) {
    // A file that cannot be opened raises nothing here: the result is an empty string, and
    // json::parse below would throw on it.
    std::ifstream in(std::filesystem::path(SN_ASSETS_DIR) / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the game ships must read without a complaint: a typo there would silently switch adverts off.
TEST(ShippedServiceData, SettingsConfigurationAndProfilesAllRead) {
    auto settings = svc::parseServiceSettings(readAsset("data/services.json"));
    // The assertion has to come before the std::get below, which throws when the variant holds the
    // error text. That text is only fetched for the message on failure.
    ASSERT_TRUE(std::holds_alternative<svc::ServiceSettings>(settings)) << std::get<std::string>(settings);
    const auto& s = std::get<svc::ServiceSettings>(settings);
    EXPECT_EQ(s.keys.size(), 26u);
    EXPECT_EQ(s.remoteConfigUrl, "file:data/remote_config.json") << "players get the player configuration";
    for (const char* file : {"data/remote_config.json", "data/remote_config_development.json"}) {
        auto config = svc::remoteconfig::parseConfigDocument(readAsset(file), s.keys);
        ASSERT_TRUE(std::holds_alternative<nlohmann::json>(config)) << file << ": " << std::get<std::string>(config);
        // Both configurations must hold every key the settings declare, so a key added there has
        // to be added to both files.
        for (const auto& [key, type] : s.keys)
            EXPECT_TRUE(std::get<nlohmann::json>(config).contains(key)) << key << " is missing from " << file;
    }
    // The networks serve exactly the units the account has: each the game asks for is listed.
    const auto units = nlohmann::json::parse(readAsset("data/ad_settings.json"));
    // The AdMob units sit in a nested object, while the Lovin ones are at the top level. A missing
    // name makes at() throw, which also fails the test.
    const auto& admobUnits = units.at("ADMOB_ID");
    for (const char* profile : {"data/ads_profile.json", "data/ads_profile_failures.json"}) {
        auto parsed = svc::ads::parseAdProfile(readAsset(profile));
        ASSERT_TRUE(std::holds_alternative<svc::ads::AdProfile>(parsed))
            << profile << ": " << std::get<std::string>(parsed);
        const auto& p = std::get<svc::ads::AdProfile>(parsed);
        EXPECT_FALSE(p.max.anyAdUnit || p.admob.anyAdUnit) << profile;
        for (const char* key : {"LovinBanner", "LovinBanner2", "LovinMRec", "LovinInterstitial",
                                "LovinRewarded", "LovinAppOpen"})
            EXPECT_TRUE(p.max.knows(units.at(key).get<std::string>())) << key << " in " << profile;
        for (const char* key :
             {"ADMOB_BANNER_AD_ID", "ADMOB_INTERTITIAL_AD_ID", "ADMOB_AppOpen_AD_ID", "ADMOB_AppOpen_AD_ID2"})
            EXPECT_TRUE(p.admob.knows(admobUnits.at(key).get<std::string>())) << key << " in " << profile;
    }
}

TEST(ServiceSettings, MistakesAreExplained) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {R"({"remoteConfig": {"timeoutSeconds": 0}})", "timeoutSeconds: 0 to 60"},
        {R"({"remoteConfig": {"keys": {"AdBanner": "boolean"}}})", "remoteConfig.keys.AdBanner should be"},
        {R"({"adsProfile": 3})", "\"adsProfile\" should be a file"},
        {R"({"remoteConfg": {}})", "\"remoteConfg\" is not a setting"},
    };
    // Each reason is searched for as a substring, so the wording around it may change. The
    // misspelt "remoteConfg" shows that an unknown name is reported, not ignored.
    for (const Case& c : cases) {
        auto parsed = svc::parseServiceSettings(c.json);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.json;
        EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

class GameServicesCoreTest : public test::EngineTest {};

TEST_F(GameServicesCoreTest, InitialisationCompletesInALaterFrameAndCarriesTheSettingsProblem) {
    using namespace svc::remoteconfig;
    // Both run on the same engine's main thread; only the second is given a problem text.
    LocalGameServices good(engine->mainThread());
    LocalGameServices bad(engine->mainThread(), "assets/data/services.json: it is not a JSON object");
    auto ok = good.initializeAsync();
    auto failed = bad.initializeAsync();
    // Before any frame has run, the call has only marked the start. One frame() then finishes both
    // operations.
    EXPECT_EQ(good.state(), ServicesInitState::Initializing);
    EXPECT_FALSE(ok->isDone());
    frame();
    EXPECT_TRUE(ok->succeeded());
    EXPECT_EQ(good.state(), ServicesInitState::Initialized);
    EXPECT_TRUE(failed->isDone());
    EXPECT_FALSE(failed->succeeded());
    EXPECT_EQ(failed->error(), "assets/data/services.json: it is not a JSON object");
    EXPECT_EQ(bad.state(), ServicesInitState::Failed);
    // Asking again after completion returns the same operation, not a new one.
    EXPECT_EQ(good.initializeAsync(), ok) << "one initialisation per run";
}

} // namespace
