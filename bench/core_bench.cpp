// The cost of the engine's frame itself: an empty frame, and a frame with 1,000 components that
// do nothing (each on its own object). Heap allocations of the steady-state frame are counted by a
// global operator new and reported as the counter allocs_per_frame, which must stay 0.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace {

// Has every per-frame hook, each doing nothing.
class IdleComponent : public eng::Component {
public:
    SN_COMPONENT(IdleComponent)
    void onUpdate() override { benchmark::ClobberMemory(); }
    void onFixedUpdate() override {}
    void onLateUpdate() override {}
};
SN_REGISTER_COMPONENT(IdleComponent, eng::Component) {}

void runFrames(benchmark::State& state, int components, bool withInput = false) {
    eng::Log::setEchoToStderr(false);
    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    eng::Engine engine(config);
    for (int i = 0; i < components; ++i)
        engine.world().createObject("idle")->addComponent<IdleComponent>();
    // Warm up: first-frame calls, and buffers that grow once.
    for (int i = 0; i < 120; ++i)
        engine.step(1.0f / 60.0f);

    const long long before = bench::allocations();
    long frames = 0;
    for (auto _ : state) {
        if (withInput) { // a player walking, looking and tapping: the input path allocates nothing either
            auto& input = eng::input();
            input.injectKey(eng::Key::W, frames % 2 == 0);
            input.injectMouseMotion({3, -1});
            input.injectTouch(1, frames % 2 == 0 ? eng::TouchPhase::Began : eng::TouchPhase::Ended,
                              {100, 200});
            eng::virtualInput().setAxis("Horizontal", 0.5f);
        }
        engine.step(1.0f / 60.0f);
        ++frames;
    }
    const long long allocations = bench::allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["components"] = components;
    if (allocations > 0) state.SkipWithError("the steady-state frame allocated on the heap");
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, 0);
}
void BM_FrameWith1000IdleComponents(benchmark::State& state) {
    runFrames(state, 1000);
}
void BM_EmptyFrameWithInput(benchmark::State& state) {
    runFrames(state, 0, true);
}

} // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith1000IdleComponents);
BENCHMARK(BM_EmptyFrameWithInput);
