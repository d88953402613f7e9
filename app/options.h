#pragma once

// The game's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/application.h"

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::string> scene;
    long frames = 0;                // stop after this many frames (0: no limit)
    double seconds = 0;             // stop after this much time (0: no limit)
    float frameStep = 1.0f / 60.0f; // headless and script runs step by this
    std::optional<eng::Reachability> reachability;
    std::optional<std::string> remoteConfigUrl;      // over the address in assets/data/services.json
    std::optional<std::filesystem::path> adsProfile; // over the ad networks' profile of the settings
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::filesystem::path screenshot;
    int screenshotAfterFrames = -1;
    float screenshotAfterSeconds = -1;
    std::filesystem::path frameTimes; // each frame's time and a summary written here (empty: none)
};

// The options, or a message saying what is wrong with the command line.
std::variant<Options, std::string> parseOptions(const std::vector<std::string_view>& args);
std::variant<Options, std::string> parseOptions(int argc, char** argv);

std::string usage();

} // namespace app
