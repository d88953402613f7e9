/*
 * Checks two pieces of arithmetic the renderer relies on, without drawing anything: which lights
 * are counted for a box, and how the view's scale answers frame times. The light tests place lamps
 * in a fresh engine's world, gather them and compare the count for a box with an expected number
 * or with the upper bound from mostReaching(). Lamps pile up in the world within a test, so one
 * that must not count later has to be deactivated. The scale tests need no engine: they feed
 * made-up frame times to a RenderScale and read back the scale it settles on.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/render_scale.h"
#include "engine/render/scene_lights.h"

namespace {

using eng::Bounds;
using eng::Light;
using eng::Vec3;

class SceneLightsTest : public ::testing::Test {
protected:
    SceneLightsTest() {
        eng::Log::setEchoToStderr(false);
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{});
    }
    Light* light(Light::Type type, Vec3 at, Vec3 euler, float range, float spotAngle = 60) {
        auto* o = engine->world().createObject("light");
        o->transform()->setPosition(at);
        o->transform()->setEulerAngles(euler);
        auto* l = o->addComponent<Light>();
        l->type = type;
        l->range = range;
        l->spotAngle = spotAngle;
        return l;
    }
    // Gathers anew on each call, so lamps added or deactivated since the last call are taken into
    // account. The count covers the whole world, not just the lamp made last.
    int reaching(Bounds box) {
        eng::SceneLights lights;
        lights.gather();
        eng::LightBlock out;
        lights.reaching(box, out);
        return out.count;
    }
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(SceneLightsTest, OnlyLightsWhoseRangeAndConeMeetABoxLightIt) {
    // A long, thin floor whose middle is far from the lamp at its end: the box decides, not its
    // centre. And a crate.
    const Bounds floor{{-20, -0.1f, -1}, {20, 0, 1}}, crate{{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}};
    struct Case {
        const char* what;
        Bounds box;
        Light::Type type;
        // With zero angles a spot looks along +z; a pitch of 90 turns it down and a yaw of 180
        // along -z.
        Vec3 at, euler;
        float range;
        int expected;
    } cases[] = {
        {"directional, anywhere", floor, Light::Type::Directional, {0, 100, 0}, {90, 0, 0}, 1, 1},
        {"point over the end of the floor", floor, Light::Type::Point, {19, 2, 0}, {0, 0, 0}, 3, 1},
        {"point beyond its range", floor, Light::Type::Point, {25, 2, 0}, {0, 0, 0}, 3, 0},
        {"spot over the end, pointing down", floor, Light::Type::Spot, {19, 2, 0}, {90, 0, 0}, 5, 1},
        {"spot over the end, pointing up", floor, Light::Type::Spot, {19, 2, 0}, {-90, 0, 0}, 5, 0},
        {"spot beside the crate, pointing at it", crate, Light::Type::Spot, {0, 0.5f, 4}, {0, 180, 0}, 10, 1},
        {"spot beside the crate, its cone away", crate, Light::Type::Spot, {0, 0.5f, 4}, {0, 0, 0}, 10, 0},
        {"spot beside the crate, the crate outside its cone",
         crate,
         Light::Type::Spot,
         {4, 0.5f, 4},
         {0, -90, 0},
         10,
         0},
    };
    // The last case is well within range: the crate is under 6 units away and the range is 10. The
    // beam runs along -x at z = 4, and even the crate's nearest corner to it lies about 38 degrees
    // off, so the cone alone must rule it out.
    for (const Case& c : cases) {
        Light* l = light(c.type, c.at, c.euler, c.range);
        EXPECT_EQ(reaching(c.box), c.expected) << c.what;
        // Without this the directional light of the first case would add one to every later count.
        l->gameObject()->setActive(false);
    }
}

TEST_F(SceneLightsTest, AWideSpotIsLimitedByItsRangeAlone) {
    // The spot points down from y = 2, so the first box, starting at y = 3, is behind it and still
    // counts. The second is about 14 units away, past the range of 5.
    light(Light::Type::Spot, {0, 2, 0}, {90, 0, 0}, 5, 200);
    EXPECT_EQ(reaching({{-1, 3, -1}, {1, 4, 1}}), 1) << "above it, inside its range";
    EXPECT_EQ(reaching({{10, 0, 10}, {11, 1, 11}}), 0);
}

TEST_F(SceneLightsTest, NoBoxMeetsMoreLightsThanTheMostThatCanReachOneOfItsSize) {
    // A street: a moon, lamps shining down whose ranges do not overlap (a box long enough still
    // meets two), and a small light by the first lamp.
    std::vector<Light*> all{light(Light::Type::Directional, {0, 50, 0}, {90, 0, 0}, 1),
                            light(Light::Type::Point, {3, 1, 0}, {0, 0, 0}, 2)};
    for (float x : {0.0f, 13.0f, 26.0f})
        all.push_back(light(Light::Type::Spot, {x, 4, 0}, {90, 0, 0}, 6, 120));
    for (float diagonal : {0.5f, 2.0f, 6.0f}) {
        const int most = eng::SceneLights::mostReaching(all, diagonal);
        // A cube's diagonal is its side times the square root of 3, so this is half the side: a
        // diagonal of 6 gives a half side of about 1.73.
        const float half = diagonal / (2 * std::sqrt(3.0f));
        int seen = 0;
        for (float x = -8; x <= 38; x += 0.25f)
            for (float y : {0.0f, 1.0f, 2.0f, 4.0f})
                for (float z : {-3.0f, 0.0f}) {
                    const int n = reaching({{x - half, y - half, z - half}, {x + half, y + half, z + half}});
                    // The bound may be higher than what the sweep meets, but never lower.
                    EXPECT_LE(n, most)
                        << "a box " << diagonal << " across at " << x << ", " << y << ", " << z;
                    seen = std::max(seen, n);
                }
        EXPECT_GE(seen, 3) << "the sweep passes where the moon, a lamp and the small light meet";
    }
    // A lone lamp and the moon: both, and no more.
    EXPECT_EQ(eng::SceneLights::mostReaching({all[0], all[4]}, 2), 2);

    // Made after the sweep, since reaching() would count these too. All twelve stand within 1.1
    // units with a range of 3, so the answer has to stop at the cap.
    std::vector<Light*> crowd;
    for (int i = 0; i < 12; ++i)
        crowd.push_back(light(Light::Type::Point, {0.1f * float(i), 1, 0}, {0, 0, 0}, 3));
    EXPECT_EQ(eng::SceneLights::mostReaching(crowd, 1), Light::kMaxLights);
}

TEST(RenderScaleTest, ReachableScalesAreEveryScaleTheAdaptiveViewTakes) {
    // Runs of slow and quick frames in a fixed, uneven order: every scale the view steps to is
    // among those listed, which are the steps from full scale down and from the floor up.
    eng::RenderScale scale;
    const std::vector<float> listed = scale.reachable(720);
    std::vector<float> visited;
    std::uint32_t seed = 7;
    for (int run = 0; run < 400; ++run) {
        seed = seed * 1664525u + 1013904223u;
        // Taken from a high bit because the lowest bit of such a generator merely alternates,
        // which would give a regular slow, quick, slow pattern.
        const bool slow = (seed >> 16) % 2 == 0;
        for (int i = 0; i < 20; ++i)
            scale.frameTook(slow ? 0.05f : 0.005f, 720);
        // Compared exactly, here and below, so reachable() must produce the very same floats as
        // the stepping does.
        if (std::find(visited.begin(), visited.end(), scale.scale()) == visited.end())
            visited.push_back(scale.scale());
    }
    for (float s : visited)
        EXPECT_NE(std::find(listed.begin(), listed.end(), s), listed.end()) << s << " is not listed";
    // The visited scales are distinct and all listed, so equal sizes mean that nothing is listed
    // twice or left unvisited.
    EXPECT_EQ(visited.size(), listed.size()) << "1, .9, .8 and the floor .75, then .85 and .95 on the way up";
    EXPECT_EQ(listed.size(), 6u);

    EXPECT_EQ(scale.reachable(480), std::vector<float>{1}) << "no room below full scale";
    scale.setFixed(0.6f);
    EXPECT_EQ(scale.reachable(720), std::vector<float>{0.6f});

    EXPECT_EQ(eng::RenderScale::pixels(1280, 0.8f), 1024);
    EXPECT_EQ(eng::RenderScale::pixels(720, 0.75f), 540);
    // 0.3 of a pixel still gives one, so an image never gets a zero side.
    EXPECT_EQ(eng::RenderScale::pixels(3, 0.1f), 1);
}

TEST(RenderScaleTest, StepsDownWhenSlowNeverBelowTheFloorAndBackUpWhenQuick) {
    eng::RenderScale scale;
    EXPECT_FLOAT_EQ(scale.scale(), 1);
    // These four values fit 540 rows divided by the height, held between 0.5 and 1: 540 / 720 is
    // 0.75, while 540 / 2160 would be 0.25 and stays at 0.5.
    EXPECT_FLOAT_EQ(eng::RenderScale::floorFor(720), 0.75f);
    EXPECT_FLOAT_EQ(eng::RenderScale::floorFor(1080), 0.5f);
    EXPECT_FLOAT_EQ(eng::RenderScale::floorFor(480), 1);
    EXPECT_FLOAT_EQ(eng::RenderScale::floorFor(2160), 0.5f);

    // A few slow frames among quick ones change nothing.
    for (int i = 0; i < 100; ++i)
        scale.frameTook(i % 5 == 0 ? 0.05f : 0.016f, 720);
    // One frame in five took 50 ms, which lifts the average to about 23 ms, and the scale still
    // holds.
    EXPECT_FLOAT_EQ(scale.scale(), 1);

    for (int i = 0; i < 1000; ++i)
        scale.frameTook(0.05f, 720);
    EXPECT_FLOAT_EQ(scale.scale(), 0.75f);
    for (int i = 0; i < 1000; ++i)
        scale.frameTook(0.005f, 720);
    EXPECT_FLOAT_EQ(scale.scale(), 1);

    // A fixed scale may lie below the floor of 0.75, and quick frames no longer raise it.
    scale.setFixed(0.6f);
    for (int i = 0; i < 100; ++i)
        scale.frameTook(0.005f, 720);
    EXPECT_FLOAT_EQ(scale.scale(), 0.6f);
}

} // namespace
