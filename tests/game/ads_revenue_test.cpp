// Paid impressions of the mediation network go to analytics and attribution; identifiers come
// from the ad settings and never reach the log.

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "services/attribution/attribution.h"
#include "tests/game/ads_fixture.h"

namespace {

using test::AdsTest;

// Parses one JSON value per line. The ordered type keeps the keys as they stand in the file, where
// the plain one would sort them, and the test below checks their order. A file that cannot be
// opened gives an empty list; a line that is not JSON throws.
std::vector<nlohmann::ordered_json> orderedLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

TEST_F(AdsTest, EveryPaidImpressionIsReportedOnceToAnalyticsAndToAttribution) {
    // Banner 2 overrides the default revenue and network, so its report can be told from the
    // others and a revenue of 0 is covered.
    startNetworks(R"({
      "max": {"anyAdUnit": true, "initLatency": 0.1, "default": {"latency": 0.3, "revenue": 0.0012, "network": "TestNet", "seconds": 1},
              "adUnits": {"banner-2": {"revenue": 0, "network": "OtherNet"}}},
      "admob": {"anyAdUnit": true, "adapters": []}
    })");
    makeManagerWithBothBanners();
    // The switch is read when the formats are set up, so it still counts when set between the
    // manager's making and its initialization.
    remote->AdMrec = true;
    manager->InitializeMaxlovin();
    advance(1);
    manager->ShowMediumBanner();
    manager->ShowRewardedVideo([] {});
    closeAdvert();
    advance(0.2f);

    const auto analytics = orderedLines(dataDir / "analytics.jsonl");
    const auto attribution = orderedLines(dataDir / "attribution.jsonl");
    ASSERT_EQ(analytics.size(), 4u) << "two banners, the medium rectangle and one rewarded advert";
    ASSERT_EQ(attribution.size(), 4u);
    std::map<std::string, int> reportsOf;
    // Line i of one file is compared with line i of the other, so the two reports of an impression
    // must also be written in the same order.
    for (std::size_t i = 0; i < analytics.size(); ++i) {
        const auto& event = analytics[i];
        EXPECT_EQ(event["event"], "ad_impression");
        const auto& p = event["parameters"];
        std::vector<std::string> names;
        for (const auto& [name, value] : p.items())
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                                   "value", "currency"}));
        EXPECT_EQ(p["ad_platform"], "AppLovin");
        EXPECT_EQ(p["currency"], "USD");
        const std::string unit = p["ad_unit_name"];
        // Counting by unit catches what the total misses: the first banner reported twice and the
        // rectangle not at all would still make four lines.
        ++reportsOf[unit];

        const auto& report = attribution[i];
        EXPECT_EQ(report["monetizationNetwork"], p["ad_source"]);
        EXPECT_EQ(report["mediationNetwork"],
                  std::string(svc::attribution::to_string(svc::attribution::MediationNetwork::ApplovinMax)));
        EXPECT_EQ(report["revenue"], p["value"]);
        EXPECT_EQ(report["currency"], "USD");
        // Compared as text, so ad_unit has to come before ad_type.
        EXPECT_EQ(report["additionalParameters"].dump(),
                  nlohmann::ordered_json({{"ad_unit", unit}, {"ad_type", p["ad_format"]}}).dump());
        if (unit == test::kBanner2) {
            EXPECT_EQ(p["ad_format"], "BANNER") << "banner 2 is reported through banner 1's handler";
            EXPECT_EQ(p["ad_source"], "OtherNet");
            EXPECT_EQ(p["value"], 0.0) << "a revenue of 0 is reported like any other";
        }
        if (unit == test::kRewarded) {
            EXPECT_EQ(p["ad_format"], "REWARDED");
            EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0012);
        }
    }
    EXPECT_EQ(reportsOf,
              (std::map<std::string, int>{
                  {test::kBanner, 1}, {test::kBanner2, 1}, {test::kMRec, 1}, {test::kRewarded, 1}}));
}

TEST_F(AdsTest, AnAppOpenAdvertOfTheMediationNetworkIsNotReportedWhenTheOtherNetworkServesThem) {
    startNetworks();
    // With these switches together the mediation network's app-open format is not set up, yet
    // ShowAppOpen still uses that network. No handlers are attached, so the advert shows without a
    // revenue report and its dismissal asks for nothing.
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        m.isAdmobAppOpen = true;
        remote.AdAppopen = true;
        remote.DisableAdmobAds = true;
    });
    manager->InitializeMaxlovin();
    advance(1);
    EXPECT_EQ(logged("Initial AppOpen AppLovin"), 0);
    manager->ShowAppOpen(); // loads on demand
    advance(1);
    manager->ShowAppOpen();
    EXPECT_EQ(logged("Ready To Show AppOpen AppLovin"), 1);
    closeAdvert();
    advance(0.2f);
    for (const auto& event : jsonLines("analytics.jsonl"))
        EXPECT_NE(event["parameters"]["ad_format"], "APPOPEN");
    EXPECT_EQ(logged("Load AppOpen AppLovin"), 1) << "no dismissal handler asks for the next";
}

