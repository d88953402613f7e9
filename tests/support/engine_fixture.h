#pragma once

// A headless engine for a test, with assets from a folder of test data.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace test {

class EngineTest : public ::testing::Test {
protected:
    // The assets folder; override for another.
    virtual std::string assetsDir() const { return std::string(SN_TEST_DIR) + "/engine/core/data"; }

    void SetUp() override {
        eng::Log::setEchoToStderr(false);
        eng::Log::clearCapture();
        eng::EngineConfig config;
        config.assetsDir = assetsDir();
        engine = std::make_unique<eng::Engine>(config);
    }
    void TearDown() override { engine.reset(); }

    // Runs frames of 1/60 s for the given real time.
    void run(float seconds) { engine->run(seconds, 1.0f / 60.0f); }
    void frame(float dt = 1.0f / 60.0f) { engine->step(dt); }

    std::unique_ptr<eng::Engine> engine;
};

} // namespace test
