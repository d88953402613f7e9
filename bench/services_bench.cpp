// The cost of the adverts on screen: a frame of the demo scene at 1280 x 720 with a banner shown,
// and with a full-screen advert shown (over the banner), each beside the plain frame of the same
// scene in the same run, on whatever OpenGL the machine offers. The overlay is switched off for
// the plain frames, so both sides draw the same scene.
// Counters: banner_ms and fullscreen_ms per frame, the plain frames measured in turn with each
// (plain_ms_banner_phase, plain_ms_fullscreen_phase), their ratios, and
// banner_allocs / fullscreen_allocs: heap allocations per advert frame once it shows; an advert
// frame that allocates fails the benchmark.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/windowed_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/render_system.h"
#include "services/ads/max_sdk.h"
#include "services/runtime/services.h"

namespace {

namespace fs = std::filesystem;

struct Pair {
    double plain = 0, advert = 0;
    long long allocations = 0;
};

// Alternates plain and advert frames; the advert frames' allocations are counted.
Pair measure(eng::Engine& engine, eng::GameObject& overlay, int frames) {
    Pair p;
    for (int i = 0; i < frames; ++i) {
        overlay.setActive(false);
        p.plain += bench::drawnFrameSeconds(engine);
        overlay.setActive(true);
        const long long before = bench::allocations();
        p.advert += bench::drawnFrameSeconds(engine);
        p.allocations += bench::allocations() - before;
    }
    return p;
}

void BM_AdvertFramesVsPlainFrame(benchmark::State& state) {
    eng::EngineConfig config = bench::windowedConfig(1280, 720);
    const fs::path data = fs::temp_directory_path() / "sn-services-bench";
    fs::create_directories(data);
    // Adverts that fill at once, for the benchmark's own units, and run longer than the benchmark
    // (120 s of frames).
    std::ofstream(data / "profile.json")
        << R"({"max": {"initLatency": 0, "anyAdUnit": true, "default": {"latency": 0, "seconds": 120}}})";

    eng::Engine engine(config);
    auto* render = eng::system<eng::RenderSystem>();
    if (!render || !render->hasContext()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    svc::Services services(engine, svc::ServicesConfig{data, std::nullopt, data / "profile.json"});
    if (!engine.scenes().loadNow("demo")) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    auto settle = [&] {
        for (int i = 0; i < 5; ++i) {
            engine.step(1.0f / 60.0f);
            services.waitIdle();
        }
    };
    svc::ads::MaxSdk& max = services.maxSdk();
    max.createBanner("bench-banner", svc::ads::MaxBannerPosition::BottomCenter);
    max.showBanner("bench-banner");
    settle();
    eng::GameObject* overlay = engine.world().find("AdOverlay");
    if (!overlay || !engine.world().find("AdBanner1")) {
        state.SkipWithError("the banner is not on screen");
        return;
    }
    const int frames = 150;
    Pair banner, full;
    for (auto _ : state) {
        banner = measure(engine, *overlay, frames);
        max.loadInterstitial("bench-inter");
        settle();
        max.showInterstitial("bench-inter");
        settle();
        // Ten seconds of countdown, so that every digit's glyph is in the font atlas before counting.
        for (int i = 0; i < 32; ++i)
            engine.step(1.0f / 3.0f);
        if (!engine.world().find("AdFullScreen") || !services.overlay().fullScreenShowing()) {
            state.SkipWithError("the full-screen advert is not on screen");
            return;
        }
        full = measure(engine, *overlay, frames);
        if (!engine.world().find("AdFullScreen") || !engine.world().find("AdBanner1")) {
            state.SkipWithError("the adverts left the screen while they were measured");
            return;
        }
    }

    // Each advert beside the plain frames measured in turn with it.
    state.counters["plain_ms_banner_phase"] = banner.plain / frames * 1e3;
    state.counters["plain_ms_fullscreen_phase"] = full.plain / frames * 1e3;
    state.counters["banner_ms"] = banner.advert / frames * 1e3;
    state.counters["fullscreen_ms"] = full.advert / frames * 1e3;
    state.counters["banner_ratio"] = banner.plain > 0 ? banner.advert / banner.plain : 0;
    state.counters["fullscreen_ratio"] = full.plain > 0 ? full.advert / full.plain : 0;
    state.counters["banner_allocs"] = double(banner.allocations) / frames;
    state.counters["fullscreen_allocs"] = double(full.allocations) / frames;
    fs::remove_all(data);
    if (banner.allocations + full.allocations > 0) state.SkipWithError("an advert frame allocates");
}

} // namespace

BENCHMARK(BM_AdvertFramesVsPlainFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
