/*
 * Feeds finger touches straight into the UI system and checks which axes and buttons the on-screen
 * controls send. SetUp puts a recording sink in place of the usual one, builds a stick, a look pad
 * and a jump button from a scene document, and runs a frame before a test asks where they are. The
 * tests pass positions in screen pixels along with a finger number, which keeps touches apart, and
 * can read the sink straight after each call.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene_file.h"
#include "engine/render/screen.h"
#include "engine/ui/control_sink.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::Vec2;
using namespace eng::ui;

// Records what the controls send, as the input layer's kit would hold it.
struct RecordingSink : ControlSink {
    // An axis is in the map only while a control holds it, so released differs from held at 0.
    // Reading with [] adds a missing name with the value 0, so checks for a release must use
    // count() or empty().
    std::map<std::string, float> axes;
    std::set<std::string> held;
    void setAxis(std::string_view a, float v) override { axes[std::string(a)] = v; }
    void releaseAxis(std::string_view a) override { axes.erase(std::string(a)); }
    void pressButton(std::string_view b) override { held.insert(std::string(b)); }
    void releaseButton(std::string_view b) override { held.erase(std::string(b)); }
};

class TouchControlsTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return SN_ASSETS_DIR; }

    void SetUp() override {
        test::EngineTest::SetUp();
        // The sink is a member of the fixture, so the override has to be taken back before the
        // fixture goes.
        ControlSink::setOverride(&sink);
        // The same size as the canvas's reference resolution, so one canvas unit is one pixel and
        // the tests' offsets compare directly with the stick's radius of 100.
        eng::Screen::setSize(1280, 720);
        // The usual layout at the reference size: stick bottom left, look pad on the right half,
        // jump button bottom right (above the pad, so it takes its own touches).
        auto rect = [](Vec2 anchor, Vec2 pos, Vec2 size) {
            // Both anchors sit on one point, so sizeDelta is the full size. The look pad instead
            // spans anchors (0.5, 0) to (1, 1) with a sizeDelta of 0, which stretches it over the
            // right half.
            return nlohmann::json{{"type", "RectTransform"},
                                  {"fields",
                                   {{"anchorMin", {anchor.x, anchor.y}},
                                    {"anchorMax", {anchor.x, anchor.y}},
                                    {"anchoredPosition", {pos.x, pos.y}},
                                    {"sizeDelta", {size.x, size.y}}}}};
        };
        nlohmann::json doc = {
            {"format", 1},
            {"objects",
             {{{"id", "hud"},
               {"components", {{{"type", "Canvas"}, {"fields", {{"referenceResolution", {1280, 720}}}}}}},
               {"children",
                {{{"id", "look"},
                  {"components",
                   {{{"type", "RectTransform"},
                     {"fields", {{"anchorMin", {0.5, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
                    {{"type", "Image"}, {"fields", {{"color", {1, 1, 1, 0}}}}},
                    {{"type", "LookPad"}}}}},
                 {{"id", "stick"},
                  {"components",
                   {rect({0, 0}, {200, 200}, {240, 240}),
                    {{"type", "Image"}},
                    {{"type", "OnScreenStick"}, {"fields", {{"radius", 100}, {"knob", "#knob"}}}}}},
                  {"children", {{{"id", "knob"}, {"components", {rect({0.5, 0.5}, {0, 0}, {80, 80})}}}}}},
                 {{"id", "jump"},
                  {"components",
                   {rect({1, 0}, {-120, 120}, {120, 120}),
                    {{"type", "Image"}},
                    {{"type", "TouchButton"}}}}}}}}}}};
        engine->world().adopt(eng::SceneFile::parse(doc, "touch.json"));
        frame();
    }
    void TearDown() override {
        ControlSink::setOverride(nullptr);
        test::EngineTest::TearDown();
    }

    UiSystem& ui() { return *eng::system<UiSystem>(); }
    // The name must be one of the ids in SetUp's document, because the result of find() is used
    // directly.
    RectTransform* rect(const char* name) {
        return engine->world().find(name)->getComponent<RectTransform>();
    }

    RecordingSink sink;
};

TEST_F(TouchControlsTest, StickSetsTheMoveAxesByOffsetAndReleasesThem) {
    Vec2 centre = rect("stick")->screenRect().center();
    // 50 pixels out of a radius of 100 is half deflection, and the knob follows by the same 50.
    ui().pointerDown(centre + Vec2(50, 0), 1);
    EXPECT_FLOAT_EQ(sink.axes["Horizontal"], 0.5f);
    EXPECT_FLOAT_EQ(sink.axes["Vertical"], 0.0f);
    EXPECT_FLOAT_EQ(rect("knob")->anchoredPosition.x, 50);

    // Past the rim the deflection stays at full length, in the finger's direction.
    ui().pointerMove(centre + Vec2(0, 300), 1);
    EXPECT_NEAR(sink.axes["Horizontal"], 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(sink.axes["Vertical"], 1.0f);
    // The offset is about 424 long, far past the rim. Cut to length 1 in the same direction, each
    // axis becomes -300 / 424 = -0.7071, not -1.
    ui().pointerMove(centre + Vec2(-300, -300), 1);
    EXPECT_NEAR(sink.axes["Horizontal"], -0.7071f, 1e-3);
    EXPECT_NEAR(sink.axes["Vertical"], -0.7071f, 1e-3);

    ui().pointerUp(centre + Vec2(-300, -300), 1);
    EXPECT_EQ(sink.axes.count("Horizontal"), 0u);
    EXPECT_EQ(sink.axes.count("Vertical"), 0u);
    EXPECT_FLOAT_EQ(rect("knob")->anchoredPosition.x, 0);
}

TEST_F(TouchControlsTest, LookPadReadsEachFramesMovementAndZeroWhenStill) {
    Vec2 at = rect("look")->screenRect().center();
    ui().pointerDown(at, 7);
    ui().pointerMove(at + Vec2(10, 0), 7);
    ui().pointerMove(at + Vec2(30, -5), 7); // two moves in one frame add up
    // The moves go 10 and then 20 further to the right, 30 in all; at 0.1 per pixel that is 3.0,
    // and the 5 down give -0.5.
    EXPECT_FLOAT_EQ(sink.axes["Mouse X"], 3.0f);
    EXPECT_FLOAT_EQ(sink.axes["Mouse Y"], -0.5f);
    frame(); // the frame's readers are done: a still finger reads 0
    EXPECT_FLOAT_EQ(sink.axes["Mouse X"], 0.0f);
    EXPECT_FLOAT_EQ(sink.axes["Mouse Y"], 0.0f);
    ui().pointerUp(at + Vec2(30, -5), 7);
    EXPECT_EQ(sink.axes.count("Mouse X"), 0u);
}

TEST_F(TouchControlsTest, TwoFingersDriveStickAndLookTogetherAndJumpHoldsItsButton) {
    Vec2 stick = rect("stick")->screenRect().center();
    // Well above the jump button in the corner, so this touch starts on the pad itself.
    Vec2 look = rect("look")->screenRect().center() + Vec2(0, 150);
    Vec2 jump = rect("jump")->screenRect().center();
    // Exactly one radius up, which is full deflection.
    ui().pointerDown(stick + Vec2(0, 100), 1);
    ui().pointerDown(look, 2);
    ui().pointerMove(look + Vec2(-20, 0), 2);
    EXPECT_FLOAT_EQ(sink.axes["Vertical"], 1.0f);
    EXPECT_FLOAT_EQ(sink.axes["Mouse X"], -2.0f);

    // The jump button lies over the look pad: its touch holds "Jump" and turns nothing.
    ui().pointerDown(jump, 3);
    EXPECT_TRUE(sink.held.count("Jump"));
    ui().pointerMove(jump + Vec2(10, 0), 3);
    // No frame has run since the look finger moved, so its -2.0 still stands. Had the 10 pixels
    // dragged on the button counted as looking, this would be -1.0.
    EXPECT_FLOAT_EQ(sink.axes["Mouse X"], -2.0f);
    ui().pointerUp(jump, 3);
    EXPECT_FALSE(sink.held.count("Jump"));
    EXPECT_FLOAT_EQ(sink.axes["Vertical"], 1.0f); // the stick finger still holds

    // Hiding the controls lets go of everything they hold.
    ui().pointerDown(jump, 3);
    // All three fingers are still down and no pointerUp follows, so the controls must release
    // their axes and the button on being hidden.
    engine->world().find("hud")->setActive(false);
    EXPECT_TRUE(sink.axes.empty());
    EXPECT_TRUE(sink.held.empty());
}

} // namespace
