// A frame of the shift ("env final scene", with the game's components) at 1280 x 720 and at
// 1920 x 1080 against a frame of the same shift with its cameras and HUD switched off, which
// only clears, on whatever OpenGL the machine offers (Mesa's software driver without a GPU), in one run, with
// the 3D view at full resolution and at its lowest view scale. Two views: the one the shift starts
// in (the shop still shut, the street behind its shutter) and the one it is played in (the shutter
// rolled up, the street and the customers in sight through the window). Counters: shift_ms and clear_ms per
// frame, ratio = shift / clear, draws (meshes drawn per shift frame) and shift_allocs (heap allocations per
// shift frame once the scene runs; meant to be 0). Exits 1 when the scene does not load or draws nothing: a
// clear compared with a clear is no measurement.

#include <benchmark/benchmark.h>

#include "bench/scene_vs_clear.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/Scripts/ShopShutleMover.h"

namespace {

void BM_ShiftFrameVsClearFrame(benchmark::State& state) {
    eng::EngineConfig config = bench::windowedConfig(int(state.range(0)), int(state.range(1)));
    eng::AudioSystem::setBackend(eng::AudioBackend::Loopback);
    eng::Engine engine(config);
    auto* render = eng::system<eng::RenderSystem>();
    if (!render || !render->hasContext()) return state.SkipWithError("no OpenGL context");
    render->viewScale().setFixed(float(state.range(2)) / 100.0f);
    if (!engine.scenes().loadNow("env final scene")) return state.SkipWithError("the shift scene did not load");
    for (int i = 0; i < 30; ++i)
        engine.step(1.0f / 60.0f); // upload meshes and textures, fill the glyph atlas
    if (state.range(3)) {
        // Open the shop the way the player does, and let the shutter roll up.
        auto* shutter = engine.world().findObjectOfType<ShopShutleMover>();
        if (!shutter) return state.SkipWithError("the shift scene has no shutter to open");
        shutter->UseBtn();
        for (int i = 0; i < 5 * 60; ++i)
            engine.step(1.0f / 60.0f);
    }
    const int draws = render->renderer()->drawCalls();
    if (draws < 30) return state.SkipWithError("the shift scene drew almost nothing");
    // The clear frame runs the same shift with its cameras and its HUD switched off.
    bench::timeSceneVsClear(state, engine, "shift");
    state.counters["draws"] = draws;
}

} // namespace

// Width, height, the view scale in per cent (the full-resolution view, and the view at the floor
// that the adaptive scale never goes below) and whether the shop is open.
BENCHMARK(BM_ShiftFrameVsClearFrame)
    ->ArgNames({"w", "h", "scale%", "open"})
    ->Args({1280, 720, 100, 0})
    ->Args({1280, 720, int(eng::RenderScale::floorFor(720) * 100 + 0.5f), 0})
    ->Args({1920, 1080, 100, 0})
    ->Args({1920, 1080, int(eng::RenderScale::floorFor(1080) * 100 + 0.5f), 0})
    ->Args({1280, 720, 100, 1})
    ->Args({1920, 1080, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
