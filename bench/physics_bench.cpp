// Ray queries against a shop-sized scene, still and with something moving between rays, physics
// steps among many triggers, and one frame of five customers walking.

#include <algorithm>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"

namespace {

using eng::Vec3;

eng::EngineConfig benchConfig() {
    eng::Log::setEchoToStderr(false);
    eng::EngineConfig config;
    config.assetsDir = SN_ASSETS_DIR;
    return config;
}

// Counts the trigger callbacks a walker hears.
class TriggerCounter : public eng::Component {
public:
    SN_COMPONENT(TriggerCounter)
    long long* events = nullptr;
    void onTriggerEnter(eng::Collider&) override { ++*events; }
    void onTriggerStay(eng::Collider&) override { ++*events; }
    void onTriggerExit(eng::Collider&) override { ++*events; }
};
SN_REGISTER_COMPONENT(TriggerCounter, eng::Component) {}

eng::BoxCollider* solid(eng::Engine& engine, Vec3 at, Vec3 size, int layer = 0) {
    auto* o = engine.world().createObject("solid");
    o->transform()->setPosition(at);
    o->setLayer(layer);
    auto* b = o->addComponent<eng::BoxCollider>();
    b->setSize(size);
    return b;
}

// A shop: floor, walls, and shelves of small items and counters, `colliders` in all (400 by
// default) on a floor that grows with their number so that they stand as densely; every tenth
// item is a trigger.
void buildShop(eng::Engine& engine, int colliders = 400) {
    const float size = 20.0f * std::sqrt(float(colliders) / 400.0f), half = size / 2;
    solid(engine, {0, -0.5f, 0}, {size, 1, size});
    for (int side = 0; side < 4; ++side) {
        float s = side < 2 ? -half : half;
        solid(engine, side % 2 ? Vec3(s, 1.5f, 0) : Vec3(0, 1.5f, s),
              side % 2 ? Vec3(0.2f, 3, size) : Vec3(size, 3, 0.2f));
    }
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < colliders - 5; ++i) {
        Vec3 at((next() - 0.5f) * (size - 2), 0.5f + next() * 2, (next() - 0.5f) * (size - 2));
        auto* b = solid(engine, at, Vec3(0.2f + next() * 0.4f), i % 3 == 0 ? 8 : 0);
        if (i % 10 == 0) b->setTrigger(true);
    }
}

// Rays as the player's interaction ray and the gun cast them. In a moving scene one collider (a
// customer, a door) moves between rays, as every frame of a shift has something moving: the
// query then brings that collider up to date first, and only that one.
enum class Scene { Still, Moving };

void castRays(benchmark::State& state, Scene scene, bool all) {
    eng::Engine engine(benchConfig());
    buildShop(engine);
    eng::BoxCollider* mover = solid(engine, {2, 1, 2}, {0.5f, 0.5f, 0.5f});
    engine.step(1.0f / 60);
    if (eng::system<eng::PhysicsSystem>()->colliders().size() != 401) {
        state.SkipWithError("the shop scene did not load its 401 colliders");
        return;
    }
    eng::LayerMask mask{0xffffffffu};
    eng::RaycastHit hit;
    std::vector<eng::RaycastHit> hits;
    hits.reserve(64);
    int i = 0;
    long hitCount = 0;
    for (auto _ : state) {
        if (scene == Scene::Moving) mover->transform()->setPosition({2, 1, i % 2 ? 2.0f : 2.5f});
        float a = static_cast<float>(i++ % 64) * 0.098f;
        if (all) {
            hits.clear();
            hitCount += eng::Physics::raycastAll({0, 1.2f, 0}, Vec3(std::sin(a), 0, std::cos(a)), hits, 100,
                                                 eng::LayerMask{}, eng::QueryTriggers::Collide);
        } else {
            hitCount +=
                eng::Physics::raycast({0, 1.6f, 0}, Vec3(std::sin(a), -0.8f, std::cos(a)), hit, 3, mask);
        }
    }
    if (hitCount == 0) state.SkipWithError("no ray hit anything: the scene is not there");
    // The moved collider is found where it went last.
    mover->transform()->setPosition({0, 1.2f, -3});
    hits.clear();
    eng::Physics::raycastAll({0, 1.2f, 0}, {0, 0, -1}, hits, 5, mask, eng::QueryTriggers::Collide);
    if (std::none_of(hits.begin(), hits.end(),
                     [mover](const eng::RaycastHit& h) { return h.collider == mover; }))
        state.SkipWithError("the moved collider was not found where it went");
}

