#pragma once

// What the benchmarks that draw share: an engine with a real GL context (an offscreen one when
// there is no display) and a frame timed until the driver has finished drawing it.

#include <chrono>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace bench {

inline eng::EngineConfig windowedConfig(int width, int height) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::Log::setEchoToStderr(false);
    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    config.headless = false;
    config.display.width = width;
    config.display.height = height;
    config.display.fullscreen = false;
    config.display.vsync = false;
    return config;
}

// One frame in seconds, the GPU's (here llvmpipe's) work counted, not just its queueing.
inline double drawnFrameSeconds(eng::Engine& engine, float step = 1.0f / 60.0f) {
    auto start = std::chrono::steady_clock::now();
    engine.step(step);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench
