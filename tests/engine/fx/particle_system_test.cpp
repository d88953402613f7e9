/*
 * Steps particle systems through time and compares their counts, motion and look with values
 * worked out by hand. Most tests build a system on an inactive object, set its fields, wake it,
 * run some seconds and then read the particle count or the billboards. The scene tests load the
 * same component from a file and check its fields, its start by method name and what it holds
 * ready while asleep. The last test checks that billboard sources may register only on the main
 * thread.
 */
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace eng;

class ParticleTest : public test::EngineTest {
protected:
    // Returns a system on an object that is still inactive, so a test has to activate it after
    // setting its fields. Particles live 1 s, do not move and are not emitted by themselves; each
    // test turns on only what it measures.
    ParticleSystem* make(const char* name, bool playOnAwake, Transform* parent = nullptr) {
        GameObject* o = engine->world().createObject(name, parent);
        o->setActive(false); // fields first, as a scene file would set them
        auto* p = o->addComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->startLifetime = {1, 1};
        p->startSpeed = {0, 0};
        p->emissionRate = 0;
        return p;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndBurstsAndParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* rain = make("Rain", true);
    rain->emissionRate = 60;
    rain->bursts = {{0.5f, 25}};
    // Longer than the 1.55 s this test runs, so the end of the cycle plays no part in the counts.
    rain->duration = 10;
    rain->gameObject()->setActive(true);
    EXPECT_TRUE(rain->isPlaying());
    // Stops short of the burst: 0.45 s at 60 a second gives 27. The next 0.1 s brings the rate to
    // 33 and adds the 25 of the burst.
    run(0.45f);
    EXPECT_NEAR(double(rain->particleCount()), 27, 2);
    run(0.1f);
    EXPECT_NEAR(double(rain->particleCount()), 33 + 25, 2) << "the burst at 0.5 s";
    run(1.0f); // lifetime 1 s: the burst has died, the rate keeps about 60 alive
    EXPECT_NEAR(double(rain->particleCount()), 60, 2);
}

TEST_F(ParticleTest, StartsInactiveAndPlaysAndStopsWithItsChildren) {
    ParticleSystem* smoke = make("Smoke", false);
    ParticleSystem* sparks = make("Sparks", false, smoke->transform());
    smoke->emissionRate = sparks->emissionRate = 30;
    smoke->gameObject()->setActive(true);
    sparks->gameObject()->setActive(true);
    // Both systems are awake and have a rate, yet nothing may come out, because neither plays on
    // awake and nobody has called play.
    run(0.5f);
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_EQ(smoke->particleCount() + sparks->particleCount(), 0u);

    smoke->play();
    EXPECT_TRUE(sparks->isEmitting());
    // Half a second at 30 a second gives about 15 particles in the child, though only the parent
    // was told to play.
    run(0.5f);
    EXPECT_GT(sparks->particleCount(), 10u);

    smoke->stop();
    EXPECT_FALSE(smoke->isEmitting());
    EXPECT_FALSE(sparks->isEmitting());
    std::size_t left = sparks->particleCount();
    // At the stop the particles are between 0 and 0.5 s old. After 0.75 s those older than 0.25 s
    // are gone, about half of them. The 0.35 s further on make 1.1 s, past the life of the
    // youngest.
    run(0.75f);
    EXPECT_LT(sparks->particleCount(), left) << "stopping lets the live ones finish";
    EXPECT_GT(sparks->particleCount(), 0u);
    EXPECT_TRUE(sparks->isPlaying());
    run(0.35f);
    EXPECT_EQ(sparks->particleCount(), 0u);
    EXPECT_FALSE(sparks->isPlaying());

    smoke->play(false);
    EXPECT_FALSE(sparks->isEmitting()) << "only the system itself";
    smoke->emit(5);
    // The second argument drops the live particles at once; with a plain stop the five just
    // emitted would live out their second.
    smoke->stop(true, true);
    EXPECT_EQ(smoke->particleCount(), 0u);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem* p = make("Muzzle", false);
        p->simulationSpace = space;
        p->shape = ParticleShape::Point;
        p->startLifetime = {10, 10};
        p->gameObject()->setActive(true);
        p->emit(1);
        // The move comes after the emission and before the frame. A world-space particle keeps the
        // place where it was born, x = 0, while a local one is carried along to x = 5.
        p->transform()->setPosition({5, 0, 0});
        frame();
        ASSERT_EQ(p->particleCount(), 1u);
        float x = p->billboards()[0].position.x;
        EXPECT_NEAR(x, space == SimulationSpace::World ? 0 : 5, 1e-4f);
    }
}