void BM_InteractionRay(benchmark::State& state) {
    castRays(state, Scene::Still, false);
}
void BM_InteractionRayMovingScene(benchmark::State& state) {
    castRays(state, Scene::Moving, false);
}
void BM_ShotRayAll(benchmark::State& state) {
    castRays(state, Scene::Still, true);
}
void BM_ShotRayAllMovingScene(benchmark::State& state) {
    castRays(state, Scene::Moving, true);
}
BENCHMARK(BM_InteractionRay);
BENCHMARK(BM_InteractionRayMovingScene);
BENCHMARK(BM_ShotRayAll);
BENCHMARK(BM_ShotRayAllMovingScene);

void BM_FrameOfFiveWalkingAgents(benchmark::State& state) {
    eng::Engine engine(benchConfig());
    solid(engine, {0, -0.5f, 0}, {20, 1, 20});
    solid(engine, {0, 0.5f, 2}, {8, 1, 1});   // the counter
    solid(engine, {-5, 0.5f, -3}, {1, 1, 4}); // a bench
    solid(engine, {5, 0.5f, -3}, {1, 1, 4});
    eng::system<eng::NavSystem>()->bake();
    std::vector<eng::NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        auto* o = engine.world().createObject("customer");
        o->transform()->setPosition({-8.0f + 4 * i, 0, -8});
        o->addComponent<eng::CapsuleCollider>()->center = Vec3(0, 1, 0);
        auto* a = o->addComponent<eng::NavMeshAgent>();
        a->radius = 0.4f;
        agents.push_back(a);
    }
    // Back and forth between the street and the counter, so that they are always walking.
    const Vec3 ends[2] = {{0, 0, 6}, {0, 0, -8}};
    std::vector<int> leg(agents.size(), 0);
    for (std::size_t i = 0; i < agents.size(); ++i)
        agents[i]->setDestination(ends[0] + Vec3(i * 1.0f - 2, 0, 0));
    // The turn-around check stays in the timing: it is what the customers' own frame does.
    for (auto _ : state) {
        engine.step(1.0f / 60);
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 0.5f) {
                leg[i] ^= 1;
                agents[i]->setDestination(ends[leg[i]] + Vec3(i * 1.0f - 2, 0, 0));
            }
    }
}
BENCHMARK(BM_FrameOfFiveWalkingAgents);

// A physics step of a shop of N colliders, a tenth of them triggers, with walkers (character
// controllers, as the player is: one, or eight) moving through it in circles so that trigger contacts begin
// and end. Counter: the trigger events of a step, so that the case is seen to do its work.
void BM_StepWithTriggers(benchmark::State& state) {
    eng::Engine engine(benchConfig());
    const int colliders = int(state.range(0));
    buildShop(engine, colliders);
    const float radius = 3.0f * std::sqrt(float(colliders) / 400.0f);
    std::vector<eng::Transform*> movers;
    long long events = 0;
    for (int i = 0; i < int(state.range(1)); ++i) {
        auto* o = engine.world().createObject("walker");
        o->addComponent<eng::CharacterController>()->center = Vec3(0, 1, 0);
        o->addComponent<TriggerCounter>()->events = &events;
        movers.push_back(o->transform());
    }
    float t = 0;
    auto move = [&] {
        t += 1.0f / 60;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            float a = t * 0.8f + float(i) * 0.785f, r = radius * (0.5f + 0.1f * float(i));
            movers[i]->setPosition({std::cos(a) * r, 0, std::sin(a) * r});
        }
    };
    // Two seconds of walking first: the walkers must meet triggers, or the case measures nothing.
    for (int i = 0; i < 120; ++i) {
        move();
        engine.step(1.0f / 60);
    }
    if (events == 0) {
        state.SkipWithError("no trigger was entered: the case measures nothing");
        return;
    }
    events = 0;
    for (auto _ : state) {
        move();
        engine.step(1.0f / 60);
    }
    state.counters["trigger_events"] = double(events) / double(state.iterations());
}
BENCHMARK(BM_StepWithTriggers)
    ->ArgNames({"colliders", "walkers"})
    ->Args({400, 1})
    ->Args({1600, 1})
    ->Args({1600, 8});

// The same frame with nobody in it, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    eng::Engine engine(benchConfig());
    solid(engine, {0, -0.5f, 0}, {20, 1, 20});
    for (auto _ : state)
        engine.step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

} // namespace
