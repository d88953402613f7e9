#pragma once

// An engine with a real (offscreen) window and GL context, on the shipped assets. Skips the test
// when no context can be made on this machine.

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace test {

struct Rgb {
    int r, g, b;
};

class GlTest : public ::testing::Test {
protected:
    virtual eng::EngineConfig config() const {
        eng::EngineConfig c;
        c.assetsDir = SN_ASSETS_DIR;
        c.headless = false;
        c.display.width = 320;
        c.display.height = 180;
        c.display.vsync = false;
        return c;
    }

    void SetUp() override {
        if (!std::getenv("SN_TEST_USE_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::Log::setEchoToStderr(false);
        eng::Log::clearCapture();
        engine = std::make_unique<eng::Engine>(config());
        render = eng::system<eng::RenderSystem>();
        if (!render || !render->hasContext()) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
    void TearDown() override { engine.reset(); }

    void frame(float dt = 1.0f / 60.0f) {
        engine->step(dt);
        ASSERT_TRUE(render->readPixels(pixels, width, height));
    }
    // A pixel of the last frame, (0, 0) at the top left.
    Rgb at(int x, int y) const {
        const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<eng::Engine> engine;
    eng::RenderSystem* render = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

} // namespace test
