// Particle systems drawn by the renderer as billboard sources, in a real GL context.

#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/support/gl_fixture.h"

namespace {

// Fixture for particle systems drawn over a plain black background, so the colour of a pixel tells
// what the particles alone put there. Tests fill a system by hand, draw a frame and read pixels
// back, mostly at (160, 90), the middle of the screen.
class ParticleDrawingTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        // A skip in the base set-up returns only from that function, so without this check the
        // lines below would go on to use the engine after the test was called off.
        if (IsSkipped()) return;
        auto* cam = engine->world().createObject("Camera");
        cam->transform()->setPosition({0, 0, -5});
        auto* camera = cam->addComponent<eng::Camera>();
        camera->clearFlags = eng::Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }

    // A system in front of the camera that emits only when told.
    eng::ParticleSystem* make(const char* name, eng::Color color, bool active = true) {
        auto* o = engine->world().createObject(name);
        o->setActive(active);
        auto* ps = o->addComponent<eng::ParticleSystem>();
        ps->playOnAwake = false;
        // A point shape with no speed keeps the particles at the emitter, and an object from here
        // is never moved, so they all lie over the middle of the screen.
        ps->shape = eng::ParticleShape::Point;
        ps->startSpeed = {0, 0};
        ps->startSize = {1.5f, 1.5f};
        ps->startColor = color;
        return ps;
    }

    // The green of the last frame along a line through the middle of the screen, both ways.
    int greenAlong(int dx, int dy) const {
        // Adds up 64 pixels: offsets 8 to 39 on both sides of the middle. The nearest pixels are
        // left out because a streak covers them whichever way it is turned. With (0, 1) the line
        // runs from y 51 to y 129 at x 160.
        int sum = 0;
        for (int k = 8; k < 40; ++k)
            sum += at(160 + dx * k, 90 + dy * k).g + at(160 - dx * k, 90 - dy * k).g;
        return sum;
    }
};

TEST_F(ParticleDrawingTest, ParticleSystemsAreDrawnAsBillboards) {
    eng::ParticleSystem* sparks = make("Sparks", {0, 1, 0, 1});
    sparks->additive = true;
    sparks->emit(10);
    frame();
    EXPECT_GT(at(160, 90).g, 150);
    EXPECT_LT(at(160, 90).r, 30);
    // Clearing leaves the system itself in place, so the dark pixel after the next frame shows
    // that no old billboards are drawn again.
    sparks->clear();
    frame();
    EXPECT_LT(at(160, 90).g, 10);
}

TEST_F(ParticleDrawingTest, EachParticleIsTurnedByItsRotation) {
    // The rain's image is a thin upright streak: turned a quarter, it lies across.
    for (float turn : {0.0f, 90.0f}) {
        eng::ParticleSystem* rain = make("Rain", {0, 1, 0, 1});
        rain->texture = "textures/rain_streak.png";
        rain->additive = true;
        rain->startSize = {3, 3};
        // Both ends of the range are equal, which leaves nothing to chance: the one particle gets
        // exactly this angle.
        rain->startRotation = {turn, turn};
        rain->emit(1);
        frame();
        const int upright = greenAlong(0, 1), across = greenAlong(1, 0);
        // The bright line has to win by a factor and by a fixed margin: if the other sums to 100,
        // it must pass 900. The 500 keeps two nearly black lines from passing.
        if (turn == 0)
            EXPECT_GT(upright, 4 * across + 500) << "a streak standing up";
        else
            EXPECT_GT(across, 4 * upright + 500) << "a streak turned " << turn << " degrees";
        // Without this the upright streak of the first turn could still be on the screen when the
        // second one is measured.
        engine->world().destroy(rain->gameObject());
    }
}

TEST_F(ParticleDrawingTest, SystemsAreDrawnInTheOrderTheyWokeTheLastOverTheOthers) {
    eng::ParticleSystem* red = make("Red", {1, 0, 0, 1});
    eng::ParticleSystem* green = make("Green", {0, 1, 0, 1});
    // Both systems sit at the same point and depth, so only the order of drawing decides which
    // colour ends on top.
    red->emit(5);
    green->emit(5);
    frame();
    EXPECT_GT(at(160, 90).g, 200);
    EXPECT_LT(at(160, 90).r, 60);

    red->gameObject()->setActive(false); // hiding clears its particles
    red->gameObject()->setActive(true);
    red->emit(5);
    frame();
    EXPECT_GT(at(160, 90).r, 200) << "woken last, drawn over the green";
    EXPECT_LT(at(160, 90).g, 60);
}

TEST_F(ParticleDrawingTest, ASystemAsleepInItsSceneHasItsWayOfDrawingPreparedInTheSecondFrame) {
    // What the frame it wakes would otherwise pay: rain switched on a minute into the play.
    nlohmann::json doc = R"({ "format": 1, "objects": [
        { "id": "rain", "active": false, "components": [ { "type": "ParticleSystem", "fields": {
            "playOnAwake": false, "shape": "Point", "startSpeed": [0, 0], "startSize": [3, 3],
            "startColor": [0, 1, 0, 1], "additive": true, "texture": "textures/rain_streak.png" } } ] } ] })"_json;
    engine->world().adopt(eng::SceneFile::parse(doc, "rain.json"));
    // The scene was adopted after the camera was made, so its single object is the last root.
    auto* rain = engine->world().roots().back()->getComponent<eng::ParticleSystem>();
    ASSERT_TRUE(rain);
    rain->emit(5); // kept while it sleeps, not drawn
    std::vector<int> draws;
    // The first frame gives the base count, the second should have one call more, and the third
    // should be back at the base. With a base of 1 that reads 1, 2, 1.
    for (int i = 0; i < 3; ++i) {
        frame();
        draws.push_back(render->renderer()->drawCalls());
    }
    EXPECT_EQ(draws[1], draws[0] + 1) << "one empty billboard in its look, once";
    EXPECT_EQ(draws[2], draws[0]);
    // The extra draw call of the second frame must leave no mark, so both lines are expected to be
    // exactly black.
    EXPECT_EQ(greenAlong(0, 1) + greenAlong(1, 0), 0);

    rain->gameObject()->setActive(true);
    rain->emit(5);
    frame();
    EXPECT_EQ(render->renderer()->drawCalls(), draws[0] + 1) << "drawn, and not prepared again";
    EXPECT_GT(greenAlong(0, 1), 1000);
}

TEST_F(ParticleDrawingTest, AnImageThatCannotBeReadIsReportedOnceAndItsParticlesAreDots) {
    // Two systems share the missing image and are drawn for three frames, which gives six chances
    // to report it. One line in the log shows that the report is made per image, not per system or
    // frame.
    for (const char* name : {"Smoke", "Steam"}) {
        eng::ParticleSystem* ps = make(name, {0, 1, 0, 1});
        ps->texture = "textures/no_such_image.png";
        ps->additive = true;
        ps->emit(5);
    }
    for (int i = 0; i < 3; ++i)
        frame();
    const auto lines = eng::Log::capture();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const eng::LogLine& l) {
                                return l.level == eng::LogLevel::Error &&
                                       l.text.find("no_such_image.png") != std::string::npos &&
                                       l.text.find("drawn as dots") != std::string::npos;
                            }),
              1);
    EXPECT_GT(at(160, 90).g, 150) << "a soft round dot in place of the image";
}

} // namespace