TEST_F(ParticleTest, GravitySpeedColourAndSizeOverLife) {
    ParticleSystem* coins = make("Coins", false);
    coins->shape = ParticleShape::Cone;
    // With no angle and no radius the cone shrinks to a single ray, so the path can be worked out
    // exactly.
    coins->coneAngle = 0;
    coins->radius = 0;
    coins->startSpeed = {2, 2};
    coins->gravity = 1;
    coins->startLifetime = {2, 2};
    coins->startColor = {1, 1, 0, 1};
    coins->endColor = {1, 1, 1, 0};
    coins->startSize = {0.2f, 0.2f};
    coins->endSize = 0.5f;
    coins->transform()->setEulerAngles({-90, 0, 0}); // shooting up
    coins->gameObject()->setActive(true);
    coins->emit(1);
    // One second is half of the 2 s life, so everything that changes over life is read at its
    // midpoint.
    run(1.0f);
    const Billboard& c = coins->billboards()[0];
    // 2 - 4.905 gives about -2.9: the coin has risen and fallen below its start. The wide
    // tolerance leaves room for the error of moving in steps.
    EXPECT_NEAR(c.position.y, 2 * 1 - 0.5f * 9.81f * 1, 0.15f);
    EXPECT_NEAR(c.color.a, 0.5f, 0.02f);
    // The end colour multiplies the start colour and does not replace it: blue starts at 0 and
    // stays 0, where a blend between the two would give 0.5. The end size is a factor too, 0.75 at
    // half life, which makes 0.15 of 0.2.
    EXPECT_NEAR(c.color.b, 0.0f, 1e-6f);
    EXPECT_NEAR(c.size, 0.2f * 0.75f, 0.01f);
}

TEST_F(ParticleTest, ThePoolCapsTheCountAndHidingClears) {
    ParticleSystem* snow = make("Snow", true);
    snow->maxParticles = 50;
    snow->emissionRate = 1000;
    snow->shape = ParticleShape::Box;
    snow->gameObject()->setActive(true);
    // At this rate about 500 particles would be born in the time, ten times what the pool holds.
    run(0.5f);
    EXPECT_EQ(snow->particleCount(), 50u);
    snow->gameObject()->setActive(false);
    EXPECT_EQ(snow->particleCount(), 0u);
    EXPECT_FALSE(snow->isPlaying());
    snow->gameObject()->setActive(true); // shown again: plays again from the start
    EXPECT_TRUE(snow->isPlaying());
}

} // namespace

namespace {

// Takes its assets from the folder beside these tests, so scene names such as "weather" are looked
// up there.
class ParticleSceneTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/fx/data"; }
};

TEST_F(ParticleSceneTest, SceneFilesSetEveryFieldAndPlayStartsTheChildren) {
    ASSERT_TRUE(engine->scenes().loadNow("weather")) << eng::Log::capture().back().text;
    auto* rain = engine->world().find("rain")->getComponent<eng::ParticleSystem>();
    auto* splash = engine->world().find("splash")->getComponent<eng::ParticleSystem>();
    EXPECT_EQ(rain->shape, eng::ParticleShape::Box);
    EXPECT_EQ(rain->simulationSpace, eng::SimulationSpace::World);
    ASSERT_EQ(rain->bursts.size(), 1u);
    EXPECT_EQ(rain->bursts[0].count, 20);
    EXPECT_EQ(rain->texture, "fx/drop.png");
    EXPECT_FALSE(rain->isPlaying());
    rain->callMethod("Play");
    EXPECT_TRUE(splash->isEmitting());
    frame();
    // Also makes sure that the loop below has particles to check; over an empty list it would pass
    // without testing anything.
    ASSERT_GE(rain->particleCount(), 20u);
    for (const eng::Billboard& p : rain->billboards()) {
        EXPECT_LT(p.position.y, 10.0f) << "falling from the emitter, which faces down";
        EXPECT_NEAR(p.color.r, 0xaa / 255.0f, 0.01f);
    }
}

TEST_F(ParticleSceneTest, ASystemAsleepInItsSceneHasItsPoolAndIsABillboardSourceFromItsLoad) {
    // What it would otherwise make in the frame it wakes (snow a minute into a shift); the renderer
    // prepares the way of drawing of each source it knows.
    ASSERT_TRUE(engine->scenes().loadNow("weather")) << eng::Log::capture().back().text;
    // Stays null if no root has the name, and the assertion after the loop stops the test before
    // it is used.
    eng::GameObject* snow = nullptr;
    for (eng::GameObject* root : engine->world().roots())
        if (root->name == "snow") snow = root;
    ASSERT_TRUE(snow && !snow->activeInHierarchy());
    auto* system = snow->getComponent<eng::ParticleSystem>();
    // The pool has its full size although the object has not been active yet.
    EXPECT_EQ(system->capacity(), 50u);
    const auto& sources = eng::BillboardSource::sources();
    EXPECT_NE(std::find(sources.begin(), sources.end(), system), sources.end());
    system->emit(3);
    EXPECT_TRUE(system->billboards().empty()) << "asleep, it shows nothing";
}

// The renderer walks the billboard sources while it draws: a source joins and leaves on the main
// thread, as the objects that own them come and go there.
class Motes : public eng::BillboardSource {
public:
    // Has nothing to draw, as the test is only about joining the list of sources.
    std::span<const eng::Billboard> billboards() const override { return {}; }
    void show() { registerSource(); }
};

using BillboardSourceDeathTest = test::EngineTest;

TEST_F(BillboardSourceDeathTest, ASourceJoinsOnlyOnTheMainThread) {
#ifdef NDEBUG
    // Without assertions the call on the wrong thread would not end the process, and the death
    // test would fail.
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    // This style starts the test afresh in a new process instead of going on in a bare fork, which
    // suits a statement that starts a thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Motes motes;
    EXPECT_DEATH(std::thread([&] { motes.show(); }).join(),
                 "BillboardSource::registerSource runs on the main thread only");
    // The failed attempt took place in the child process, so here the source joins for the first
    // time and must be listed exactly once.
    motes.show();
    const auto& sources = eng::BillboardSource::sources();
    EXPECT_EQ(std::count(sources.begin(), sources.end(), &motes), 1);
#endif
}

} // namespace
