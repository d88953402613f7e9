// A frame of the main menu ("MainMenu", with the game's components, its main screen showing)
// against a frame of the same menu with its cameras and canvases switched off, which only clears,
// in one run, at 1280 x 720 and at a phone's 2400 x 1080. Counters: menu_ms and clear_ms per frame,
// ratio = menu / clear, ui_quads (the menu's UI quads per frame), draws (meshes drawn) and
// menu_allocs (heap allocations per menu frame once it runs; meant to be 0). Exits 1 when the menu
// does not load, has no hub or draws no UI: a clear compared with a clear is no measurement.

#include <benchmark/benchmark.h>

#include "bench/scene_vs_clear.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/Major Scripts/MainMenuManager.h"

namespace {

void BM_MenuFrameVsClearFrame(benchmark::State& state) {
    eng::EngineConfig config = bench::windowedConfig(int(state.range(0)), int(state.range(1)));
    eng::AudioSystem::setBackend(eng::AudioBackend::Loopback);
    eng::Engine engine(config);
    auto* render = eng::system<eng::RenderSystem>();
    if (!render || !render->hasContext()) return state.SkipWithError("no OpenGL context");
    // A returning player's menu: the daily reward calendar was put away for good.
    engine.prefs().setInt("DailyRewardPanel", 1);
    if (!engine.scenes().loadNow("MainMenu")) return state.SkipWithError("the menu scene did not load");
    for (int i = 0; i < 30; ++i)
        engine.step(1.0f / 60.0f); // upload meshes and textures, fill the glyph atlas
    if (engine.scenes().activeName() != "MainMenu" || !MainMenuManager::instance)
        return state.SkipWithError("the menu scene has no menu hub");
    auto* ui = eng::system<eng::ui::UiSystem>();
    const double quads = ui ? double(ui->buildBatch().vertices().size()) / 6 : 0;
    if (quads < 40) return state.SkipWithError("the menu drew almost no UI");
    const int draws = render->renderer()->drawCalls();
    bench::timeSceneVsClear(state, engine, "menu");
    state.counters["ui_quads"] = quads;
    state.counters["draws"] = draws;
}

} // namespace

BENCHMARK(BM_MenuFrameVsClearFrame)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
