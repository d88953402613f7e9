/*
 * Runs app::parseOptions on lists of arguments and checks both of its outcomes, the filled
 * app::Options or an error text. The parse helper makes the call, and ok builds on it for tests
 * that expect success. The test of mistakes looks at the error itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

std::variant<app::Options, std::string> parse(std::vector<std::string_view> args) {
    return app::parseOptions(args);
}

// A failed parse is recorded as a test failure with its text, and default options are returned, so
// std::get is not reached on the wrong alternative and the caller's other checks still run.
app::Options ok(std::vector<std::string_view> args) {
    auto r = parse(args);
    if (auto* error = std::get_if<std::string>(&r)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<app::Options>(r);
}

TEST(Options, DefaultsAreAWindowedRunOfTheFirstScene) {
    app::Options o = ok({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.script);
    EXPECT_FALSE(o.scene);
    EXPECT_FALSE(o.reachability);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
}

TEST(Options, EveryFlagIsRead) {
    // Values are taken in both forms, as the next argument and joined with "=" as in --log=l.txt.
    // --size gives two fields: 640x480 is split at the x into width 640 and height 480.
    app::Options o = ok({"--headless",
                         "--script",
                         "shift.play",
                         "--seed",
                         "42",
                         "--data-dir",
                         "d",
                         "--log=l.txt",
                         "--scene",
                         "MainMenu",
                         "--frames",
                         "10",
                         "--seconds",
                         "2.5",
                         "--offline",
                         "--fullscreen",
                         "--size",
                         "640x480",
                         "--screenshot",
                         "s.png",
                         "--screenshot-after-frames",
                         "3",
                         "--assets",
                         "a",
                         "--step",
                         "0.02",
                         "--remote-config",
                         "https://config.example.com/game.json",
                         "--ads-profile",
                         "fills.json",
                         "--frame-times",
                         "times.txt"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, std::filesystem::path("shift.play"));
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
    EXPECT_EQ(o.logFile, std::filesystem::path("l.txt"));
    EXPECT_EQ(o.scene, "MainMenu");
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    // --offline has no field of its own. It writes reachability, the same field that --online and
    // --reachability set, which is why the order of those flags matters below.
    EXPECT_EQ(o.reachability, eng::Reachability::NotReachable);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.screenshot, std::filesystem::path("s.png"));
    EXPECT_EQ(o.screenshotAfterFrames, 3);
    EXPECT_EQ(o.assetsDir, std::filesystem::path("a"));
    EXPECT_FLOAT_EQ(o.frameStep, 0.02f);
    EXPECT_EQ(o.remoteConfigUrl, "https://config.example.com/game.json");
    EXPECT_EQ(o.adsProfile, std::filesystem::path("fills.json"));
    EXPECT_EQ(o.frameTimes, std::filesystem::path("times.txt"));
    EXPECT_EQ(ok({"--offline", "--online"}).reachability, eng::Reachability::ViaLocalArea)
        << "the last one wins";
    EXPECT_EQ(ok({"--reachability", "carrier"}).reachability, eng::Reachability::ViaCarrierData);
    EXPECT_TRUE(ok({"--help"}).help);
}

TEST(Options, MistakesAreExplained) {
    struct Case {
        std::vector<std::string_view> args;
        std::string fragment;
    };
    // Only a fragment of each message is compared, so the wording around it may change. "big"
    // fails on the WIDTHxHEIGHT form, while "640x" has the x and fails later, on its empty height.
    // An empty value, as in --frame-times=, gets another message than a missing one. --screenshot
    // and its --screenshot-after options are refused without each other.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--script"}, "--script needs a value"},
        {{"--seed", "many"}, "--seed needs a number"},
        {{"--frames", "0"}, "greater than 0"},
        {{"--seconds", "-1"}, "greater than 0"},
        {{"--size", "big"}, "WIDTHxHEIGHT"},
        {{"--size", "640x"}, "--size needs a number"},
        {{"--reachability", "wifi"}, "none, carrier or lan"},
        {{"--remote-config", ""}, "--remote-config needs an address"},
        {{"--ads-profile"}, "--ads-profile needs a value"},
        {{"--frame-times="}, "--frame-times needs a file"},
        {{"--headless=yes"}, "takes no value"},
        {{"--screenshot", "s.png"}, "--screenshot-after"},
        {{"--screenshot-after-seconds", "2"}, "needs --screenshot FILE"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        auto* error = std::get_if<std::string>(&r);
        // The check is fatal because the next line reads through the pointer; the fragment tells
        // which case was accepted.
        ASSERT_NE(error, nullptr) << c.fragment;
        EXPECT_NE(error->find(c.fragment), std::string::npos) << *error;
    }
}

} // namespace
