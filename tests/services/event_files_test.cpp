/*
 * Checks that analytics events and ad revenues are written as one JSON object per line. Each test
 * gets an empty directory and a clock fixed at one instant, logs through a service object, then
 * reads the file back from disk and compares the parsed lines. The engine's log is captured for
 * the whole process, and the tests search it for what must be reported and for identifiers that
 * must not appear. Later tests cover the size limit over several runs and a path whose folder does
 * not exist.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "services/analytics/json_lines_analytics.h"
#include "services/attribution/json_lines_attribution.h"
#include "services/core/json_lines_file.h"

namespace {

namespace fs = std::filesystem;

// The ordered JSON type keeps keys as they stand in the file, which lets the tests compare the
// order of parameters through dump(). A broken or half-written line makes parse throw and so fails
// the test; a file that cannot be opened gives an empty list.
std::vector<nlohmann::ordered_json> readLines(const fs::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

class EventFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::setEchoToStderr(false);
        // The capture is static and shared by the tests of a process. Without this, a message from
        // an earlier test could satisfy a contains check or raise a count.
        eng::Log::clearCapture();
        // The process id keeps test processes running side by side out of each other's files. The
        // directory is removed before it is created, as lines left there would be counted with the
        // new ones.
        dir = fs::temp_directory_path() / ("sn-events-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        clock.setFixed(*eng::parseUtc("2027-01-01T12:00:00Z"));
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    eng::Clock clock;
};

TEST_F(EventFilesTest, AnalyticsEventsAreLinesInOrderEachOnDiskAtOnce) {
    svc::analytics::JsonLinesAnalytics analytics(dir / "analytics.jsonl", clock);
    analytics.logEvent("daily_reward_doubled");
    EXPECT_EQ(readLines(dir / "analytics.jsonl").size(), 1u) << "flushed with the event";
    analytics.logEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                         {"ad_source", "TestNet"},
                                         {"ad_unit_name", "0123456789abcdef"},
                                         {"ad_format", "BANNER"},
                                         {"value", 0.0},
                                         {"currency", "USD"}});
    auto lines = readLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "daily_reward_doubled");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    EXPECT_EQ(lines[1]["time"], "2027-01-01T12:00:00Z");
    const std::string dumped = lines[1]["parameters"].dump();
    // The comparison is on text, so it fixes the order of the keys and also the number type: 0.0
    // is stored as a floating-point value and dumps as 0.0, where an integer would dump as 0.
    EXPECT_EQ(dumped, R"({"ad_platform":"AppLovin","ad_source":"TestNet","ad_unit_name":"0123456789abcdef",)"
                      R"("ad_format":"BANNER","value":0.0,"currency":"USD"})")
        << "parameters in the order given, a revenue of 0 kept as 0";

    const auto log = eng::Log::capture();
    ASSERT_FALSE(log.empty());
    // This looks at the last entry of the log, so the second event's own message must be the final
    // thing logged.
    EXPECT_EQ(log.back().level, eng::LogLevel::Debug);
    EXPECT_NE(log.back().text.find("ad_impression"), std::string::npos);
    EXPECT_FALSE(eng::Log::contains("0123456789abcdef")) << "ad unit identifiers stay out of the log";
}

TEST_F(EventFilesTest, AdRevenuesAreLinesWithTheirExtraParametersInOrder) {
    svc::attribution::JsonLinesAttribution attribution(dir / "attribution.jsonl", clock);
    svc::attribution::AdRevenue revenue;
    revenue.monetizationNetwork = "TestNet";
    revenue.revenue = 0.0021;
    revenue.additionalParameters = {{"ad_unit", "fedcba9876543210"}, {"ad_type", "INTER"}};
    attribution.logAdRevenue(revenue);
    auto lines = readLines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    // The test sets neither the mediation network nor the currency, so these two lines check the
    // defaults.
    EXPECT_EQ(lines[0]["mediationNetwork"], "applovin_max");
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_DOUBLE_EQ(lines[0]["revenue"].get<double>(), 0.0021);
    EXPECT_EQ(lines[0]["additionalParameters"].dump(), R"({"ad_unit":"fedcba9876543210","ad_type":"INTER"})");
    EXPECT_TRUE(eng::Log::contains("Attribution ad revenue"));
    EXPECT_FALSE(eng::Log::contains("fedcba9876543210"));
}

// Run after run of events: each file keeps its newest lines within its size, the ones before in
// the previous file beside it, and nothing more.
TEST_F(EventFilesTest, TheEventFilesStayBoundedAcrossRuns) {
    // Each padding is 65536 bytes, so 40 events come to more than 2.5 MiB per file in a run and
    // the five runs to more than 12.5 MiB.
    const std::string padding(64 << 10, 'p');
    // The number goes on across runs, from 0 to 199, so the newest line can be told from one of an
    // earlier run.
    int next = 0;
    for (int run = 0; run < 5; ++run) {
        // Both writers are destroyed at the end of each run and built again on the same paths, so
        // the limit must also hold for a file that already has lines when it is opened.
        svc::analytics::JsonLinesAnalytics analytics(dir / "analytics.jsonl", clock);
        svc::attribution::JsonLinesAttribution attribution(dir / "attribution.jsonl", clock);
        for (int i = 0; i < 40; ++i, ++next) {
            analytics.logEvent("event " + std::to_string(next), {{"padding", padding}});
            svc::attribution::AdRevenue revenue;
            revenue.monetizationNetwork = "TestNet " + std::to_string(next);
            revenue.additionalParameters = {{"padding", padding}};
            attribution.logAdRevenue(revenue);
        }
    }
    const struct {
        std::string name, newestKey, newest;
    } files[] = {{"analytics", "event", "event " + std::to_string(next - 1)},
                 {"attribution", "monetizationNetwork", "TestNet " + std::to_string(next - 1)}};
    for (const auto& f : files) {
        const fs::path file = dir / (f.name + ".jsonl");
        const fs::path previous = dir / (f.name + ".1.jsonl");
        ASSERT_TRUE(fs::exists(previous)) << f.name;
        EXPECT_LE(fs::file_size(file), svc::JsonLinesFile::kDefaultMaxBytes) << f.name;
        EXPECT_LE(fs::file_size(previous), svc::JsonLinesFile::kDefaultMaxBytes) << f.name;
        // Reading the file parses each line, so a line cut in two when the older ones were moved
        // away would fail here.
        const auto lines = readLines(file);
        ASSERT_FALSE(lines.empty()) << f.name;
        EXPECT_EQ(lines.back()[f.newestKey], f.newest) << f.name;
    }
}

TEST_F(EventFilesTest, AnUnwritableFileIsReportedOnceAndDropsEvents) {
    // Nothing creates this folder, so the file cannot be opened. Both calls must still return
    // normally, and the second must not repeat the message.
    svc::analytics::JsonLinesAnalytics analytics(dir / "missing-folder" / "analytics.jsonl", clock);
    analytics.logEvent("a");
    analytics.logEvent("b");
    EXPECT_EQ(eng::Log::countContaining("Cannot write"), 1);
}

} // namespace
