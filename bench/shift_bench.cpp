// One frame of the shift, headless: the shop scene with every component, physics, navigation,
// tweens, particles and audio mixing into memory, beside an empty engine frame in the same run.
// allocs_per_frame counts the heap allocations of each steady-state frame.
// BM_ShiftCctvFrame draws: the CCTV view through its video-tape effect against the shift's own
// view, both rendered at 1280 x 720 in the same run, taking turns (ratio of their medians), and
// against the same CCTV view without its effect, alternating frame by frame (effect_ratio).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/windowed_engine.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/collider.h"
#include "engine/render/gl.h"
#include "engine/render/render_system.h"
#include "game/Scripts/AIShopManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GunShooting.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/ShopShutleMover.h"
#include "game/Scripts/ShowObject.h"
#include "game/Scripts/TaskObjectiveManager.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VHS_Cinematic_Effect.h"
#include "game/first-person/PlayerController.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Preferences in memory unless a file is given (the game keeps them in one).
std::unique_ptr<eng::Engine> makeEngine(const std::filesystem::path& prefsFile = {}) {
    eng::Log::setEchoToStderr(false);
    eng::AudioSystem::setBackend(eng::AudioBackend::Loopback);
    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    config.prefsFile = prefsFile;
    return std::make_unique<eng::Engine>(config);
}

// Loads the shift as a returning player finds it (the tutorial done), the shutter still down.
bool loadShift(eng::Engine& engine) {
    engine.prefs().setInt("TutorialCompleted", 1);
    if (!engine.scenes().loadNow("env final scene")) return false;
    engine.step(kStep);
    return true;
}

// The same with the shutter rolled up, so the customers walk in.
bool loadOpenShift(eng::Engine& engine) {
    if (!loadShift(engine)) return false;
    eng::GameObject* shutter = engine.world().find("Shop Shutter");
    ShopShutleMover* mover = shutter ? shutter->getComponent<ShopShutleMover>() : nullptr;
    if (!mover) return false;
    mover->UseBtn();
    return true;
}

// A steady frame that allocates fails the benchmark (BENCH_ALLOC_TRACE=1 shows where, see
// alloc_counter.h).
void failIfAllocated(benchmark::State& state, long long allocations, long long frames) {
    if (allocations <= 0) return;
    std::fprintf(stderr, "%lld heap allocations in %lld steady frames\n", allocations, frames);
    state.SkipWithError("the steady frame allocates");
}

// `each` runs before every frame, warm-up included.
template <class F> void frames(benchmark::State& state, eng::Engine& engine, F each) {
    for (int i = 0; i < 120; ++i) {
        each();
        engine.step(kStep); // warm up: pools, first frames, caches
    }
    long long before = bench::allocations();
    long long count = 0;
    bench::watchAllocations(true);
    for (auto _ : state) {
        each();
        engine.step(kStep);
        ++count;
    }
    bench::watchAllocations(false);
    const long long allocations = bench::allocations() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(count ? count : 1);
    failIfAllocated(state, allocations, count);
}
void frames(benchmark::State& state, eng::Engine& engine) {
    frames(state, engine, [] {});
}

void BM_EmptyEngineFrame(benchmark::State& state) {
    auto engine = makeEngine();
    frames(state, *engine);
}
BENCHMARK(BM_EmptyEngineFrame);

// The player walks and turns behind the counter, so the aim ray, the controller and the footsteps
// all do their work every frame.
void BM_ShiftFrame(benchmark::State& state) {
    auto engine = makeEngine();
    if (!engine->scenes().loadNow("env final scene")) {
        state.SkipWithError("the shop scene did not load");
        return;
    }
    auto& kit = eng::virtualInput();
    kit.setAxis("Horizontal", 0.3f);
    kit.setAxis("Mouse X", 0.5f);
    frames(state, *engine);
}
BENCHMARK(BM_ShiftFrame);

