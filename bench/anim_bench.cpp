// The cost of skeletal animation: 8 characters of 40 joints, each frame stepped by their
// animators (two model clips, cross-fading every half second) and posed for drawing (the joint
// matrices and the pose's bounds, which the renderer asks for once a frame), against the same
// characters standing still (posed, not animated). Heap allocations of the steady-state frame are
// the counter allocs_per_frame, which must stay 0; a run whose joints do not move (or move when
// they should not) fails.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/skinned_model.h"

namespace {

constexpr int kCharacters = 8;
constexpr int kJoints = 40;

// A folder of assets with the character and its controller, removed at the end.
struct CharacterAssets {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sn_anim_bench_" + std::to_string(::getpid()));
    CharacterAssets() {
        std::filesystem::create_directories(dir / "models");
        std::filesystem::create_directories(dir / "anim");
        test::writeSkinnedChain(dir / "models/chain.glb", kJoints);
        std::ofstream(dir / "anim/chain.json") << R"({
          "parameters": [{"name": "Walking", "type": "bool"}],
          "defaultState": "Idle",
          "states": [{"name": "Idle", "clip": "models/chain.glb#Idle"}, {"name": "Walk", "clip": "models/chain.glb#Walk"}],
          "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"param": "Walking"}], "duration": 0.2},
            {"from": "Walk", "to": "Idle", "conditions": [{"param": "Walking", "op": "false"}], "duration": 0.2}]
        })";
    }
    ~CharacterAssets() { std::filesystem::remove_all(dir); }
};

void runCharacters(benchmark::State& state, bool animated) {
    eng::Log::setEchoToStderr(false);
    CharacterAssets assets;
    eng::EngineConfig config;
    config.assetsDir = assets.dir.string();
    eng::Engine engine(config);
    std::vector<eng::SkinnedMeshRenderer*> models;
    std::vector<eng::Animator*> animators;
    for (int c = 0; c < kCharacters; ++c) {
        eng::GameObject* rig = engine.world().createObject("Customer");
        rig->transform()->setPosition({float(c), 0, 0});
        eng::GameObject* model = engine.world().createObject("Model", rig->transform());
        auto* r = model->addComponent<eng::SkinnedMeshRenderer>();
        r->setMesh(eng::Assets::load<eng::Mesh>("models/chain.glb"));
        models.push_back(r);
        if (!animated) continue;
        auto* a = rig->addComponent<eng::Animator>();
        a->controller = eng::Assets::load<eng::AnimatorController>("anim/chain.json");
        animators.push_back(a);
    }
    if (models[0]->jointMatrices().size() != std::size_t(kJoints)) {
        state.SkipWithError("the character has not got its joints");
        return;
    }
    std::uint64_t frame = 0;
    long fadingFrames = 0;
    auto step = [&] {
        if (frame % 30 == 0)
            for (std::size_t i = 0; i < animators.size(); ++i)
                animators[i]->setBool("Walking", (frame / 30 + i) % 2 == 0);
        engine.step(1.0f / 60.0f);
        ++frame;
        for (eng::SkinnedMeshRenderer* r : models)
            if (!r->updatePose(frame)) state.SkipWithError("a character could not be posed");
        if (!animators.empty() && animators[0]->isInTransition()) ++fadingFrames;
    };
    // Warm up: first-frame calls, and buffers that grow once.
    for (int i = 0; i < 120; ++i)
        step();

    const long long before = bench::allocations();
    long frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    const long long allocations = bench::allocations() - before;
    // What was measured, checked after the timing: a second more of frames turns the last joint
    // (or, standing still, leaves it be).
    eng::Transform* tip = models[0]->bone("J" + std::to_string(kJoints - 1));
    const eng::Quat start = tip->localRotation();
    float moved = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        moved = std::max(moved, eng::math::angleBetween(tip->localRotation(), start));
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["joints_posed"] = kCharacters * kJoints;
    if (allocations > 0) state.SkipWithError("the steady-state frame allocated on the heap");
    if (animated && (moved < 2 || fadingFrames == 0))
        state.SkipWithError("the clips did not move the joints, or never cross-faded");
    if (!animated && moved > 0) state.SkipWithError("the still characters moved");
}

void BM_8CharactersOf40JointsStill(benchmark::State& state) {
    runCharacters(state, false);
}
void BM_8CharactersOf40JointsAnimated(benchmark::State& state) {
    runCharacters(state, true);
}

} // namespace

BENCHMARK(BM_8CharactersOf40JointsStill);
BENCHMARK(BM_8CharactersOf40JointsAnimated);
