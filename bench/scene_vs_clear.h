#pragma once

// What the benchmarks that draw a whole scene against a clear share: the scene's frame timed
// beside a frame of the same run with the scene's cameras and canvases switched off (which only
// clears), and heap allocations counted; a benchmark that could not measure fails (bench_main.cpp).
// Include from exactly one source file of a benchmark (it counts the allocations).

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/windowed_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace bench {

// What draws the loaded scene: its enabled cameras and its canvases.
class SceneDrawers {
public:
    explicit SceneDrawers(eng::Engine& engine) {
        for (eng::GameObject* root : engine.world().roots()) {
            std::vector<eng::Camera*> cameras;
            root->getComponentsInChildren(cameras);
            for (eng::Camera* c : cameras)
                if (c->enabled()) drawers_.push_back(c);
            std::vector<eng::ui::Canvas*> canvases;
            root->getComponentsInChildren(canvases);
            drawers_.insert(drawers_.end(), canvases.begin(), canvases.end());
        }
    }
    void setEnabled(bool on) {
        for (eng::Component* c : drawers_)
            c->setEnabled(on);
    }

private:
    std::vector<eng::Component*> drawers_;
};

// Times the loaded scene's frames, each followed by a clear-only frame (not timed by the
// benchmark's own clock), and sets the counters <name>_ms, clear_ms, ratio, <name>_allocs and
// warmup_allocs. The first seconds of the scene are played untimed: what is drawn for the first
// time fills caches then (the GL driver compiles a pipeline for each new state, such as the first
// outline's stencil passes; new glyphs enter the atlas). From then on a scene frame that allocates
// fails the benchmark.
inline void timeSceneVsClear(benchmark::State& state, eng::Engine& engine, const std::string& name,
                             float warmupSeconds = 3.0f) {
    SceneDrawers drawers(engine);
    const long long warmupBefore = bench::allocations();
    for (float t = 0; t < warmupSeconds; t += 2.0f / 60.0f) {
        drawers.setEnabled(false);
        engine.step(1.0f / 60.0f);
        drawers.setEnabled(true);
        engine.step(1.0f / 60.0f);
    }
    const long long warmupAllocs = bench::allocations() - warmupBefore;

    double scene = 0, clear = 0;
    long long allocs = 0;
    for (auto _ : state) {
        long long before = bench::allocations();
        bench::watchAllocations(true);
        double d = drawnFrameSeconds(engine);
        bench::watchAllocations(false);
        allocs += bench::allocations() - before;
        state.PauseTiming();
        drawers.setEnabled(false);
        clear += drawnFrameSeconds(engine);
        drawers.setEnabled(true);
        state.ResumeTiming();
        scene += d;
    }
    const double n = double(state.iterations());
    state.counters[name + "_ms"] = scene / n * 1e3;
    state.counters["clear_ms"] = clear / n * 1e3;
    state.counters["ratio"] = clear > 0 ? scene / clear : 0;
    state.counters[name + "_allocs"] = double(allocs) / n;
    state.counters["warmup_allocs"] = double(warmupAllocs);
    if (allocs > 0) {
        std::fprintf(stderr, "%s: %lld heap allocations in %lld steady %s frames\n", name.c_str(), allocs,
                     static_cast<long long>(state.iterations()), name.c_str());
        state.SkipWithError("the steady frame allocates");
    }
}

} // namespace bench