TEST_F(AdsTest, IdentifiersComeFromTheAdSettingsAndStayOutOfTheLog) {
    startNetworks(R"({
      "max": {"anyAdUnit": true, "initLatency": 0.1, "default": {"latency": 0.3, "seconds": 1}},
      "admob": {"anyAdUnit": true, "initLatency": 0.1,
                "adapters": [{"className": "SimulatedMobileAdsAdapter", "ready": true, "description": "Ready"}],
                "default": {"latency": 0.3, "seconds": 1}}
    })");
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        // The manager fills empty identifiers from the settings file, so whatever the fields held
        // has to go first.
        for (std::string* id :
             {&m.LovinBanner, &m.LovinBanner2, &m.LovinMRec, &m.LovinInterstitial, &m.LovinRewarded,
              &m.LovinAppOpen, &m.ADMOB_ID.ADMOB_BANNER_AD_ID, &m.ADMOB_ID.ADMOB_INTERTITIAL_AD_ID,
              &m.ADMOB_ID.ADMOB_AppOpen_AD_ID, &m.ADMOB_ID.ADMOB_AppOpen_AD_ID2})
            id->clear();
        m.LovinRewarded = "scene-rewarded"; // the scene's value wins over the settings
        // With this many formats on, the run writes the log lines in which an identifier could
        // turn up.
        m.isShowBanner = m.isDoubleBannerBanner = true;
        m.isAdmobAppOpen = true;
        remote.AdBanner = remote.AdBanner2 = remote.AdMrec = remote.AdInter = remote.AdAppopen = true;
        remote.AdmobIntertital = remote.FirstAppOpen = true;
    });
    // The expected values are read from the shipped file itself, so changing an identifier there
    // does not break the test.
    const nlohmann::json settings =
        nlohmann::json::parse(std::ifstream(std::filesystem::path(SN_ASSETS_DIR) / "data/ad_settings.json"));
    EXPECT_EQ(manager->LovinBanner, settings["LovinBanner"]);
    EXPECT_EQ(manager->MaxSdkKey, settings["MaxSdkKey"]);
    EXPECT_EQ(manager->ADMOB_ID.ADMOB_AppOpen_AD_ID2, settings["ADMOB_ID"]["ADMOB_AppOpen_AD_ID2"]);
    EXPECT_EQ(manager->LovinRewarded, "scene-rewarded");

    manager->InitializeMaxlovin();
    advance(1);
    closeAdvert(); // the first app-open advert
    manager->ShowInterstitial();
    closeAdvert();
    advance(1);
    manager->ShowAdmobInterstitial();
    closeAdvert();
    advance(1);
    EXPECT_GE(logged("***"), 2) << "the app-open unit identifiers are logged masked";

    // The nested ADMOB_ID object is not a string, so the first loop passes over it and the second
    // collects its values.
    std::vector<std::string> secrets{manager->MaxSdkKey};
    for (const auto& [key, value] : settings.items())
        if (value.is_string()) secrets.push_back(value);
    for (const auto& [key, value] : settings["ADMOB_ID"].items())
        secrets.push_back(value);
    for (const eng::LogLine& line : eng::Log::capture())
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(AdsTest, AnUnreadableAdSettingsFileIsAWarning) {
    // The shipped file is read by the test above; here the manager meets a file of the wrong shape.
    const std::filesystem::path assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "data");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the manager reads it. Both faults in it must be reported, so the first one may not
    // end the reading.
    std::ofstream(assets / "data/ad_settings.json") << R"({"LovinBanner": 7, "ADMOB_ID": []})";
    startNetworks();
    // The asset root is changed just while the manager is made, which is when the settings are
    // read, and put back at once.
    eng::Assets::setRoot(assets);
    // LovinBanner is emptied so that the manager looks for it in the file. The 7 found there is
    // not turned into text: the field stays empty.
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting&) { m.LovinBanner.clear(); });
    eng::Assets::setRoot(SN_ASSETS_DIR);
    EXPECT_TRUE(eng::Log::contains("ad setting LovinBanner should be text"));
    EXPECT_TRUE(eng::Log::contains("ad setting ADMOB_ID should be an object"));
    EXPECT_TRUE(manager->LovinBanner.empty());
}

} // namespace
