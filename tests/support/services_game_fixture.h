#pragma once

// The game's assets with the outside services started as the game starts them, on a data folder of
// the test's own, online unless the test says otherwise.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "services/runtime/services.h"
#include "tests/support/game_fixture.h"

namespace test {

class ServicesGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine->app().setReachabilityOverride(eng::Reachability::ViaLocalArea);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() / ("sn-game-" + std::to_string(::getpid()) + "-" +
                                                            info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        services.reset();
        GameTest::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // Starts the services; a configuration given here is served from a file in the data folder.
    void startServices(std::optional<nlohmann::json> remoteConfig = {}) {
        std::optional<std::string> url;
        if (remoteConfig) {
            const auto file = dataDir / "served-config.json";
            std::ofstream(file) << remoteConfig->dump();
            url = "file://" + file.string();
        }
        startServicesAt(url);
    }
    void startServicesAt(std::optional<std::string> remoteConfigUrl) {
        services =
            std::make_unique<svc::Services>(*engine, svc::ServicesConfig{dataDir, remoteConfigUrl, {}});
    }

    // Frames of 1/60 s; what the fetch and SDK threads have due is raised before the next frame.
    void play(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            frame();
            if (services) {
                ASSERT_TRUE(services->waitIdle());
            }
        }
    }

    std::filesystem::path dataDir;
    std::unique_ptr<svc::Services> services;
};

} // namespace test