// The same with the preference store in a file, as the game runs it: the footstep rule reads a
// preference every frame, and a read must not reach the file.
void BM_ShiftFrameWithStoreOnDisk(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("shift_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        auto engine = makeEngine(dir / "prefs.sqlite");
        if (!engine->prefs().isPersistent() || !engine->scenes().loadNow("env final scene")) {
            state.SkipWithError("the store on disk or the shop scene did not open");
        } else {
            auto& kit = eng::virtualInput();
            kit.setAxis("Horizontal", 0.3f);
            kit.setAxis("Mouse X", 0.5f);
            frames(state, *engine);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShiftFrameWithStoreOnDisk);

// A customer waits at the counter while another, refused, walks away to the decline point: the
// busiest the street gets, with two agents, their animators and the player aiming at the first.
void BM_ShiftFrameWithCustomers(benchmark::State& state) {
    auto engine = makeEngine();
    if (!loadOpenShift(*engine)) {
        state.SkipWithError("the shop scene did not load");
        return;
    }
    AIShopManager* manager = AIShopManager::Instance;
    for (int i = 0;
         i < 60 * 30 && !(manager->CurrentAI && manager->CurrentAI->state == ShopAI::State::WaitingForTalk);
         ++i)
        engine->step(kStep);
    if (!manager->CurrentAI || manager->runtimePools.size() < 2 || manager->runtimePools[1].empty()) {
        state.SkipWithError("no customer reached the counter");
        return;
    }
    ShopAI* refused = manager->runtimePools[1].front();
    refused->SpawnAt(manager->startPoint);
    refused->GoDecline(manager->declinePoint);
    engine->step(kStep);
    frames(state, *engine);
    state.counters["refused_walking"] = refused->state == ShopAI::State::GoingToDecline ? 1 : 0;
}
// Five seconds of frames: the refused customer is still on its way.
BENCHMARK(BM_ShiftFrameWithCustomers)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

// The player holds the gun and keeps the trigger pressed at the rolled-down shutter: a shot every
// cooldown, each with its sound, muzzle flash, recoil and the ray's hits sorted.
void BM_ShiftFrameFiringTheGun(benchmark::State& state) {
    auto engine = makeEngine();
    if (!loadShift(*engine)) {
        state.SkipWithError("the shop scene did not load");
        return;
    }
    Quillstep::PlayerController* player = Quillstep::PlayerController::instance;
    eng::GameObject* gunObject = engine->world().find("Gun");
    GunShooting* gun = gunObject ? gunObject->getComponent<GunShooting>() : nullptr;
    if (!player || !gun) {
        state.SkipWithError("no player or no gun in the scene");
        return;
    }
    auto& kit = eng::virtualInput(); // standing still, whatever an earlier run left held
    kit.releaseAxis("Horizontal");
    kit.releaseAxis("Mouse X");
    player->currentPickable = gun;
    player->currentPickableComp = gunObject->getComponent<eng::Collider>();
    player->PickBtn();
    if (!player->handFull) {
        state.SkipWithError("the gun was not picked up");
        return;
    }
    int shots = 0;
    float last = gun->_lastShotTime;
    frames(state, *engine, [&] {
        player->PlayerUseBtn();
        if (gun->_lastShotTime != last) ++shots;
        last = gun->_lastShotTime;
    });
    if (shots == 0) state.SkipWithError("the gun never fired");
    state.counters["shots"] = shots;
}
BENCHMARK(BM_ShiftFrameFiringTheGun)->Iterations(600);

// A drawn frame, with the GPU's (here llvmpipe's) work finished, in milliseconds.
double drawnFrameMs(eng::Engine& engine) {
    return bench::drawnFrameSeconds(engine, kStep) * 1e3;
}

// The CCTV view and the shift's own view in turns of a few frames each (a turn's first frames,
// where the other view's objects wake, untimed), so that both are measured under the same load.
struct ViewTurns {
    std::vector<double> cctv, shift;
    bool switched = true; // every turn found the view it asked for
};

ViewTurns alternateViews(eng::Engine& engine, eng::GameObject& view, int turns) {
    GameManager* game = GameManager::Instance;
    UIManager* hud = UIManager::instance.get();
    ViewTurns result;
    auto timed = [&](std::vector<double>& into) {
        for (int i = 0; i < 2; ++i)
            drawnFrameMs(engine);
        for (int i = 0; i < 3; ++i)
            into.push_back(drawnFrameMs(engine));
    };
    for (int i = 0; i < turns; ++i) {
        hud->ExitCameraSelection();
        timed(result.shift);
        result.switched = result.switched && !view.activeInHierarchy();
        // Back into the view as its loading bar ends.
        show(game->playerUI, false);
        hud->LoadCameraStatus();
        show(hud->cameraSelection, true);
        timed(result.cctv);
        result.switched = result.switched && view.activeInHierarchy();
    }
    return result;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_ShiftCctvFrame(benchmark::State& state) {
    eng::EngineConfig config = bench::windowedConfig(1280, 720);
    eng::AudioSystem::setBackend(eng::AudioBackend::Loopback);
    eng::Engine engine(config);
    auto* render = eng::system<eng::RenderSystem>();
    if (!render || !render->hasContext()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    render->viewScale().setFixed(1); // both views at full resolution, without rescaling on slow frames
    engine.prefs().setInt("TutorialCompleted", 1);
    if (!engine.scenes().loadNow("env final scene")) {
        state.SkipWithError("the shop scene did not load");
        return;
    }
    for (int i = 0; i < 30; ++i)
        engine.step(kStep);

    UIManager::instance->showLoadingPanelOnOtherScreen();
    for (int i = 0; i < 220; ++i)
        engine.step(kStep); // the 2 s bar, then the caption typed in over the first camera
    GameManager* game = GameManager::Instance;
    eng::GameObject* view = game->cameraSwitch.empty() ? nullptr : game->cameraSwitch[0].get();
    auto* effect = view ? view->getComponent<VHS_Cinematic_Effect>() : nullptr;
    if (!UIManager::instance->cameraSelection->activeSelf() || !view || !view->activeInHierarchy() ||
        !effect || !effect->mat) {
        state.SkipWithError("the CCTV view did not open with its effect");
        return;
    }
    effect->nightVision = 1; // the heavier branch

    long long before = bench::allocations();
    long long count = 0;
    bench::watchAllocations(true);
    for (auto _ : state) {
        drawnFrameMs(engine);
        ++count;
    }
    bench::watchAllocations(false);
    const long long allocations = bench::allocations() - before;

    const ViewTurns turns = alternateViews(engine, *view, 40);
    if (!turns.switched) {
        state.SkipWithError("the views did not take turns");
        return;
    }
    // The same view without its effect, frame by frame against it: what the effect costs, measured
    // beside its reference whatever the machine's load does meanwhile.
    double withEffect = 0, plain = 0;
    const int pairs = 60;
    for (int i = 0; i < pairs; ++i) {
        withEffect += drawnFrameMs(engine);
        effect->setEnabled(false);
        plain += drawnFrameMs(engine);
        effect->setEnabled(true);
    }

    const double n = double(count ? count : 1);
    state.counters["allocs_per_frame"] = double(allocations) / n;
    failIfAllocated(state, allocations, count);
    state.counters["cctv_ms"] = median(turns.cctv);
    state.counters["shift_ms"] = median(turns.shift);
    state.counters["ratio"] = median(turns.cctv) / median(turns.shift);
    state.counters["no_effect_ms"] = plain / pairs;
    state.counters["effect_ratio"] = withEffect / plain;
}
BENCHMARK(BM_ShiftCctvFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

// Three minutes of a shift frame by frame: the player walks back and forth behind the counter and
// looks about while the first customer comes up to the window and waits. Counters: the median and
// the 90th percentile of the frame times, event_allocs (the allocations of the second after each
// change of the customer's state or of the task guide's step: the first arrival shows the guide,
// its text, its voice and the bell for the first time) and allocs_per_frame, those of every other
// frame after the first two seconds: the steady frames, where an allocation fails the benchmark.
void BM_ShiftMinutesFrameTimes(benchmark::State& state) {
    auto engine = makeEngine();
    if (!loadOpenShift(*engine)) {
        state.SkipWithError("the shop scene did not load");
        return;
    }
    constexpr int kFrames = 3 * 60 * 60;
    std::vector<double> times;
    times.reserve(kFrames);
    auto& kit = eng::virtualInput();
    long long steadyAllocations = 0, eventAllocations = 0, steadyFrames = 0;
    int stateChanges = 0;
    for (auto _ : state) {
        times.clear();
        const ShopAI* customer = nullptr;
        ShopAI::State last = ShopAI::State::IdleInPool;
        // The first two seconds warm up: the customer's first steps grow the physics library's
        // contact arrays.
        int eventUntil = 120, guideStep = -1;
        for (int i = 0; i < kFrames; ++i) {
            const float t = float(i) * kStep;
            kit.setAxis("Horizontal", std::sin(t * 0.7f) * 0.6f);
            kit.setAxis("Mouse X", std::sin(t * 1.3f) * 0.8f);
            const long long before = bench::allocations();
            bench::watchAllocations(i >= eventUntil);
            const auto start = std::chrono::steady_clock::now();
            engine->step(kStep);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            bench::watchAllocations(false);
            const long long made = bench::allocations() - before;
            const ShopAI* now = AIShopManager::Instance ? AIShopManager::Instance->CurrentAI : nullptr;
            const int step = TaskObjectiveManager::instance ? TaskObjectiveManager::instance->index : -1;
            if (now != customer || (now && now->state != last) || step != guideStep) {
                customer = now;
                last = now ? now->state : ShopAI::State::IdleInPool;
                guideStep = step;
                eventUntil = std::max(eventUntil, i + 60);
                ++stateChanges;
            }
            if (i < eventUntil) {
                eventAllocations += made;
            } else {
                steadyAllocations += made;
                ++steadyFrames;
            }
        }
    }
    if (!AIShopManager::Instance || !AIShopManager::Instance->CurrentAI ||
        AIShopManager::Instance->CurrentAI->state != ShopAI::State::WaitingForTalk) {
        state.SkipWithError("no customer came up to the window: the shift did not run");
        return;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["p90_us"] = times[times.size() * 9 / 10] * 1e6;
    state.counters["event_allocs"] = double(eventAllocations);
    state.counters["state_changes"] = stateChanges;
    state.counters["allocs_per_frame"] = double(steadyAllocations) / double(steadyFrames ? steadyFrames : 1);
    failIfAllocated(state, steadyAllocations, steadyFrames);
}
BENCHMARK(BM_ShiftMinutesFrameTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
