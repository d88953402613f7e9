// The cost of the engine's frame itself: an empty frame, a frame with 1,000 components that
// do nothing (each on its own object), and a busy scene's frame still and with objects destroyed,
// hidden and shown in it. Heap allocations of the steady-state frame are counted by a
// global operator new and reported as the counter allocs_per_frame, which must stay 0.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"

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

// Waits for a long time in a step routine and has a delayed call pending, as most of a shift's
// components do: destroying or hiding something must not walk all of these.
class Waiter : public eng::Component {
public:
    SN_COMPONENT(Waiter)
    void Ring() {}
    static eng::Routine wait() { co_await eng::WaitSeconds{1e6f}; }
    void arm() {
        startRoutine(wait());
        invoke("Ring", 1e6f);
    }
};
SN_REGISTER_COMPONENT(Waiter, eng::Component) {
    r.method("Ring", &Waiter::Ring);
}

// In its frame, destroys the objects it is handed and hides or shows the pooled ones, as the game's
// components do from their own update.
class Churner : public eng::Component {
public:
    SN_COMPONENT(Churner)
    std::vector<eng::GameObject*> victims;
    std::vector<eng::GameObject*> pool;
    void onUpdate() override {
        for (eng::GameObject* v : victims)
            eng::world().destroy(v);
        victims.clear();
        for (eng::GameObject* p : pool)
            p->setActive(!p->activeSelf());
    }
};
SN_REGISTER_COMPONENT(Churner, eng::Component) {}

constexpr int kBusyObjects = 1000; // each with a waiting routine and a pending delayed call
constexpr int kChurnPerFrame = 50; // destroyed, and as many hidden or shown, per frame

// An object as a scene holds it: a collider, a waiting component and a child. Each stands in a
// place of its own, as a scene's objects do, so that their colliders do not all overlap.
eng::GameObject* busyObject(eng::World& world, const char* name) {
    static int placed = 0;
    auto* o = world.createObject(name);
    ++placed;
    o->transform()->setPosition(
        {static_cast<float>(placed % 64) * 2, 0, static_cast<float>(placed / 64 % 64) * 2});
    o->addComponent<eng::BoxCollider>();
    o->addComponent<Waiter>()->arm();
    world.createObject("child", o->transform())->addComponent<Waiter>()->arm();
    return o;
}

// Heap allocations are counted inside the frames only: making the objects that the next frame
// destroys happens between frames, with the timer stopped.
void runBusyFrames(benchmark::State& state, bool churn) {
    eng::Log::setEchoToStderr(false);
    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    eng::Engine engine(config);
    eng::World& world = engine.world();
    for (int i = 0; i < kBusyObjects; ++i)
        world.createObject("idle")->addComponent<Waiter>()->arm();
    auto* churner = world.createObject("churner")->addComponent<Churner>();
    churner->victims.reserve(kChurnPerFrame);
    if (churn)
        for (int i = 0; i < kChurnPerFrame; ++i)
            churner->pool.push_back(busyObject(world, "pooled"));
    auto refill = [&] {
        if (churn)
            for (int i = 0; i < kChurnPerFrame; ++i)
                churner->victims.push_back(busyObject(world, "victim"));
    };
    // Warm up: buffers that grow once, and both states of the pool.
    for (int i = 0; i < 120; ++i) {
        refill();
        engine.step(1.0f / 60.0f);
    }
    const std::size_t objectsBetweenFrames = world.objectCount();
    const std::size_t routinesBetweenFrames = engine.scheduler().routineCount();

    long long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        refill();
        state.ResumeTiming();
        const long long before = bench::allocations();
        engine.step(1.0f / 60.0f);
        allocations += bench::allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["destroyed_per_frame"] = churn ? kChurnPerFrame : 0;
    state.counters["shown_or_hidden_per_frame"] = churn ? kChurnPerFrame : 0;
    if (world.objectCount() != objectsBetweenFrames ||
        engine.scheduler().routineCount() > routinesBetweenFrames)
        state.SkipWithError("the destroyed objects or their routines were not all removed");
    else if (engine.scheduler().routineCount() < static_cast<std::size_t>(kBusyObjects))
        state.SkipWithError("the waiting routines of the scene are not there");
    else if (allocations > 0)
        state.SkipWithError("a frame with destroys, hides and shows allocated on the heap");
}

void BM_BusyFrameStill(benchmark::State& state) {
    runBusyFrames(state, false);
}
void BM_BusyFrameDestroyingHidingAndShowing(benchmark::State& state) {
    runBusyFrames(state, true);
}

} // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith1000IdleComponents);
BENCHMARK(BM_EmptyFrameWithInput);
BENCHMARK(BM_BusyFrameStill);
BENCHMARK(BM_BusyFrameDestroyingHidingAndShowing);
