// A frame of the demo scene at 1280 x 720 against a frame that only clears the screen, on
// whatever OpenGL the machine offers (Mesa's software driver without a GPU), in one run.
// Counters: demo_ms and clear_ms per frame, ratio = demo / clear, and demo_allocs: heap
// allocations per demo frame once the scene runs (meant to be 0).

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/render_system.h"

namespace {
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The pair above and below hands malloc's memory back to free; GCC cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

double timedFrame(eng::Engine& engine) {
    auto start = std::chrono::steady_clock::now();
    engine.step(1.0f / 60.0f);
    glFinish(); // count the GPU's (here llvmpipe's) work, not just its queueing
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DemoFrameVsClearFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::Log::setEchoToStderr(false);
    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    config.headless = false;
    config.display = {1280, 720, false, false, {}, -1, -1};
    eng::Engine engine(config);
    auto* render = engine.system<eng::RenderSystem>();
    if (!render || !render->hasContext()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    engine.scenes().load(0);
    for (int i = 0; i < 5; ++i)
        engine.step(1.0f / 60.0f); // load, upload meshes, fill the glyph atlas
    const std::vector<eng::GameObject*> roots = engine.world().roots();
    auto setScene = [&](bool on) {
        for (eng::GameObject* o : roots)
            o->setActive(on);
    };
    setScene(false);
    engine.step(1.0f / 60.0f);
    setScene(true);

    double demo = 0, clear = 0;
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load();
        double d = timedFrame(engine);
        allocations += g_allocations.load() - before;
        state.PauseTiming();
        setScene(false);
        clear += timedFrame(engine);
        setScene(true);
        state.ResumeTiming();
        demo += d;
    }
    const double n = double(state.iterations());
    state.counters["demo_ms"] = demo / n * 1e3;
    state.counters["clear_ms"] = clear / n * 1e3;
    state.counters["ratio"] = clear > 0 ? demo / clear : 0;
    state.counters["demo_allocs"] = double(allocations) / n;
}

} // namespace

BENCHMARK(BM_DemoFrameVsClearFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
