// Frame cost of the tween, audio, animation and particle systems at the loads the game reaches,
// with the heap allocations each steady-state frame makes (allocs_per_frame, expected 0).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/tween/tween.h"

namespace {

// Each step advances the simulation by this fixed amount, however long it takes to run, so
// simulated time depends only on the number of frames.
constexpr float kFrame = 1.0f / 60.0f;

// The library may call a benchmark function several times while it settles on an iteration count,
// and each call builds its own engine here, so no objects carry over between runs.
std::unique_ptr<eng::Engine> makeEngine() {
    eng::Log::setEchoToStderr(false);
    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    return std::make_unique<eng::Engine>(config);
}

// Runs frames, reporting the allocations made per frame after a warm-up.
void runFrames(benchmark::State& state, eng::Engine& engine) {
    // 120 steps of 1/60 s are two simulated seconds. A scene that needs longer to fill up would
    // still be growing when the count starts.
    for (int i = 0; i < 120; ++i)
        engine.step(kFrame); // pools and caches reach their size
    // Read after the warm-up, so that building the scene and the first growth of pools stay out of
    // the count.
    long long before = bench::allocations();
    long long frames = 0;
    for (auto _ : state) {
        engine.step(kFrame);
        ++frames;
    }
    // Dividing as doubles keeps rare allocations visible: 3 in 1000 frames show as 0.003, not 0.
    // The inner test avoids dividing by zero when no frame ran.
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(frames ? frames : 1);
}

void BM_EngineFrameEmpty(benchmark::State& state) {
    auto engine = makeEngine();
    runFrames(state, *engine);
}
BENCHMARK(BM_EngineFrameEmpty);

void BM_Tweens1000(benchmark::State& state) {
    auto engine = makeEngine();
    // The tween callbacks hold this vector by reference and write to it on every step, so it must
    // keep its size and outlive runFrames.
    std::vector<float> values(500);
    for (int i = 0; i < 500; ++i) {
        eng::Transform* t = engine->world().createObject("T" + std::to_string(i))->transform();
        eng::tween::localMove(t, {1, 2, 3}, 2)
            .setLoops(-1, eng::LoopMode::Yoyo)
            .setEase(eng::Ease::InOutQuad);
        eng::tween::floatFromTo(
            t, 0, 1, [&values, i](float v) { values[i] = v; }, 3)
            .setLoops(-1, eng::LoopMode::Restart);
    }
    runFrames(state, *engine);
    // Set by hand as 500 objects with two tweens each; change it together with the loop above.
    state.counters["tweens"] = 1000;
}
BENCHMARK(BM_Tweens1000);

void BM_AudioSources32(benchmark::State& state) {
    // Chosen before the engine is built: argument 1 takes the loopback backend, 0 the silent one.
    eng::AudioSystem::setBackend(state.range(0) ? eng::AudioBackend::Loopback : eng::AudioBackend::Silent);
    auto engine = makeEngine();
    eng::Pcm pcm;
    pcm.samples.assign(44100, 1000);
    auto clip = std::make_shared<eng::AudioClip>(pcm);
    engine->world().createObject("Camera")->addComponent<eng::AudioListener>();
    for (int i = 0; i < 32; ++i) {
        auto* s = engine->world().createObject("S" + std::to_string(i))->addComponent<eng::AudioSource>();
        s->transform()->setPosition({float(i), 0, 5});
        // All 32 sources share one clip, so the samples exist once however many sources play.
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1;
        s->play();
    }
    runFrames(state, *engine);
    state.SetLabel(state.range(0) ? "loopback mix" : "silent");
}
BENCHMARK(BM_AudioSources32)->Arg(1)->Arg(0);

void BM_Animators50(benchmark::State& state) {
    auto engine = makeEngine();
    // Customers' skeletons (21 joints each) walking, without drawing them.
    auto controller = eng::Assets::load<eng::AnimatorController>("anim/customers/normal.json");
    // Loaded once before the loop and shared by all 50 characters, which keeps loading out of the
    // timed frames.
    auto person = eng::Assets::load<eng::Mesh>("models/customers/normal.glb#Person-skin_light");
    for (int i = 0; i < 50; ++i) {
        eng::GameObject* c = engine->world().createObject("C" + std::to_string(i));
        c->addComponent<eng::SkinnedMeshRenderer>()->setMesh(person);
        auto* a = c->addComponent<eng::Animator>();
        a->controller = controller;
        a->setFloat("Speed", 1);
    }
    runFrames(state, *engine);
}
BENCHMARK(BM_Animators50);

void BM_Particles(benchmark::State& state) {
    auto engine = makeEngine();
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* o = engine->world().createObject("Rain");
        // Inactive while its fields are filled in, so the system first becomes active with its
        // final settings.
        o->setActive(false);
        auto* p = o->addComponent<eng::ParticleSystem>();
        p->maxParticles = 1000;
        p->emissionRate = 500;
        // Equal bounds give every particle a two-second life. At 500 a second that is 500 x 2 =
        // 1000 alive, exactly maxParticles, and the two-second warm-up is just long enough to get
        // there.
        p->startLifetime = {2, 2};
        p->simulationSpace = eng::SimulationSpace::World;
        p->gravity = 1;
        o->setActive(true);
    }
    runFrames(state, *engine);
    // The nominal full load, 4 systems x 1000, not a count of live particles.
    state.counters["particles"] = 4000;
}
BENCHMARK(BM_Particles);

} // namespace
