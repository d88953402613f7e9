/*
 * Loads small JSON scenes of controls under one canvas and checks how they are laid out, clicked
 * and drawn. A test builds its elements with the helpers, passes them to load(), and then drives
 * UiSystem with pointer positions or clicks by name. Wired controls report to a probe object that
 * stands beside the canvas, and the tests read its counters. What an element draws is checked by
 * the triangles it adds to a UiBatch, so no pixels are read. Rects and pointer positions are in
 * screen units with y growing upwards from the bottom left corner.
 */
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_file.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

// What the scene's controls call.
class UiProbe : public eng::Component {
public:
    SN_COMPONENT(UiProbe)
    int total = 0;
    int pings = 0;
    // Starts outside the slider test's range of 0 to 10, so a call that never came cannot pass for
    // a real value.
    float volume = -1;
    // Sums its arguments, so the total also tells which button was clicked when two of them pass
    // different numbers.
    void Add(int n) { total += n; }
    void Ping() { ++pings; }
    void SetVolume(float v) { volume = v; }
};

// The strings given here are the names a scene's "method" entry is matched with. Wiring to a name
// that is not registered fails the load.
SN_REGISTER_COMPONENT(UiProbe, eng::Component) {
    r.method("Add", &UiProbe::Add);
    r.method("Ping", &UiProbe::Ping);
    r.method("SetVolume", &UiProbe::SetVolume);
}

namespace {

using eng::Vec2;
using namespace eng::ui;

class UiTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return SN_ASSETS_DIR; }

    // The screen gets the canvas's reference size, so one UI unit is one pixel until a test
    // resizes the screen.
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::Screen::setSize(1920, 1080);
    }

    // Objects under one canvas of reference 1920 x 1080, matching width and height equally.
    void load(nlohmann::json children) {
        // The probe is the first root and the canvas the second. The hidden slider's test reaches
        // the canvas as roots()[1], so this order matters.
        nlohmann::json doc = {
            {"format", 1},
            {"objects",
             {{{"id", "probe"}, {"components", {{{"type", "UiProbe"}}}}},
              {{"id", "canvas"},
               {"components", {{{"type", "Canvas"}, {"fields", {{"referenceResolution", {1920, 1080}}}}}}},
               {"children", children}}}}};
        // The second argument is the name load errors quote. A bad scene throws out of load(),
        // which the wiring test relies on.
        engine->world().adopt(eng::SceneFile::parse(doc, "ui_test.json"));
        frame();
    }

    // Null if the object is missing and also if it lacks the component. Most callers use the
    // result unchecked, so the name must be one the test has loaded.
    template <class T> T* find(const char* name) {
        auto* o = engine->world().find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    UiProbe* probe() { return find<UiProbe>("probe"); }
    UiSystem& ui() { return *eng::system<UiSystem>(); }
    // In the same space as the pointer calls take, so the result can be passed straight to click()
    // or pointerDown().
    Vec2 centre(const char* name) { return find<RectTransform>(name)->screenRect().center(); }
};

// Builds one scene object with its RectTransform placed before the other components. The result is
// plain JSON, so a caller can still add keys such as "active" or "children" to it before loading.
nlohmann::json element(const char* id, nlohmann::json rect, nlohmann::json components) {
    nlohmann::json comps = {{{"type", "RectTransform"}, {"fields", rect}}};
    // An argument of {} arrives as a null value, and looping over null does nothing. Such an
    // element has only its RectTransform.
    for (auto& c : components)
        comps.push_back(c);
    return {{"id", id}, {"components", comps}};
}

// The position is an offset from the canvas centre and the size is fixed at 200 x 80. Two buttons
// less than 200 apart in x on the same row therefore overlap.
nlohmann::json button(const char* id, Vec2 at, nlohmann::json onClick, bool interactable = true) {
    return element(
        id, {{"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {200, 80}}},
        {{{"type", "Image"}},
         {{"type", "Button"}, {"fields", {{"interactable", interactable}, {"onClick", onClick}}}}});
}

TEST_F(UiTest, AnchoredElementsKeepTheirPlaceAndScaleWithTheScreen) {
    load({element("corner",
                  {{"anchorMin", {1, 1}},
                   {"anchorMax", {1, 1}},
                   {"pivot", {1, 1}},
                   {"anchoredPosition", {-20, -20}},
                   {"sizeDelta", {200, 100}}},
                  {}),
          element("bar",
                  {{"anchorMin", {0, 0}},
                   {"anchorMax", {1, 0}},
                   {"pivot", {0.5, 0}},
                   {"anchoredPosition", {0, 10}},
                   {"sizeDelta", {-40, 50}}},
                  {})});
    struct Case {
        int w, h;
        Rect corner, bar;
    };
    // At full size the corner's left edge is 1920 - 20 - 200 = 1700 and its bottom 1080 - 20 - 100
    // = 960. The bar is stretched between both sides, so its width is the screen's plus sizeDelta,
    // 1920 - 40 = 1880, which leaves 20 free at each end.
    const Case cases[] = {
        {1920, 1080, {1700, 960, 200, 100}, {20, 10, 1880, 50}},
        {960, 540, {850, 480, 100, 50}, {10, 5, 940, 25}}, // half size: everything halves
    };
    for (const Case& c : cases) {
        // No frame runs between the resize and the reads below, so screenRect() has to follow the
        // new size by itself.
        eng::Screen::setSize(c.w, c.h);
        Rect corner = find<RectTransform>("corner")->screenRect();
        Rect bar = find<RectTransform>("bar")->screenRect();
        EXPECT_NEAR(corner.x, c.corner.x, 0.01) << c.w;
        EXPECT_NEAR(corner.y, c.corner.y, 0.01) << c.w;
        EXPECT_NEAR(corner.width, c.corner.width, 0.01) << c.w;
        EXPECT_NEAR(corner.height, c.corner.height, 0.01) << c.w;
        EXPECT_NEAR(bar.x, c.bar.x, 0.01) << c.w;
        EXPECT_NEAR(bar.y, c.bar.y, 0.01) << c.w;
        EXPECT_NEAR(bar.width, c.bar.width, 0.01) << c.w;
        EXPECT_NEAR(bar.height, c.bar.height, 0.01) << c.w;
    }
    // A wider screen: the corner element still touches the top right, 20 units in.
    eng::Screen::setSize(2560, 1080);
    Rect corner = find<RectTransform>("corner")->screenRect();
    // Width has grown by a third and height not at all, so the scale is neither ratio's obvious
    // value. It is read from the canvas, and only the inset of 20 scaled units is checked.
    float s = find<Canvas>("canvas")->scaleFactor();
    EXPECT_NEAR(corner.x + corner.width, 2560 - 20 * s, 0.01);
    EXPECT_NEAR(corner.y + corner.height, 1080 - 20 * s, 0.01);
}

TEST_F(UiTest, ClickCallsTheWiredMethodWithItsArgument) {
    load({button("add", {-300, 0}, {{{"target", "#probe"}, {"method", "Add"}, {"argument", 5}}}),
          button("ping", {300, 0}, {{{"target", "#probe"}, {"method", "Ping"}}})});
    // Two clicks with the wired argument 5 make the total of 10 checked below.
    ui().click(centre("add"));
    ui().click(centre("add"));
    ui().click(centre("ping"));
    EXPECT_EQ(probe()->total, 10);
    EXPECT_EQ(probe()->pings, 1);

    // A press that leaves the button before release is no click; nor is a click on empty space.
    ui().pointerDown(centre("add"));
    // The point lies near the bottom left corner, far from both buttons, so this release does not
    // complete the press begun on "add".
    ui().pointerUp({5, 5});
    ui().click({5, 5});
    EXPECT_EQ(probe()->total, 10);

    // Listeners added in code run too.
    int heard = 0;
    // Runs beside the wired call and does not replace it: the click below raises both heard and
    // the probe's pings, which go from 1 to 2.
    find<Button>("ping")->onClick.addListener([&] { ++heard; });
    EXPECT_TRUE(ui().clickByName("ping"));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(probe()->pings, 2);
    EXPECT_FALSE(ui().clickByName("nobody"));
}

TEST_F(UiTest, TheTopmostElementTakesTheClick) {
    // Relative to the canvas centre, "under" spans x -100 to 100 and "over" -50 to 150. The click
    // at x 30 is inside both. A total of exactly 100 shows that the lower button did not get the
    // click as well.
    load({button("under", {0, 0}, {{{"target", "#probe"}, {"method", "Add"}, {"argument", 1}}}),
          button("over", {50, 0}, {{{"target", "#probe"}, {"method", "Add"}, {"argument", 100}}})});
    ui().click(centre("under") + Vec2(30, 0)); // inside both: the later one is on top
    EXPECT_EQ(probe()->total, 100);
    // Once inactive, the upper button no longer takes part in the hit test, so the same point
    // reaches the lower one and adds 1.
    find<Button>("over")->gameObject()->setActive(false);
    ui().click(centre("under") + Vec2(30, 0));
    EXPECT_EQ(probe()->total, 101);
}

// A click by name goes through the same hit test as a pointer at the element's centre: a panel or
// advert over a button takes it, and the failure names what covers the button.
TEST_F(UiTest, ClickByNameIsRefusedWhileAnotherElementCoversTheButton) {
    // The panel comes after the button among the canvas's children, so it lies on top. Anchors
    // from 0 to 1 with a zero sizeDelta make it cover the whole canvas.
    load({button("ping", {0, 0}, {{{"target", "#probe"}, {"method", "Ping"}}}),
          element("Modal Panel", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                  {{{"type", "Image"}}})});
    auto* ping = engine->world().find("ping");
    // clickObject() returns the reason for a refusal, or an empty string when the click went
    // through.
    std::string why = ui().clickObject(*ping);
    EXPECT_NE(why.find("covered by \"Modal Panel\""), std::string::npos) << why;
    EXPECT_EQ(probe()->pings, 0);

    // "Whatever is at this point" clicks the panel, which has no control: nothing is called.
    const Vec2 at = centre("ping");
    // Window positions count y from the top, while screen rects count it from the bottom.
    const Vec2 window(at.x, 1080 - at.y);
    // An empty result means that some element took the click, not that a method was called.
    EXPECT_EQ(ui().clickAtWindowPosition(window), "");
    EXPECT_EQ(probe()->pings, 0);

    engine->world().find("Modal Panel")->setActive(false);
    EXPECT_EQ(ui().clickObject(*ping), "");
    EXPECT_EQ(ui().clickAtWindowPosition(window), "");
    // One ping from clickObject() and one from the window position, now that the panel is gone.
    EXPECT_EQ(probe()->pings, 2);
    EXPECT_NE(ui().clickAtWindowPosition({5, 5}).find("nothing"), std::string::npos);
}

TEST_F(UiTest, NonInteractableButtonIgnoresClicks) {
    load({button("locked", {0, 0}, {{{"target", "#probe"}, {"method", "Ping"}}}, false)});
    // Three ways in are tried: a pointer, the object's name and the component's own click(). None
    // of them may get past the interactable flag.
    ui().click(centre("locked"));
    ui().clickByName("locked");
    find<Button>("locked")->click();
    EXPECT_EQ(probe()->pings, 0);
    find<Button>("locked")->setInteractable(true);
    ui().click(centre("locked"));
    EXPECT_EQ(probe()->pings, 1);
}

TEST_F(UiTest, WiringToAMissingMethodIsALoadErrorNamingIt) {
    try {
        // The wiring is resolved during loading, so the mistake shows up here and not at the first
        // click.
        load({button("bad", {0, 0}, {{{"target", "#probe"}, {"method", "NoSuchMethod"}}})});
        // Reached only if load() returned normally. It records a failure without throwing, so the
        // handler below does not see it.
        ADD_FAILURE() << "expected a load error";
    } catch (const eng::LoadError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("ui_test.json"), std::string::npos) << what;
        EXPECT_NE(what.find("NoSuchMethod"), std::string::npos) << what;
    }
    try {
        // The method exists this time, but its argument is a string where Add takes an int.
        load({button("typo", {0, 0}, {{{"target", "#probe"}, {"method", "Add"}, {"argument", "five"}}})});
        ADD_FAILURE() << "expected a load error";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Add"), std::string::npos) << e.what();
    }
    // A target removed after loading is skipped with a warning, not a crash.
    load({button("ok", {0, 0}, {{{"target", "#probe"}, {"method", "Ping"}}})});
    engine->world().destroy(probe()->gameObject());
    frame();
    ui().click(centre("ok"));
    EXPECT_TRUE(eng::Log::contains("missing"));
}

TEST_F(UiTest, SliderClampsRoundsAndTellsItsListeners) {
    // The wiring names no argument, so SetVolume receives the slider's own new value.
    load({element("volume", {{"sizeDelta", {400, 40}}},
                  {{{"type", "Image"}},
                   {{"type", "Slider"},
                    {"fields",
                     {{"minValue", 0},
                      {"maxValue", 10},
                      {"value", 4},
                      {"onValueChanged", {{{"target", "#probe"}, {"method", "SetVolume"}}}}}}}})});
    Slider* s = find<Slider>("volume");
    EXPECT_FLOAT_EQ(s->value(), 4);
    std::vector<float> heard;
    // The value arrives as a MethodArg, and std::get<float> insists that the slider passes it as a
    // float.
    s->onValueChanged.addListener([&](const eng::MethodArg& v) { heard.push_back(std::get<float>(v)); });

    s->setValue(7.5f);
    EXPECT_FLOAT_EQ(probe()->volume, 7.5f);
    s->setValue(7.5f); // unchanged: nobody hears it
    s->setValue(99);   // clamped to the maximum
    // Three calls, two notices: the repeated 7.5 is dropped, and 99 is reported as the clamped 10,
    // not as the number asked for.
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 10}));
    s->setValueWithoutNotify(2);
    EXPECT_EQ(heard.size(), 2u);

    s->wholeNumbers = true;
    // Rounds to the nearest whole number, so 3.4 becomes 3.
    s->setValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);

    // Pressing a quarter of the way along sets a quarter of the range, dragging follows.
    s->wholeNumbers = false;
    Rect r = find<RectTransform>("volume")->screenRect();
    // The range is 0 to 10, so a quarter of the width gives 0.25 * 10 = 2.5 and nine tenths,
    // below, gives 9.
    ui().pointerDown({r.x + r.width * 0.25f, r.center().y});
    EXPECT_NEAR(s->value(), 2.5f, 1e-3);
    ui().pointerMove({r.x + r.width * 0.9f, r.center().y});
    EXPECT_NEAR(s->value(), 9.0f, 1e-3);
    // The pointer is now outside the slider's rect, yet the drag goes on: the slider follows a
    // press that began on it until the release.
    ui().pointerMove({r.x + r.width * 2, r.center().y}); // past the end: the maximum
    ui().pointerUp({r.x + r.width * 2, r.center().y});
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_FLOAT_EQ(probe()->volume, 10);
}

// A slider on a hidden panel is created only when the panel first shows; a value that code gave
// it before then (a menu putting the stored volume on it) stays, and so does what it drew.
TEST_F(UiTest, ASliderKeepsTheValueItWasGivenBeforeItsPanelFirstShows) {
    nlohmann::json panel = element("panel", {{"sizeDelta", {400, 40}}}, nlohmann::json::array());
    panel["active"] = false;
    panel["children"] = {element("volume", {{"sizeDelta", {400, 40}}},
                                 {{{"type", "Slider"}, {"fields", {{"value", 1}, {"fillRect", "#fill"}}}}})};
    // The fill starts with its right anchor at 1, so the 0.3 found at the end can only have come
    // from the slider.
    panel["children"][0]["children"] = {element("fill", {{"anchorMax", {1, 1}}}, nlohmann::json::array())};
    load({panel});
    // The second root is the canvas and its first child the hidden panel. The slider below it is
    // reached the same way, by position.
    eng::GameObject* hidden = engine->world().roots()[1]->transform()->child(0)->gameObject();
    Slider* s = hidden->transform()->child(0)->gameObject()->getComponent<Slider>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 1) << "the scene's value until something else is set";
    s->setValue(0.3f);
    // This is the first time the slider becomes active. Its start-up must not put the scene's
    // value of 1 back over the 0.3 set above.
    hidden->setActive(true);
    frame();
    EXPECT_FLOAT_EQ(s->value(), 0.3f);
    EXPECT_FLOAT_EQ(find<RectTransform>("fill")->anchorMax.x, 0.3f);
}

// The bounds of the triangles an image adds.
Rect bounds(Image& image, const Rect& r) {
    UiBatch batch;
    image.populate(batch, r);
    // Without vertices lo and hi would keep their starting values and give a huge negative size.
    // The zero rect returned instead is what the case with fill amount 0 expects.
    if (batch.vertices().empty()) return {0, 0, 0, 0};
    Vec2 lo{1e9f}, hi{-1e9f};
    for (auto& v : batch.vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_F(UiTest, FillAmountShowsThatShareOfTheImage) {
    load({element("bar", {{"sizeDelta", {400, 100}}},
                  {{{"type", "Image"}, {"fields", {{"type", "Filled"}, {"fillAmount", 0.25}}}}})});
    Image& image = *find<Image>("bar");
    // Passed to populate() directly, so the expected numbers do not depend on where the element
    // lies on screen.
    const Rect r{100, 50, 400, 100};
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect expected;
    };
    // The filled share is cut from r, whose right edge is at 500 and top at 150. A quarter from
    // the right is 100 wide and starts at 400. Three tenths from the top is 30 high and starts at
    // 120.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {100, 50, 100, 100}}, // from the left
        {Image::FillMethod::Horizontal, 1, 0.25f, {400, 50, 100, 100}}, // from the right
        {Image::FillMethod::Vertical, 0, 0.5f, {100, 50, 400, 50}},     // from the bottom
        {Image::FillMethod::Vertical, 1, 0.3f, {100, 120, 400, 30}},    // from the top
        {Image::FillMethod::Horizontal, 0, 1.0f, r},
        {Image::FillMethod::Horizontal, 0, 0.0f, {0, 0, 0, 0}},
        // Half a turn clockwise from the bottom sweeps the left half.
        {Image::FillMethod::Radial360, 0, 0.5f, {100, 50, 200, 100}},
    };
    // One image serves all the cases, so each sets method, origin and amount again and nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.setFillAmount(c.amount);
        Rect b = bounds(image, r);
        EXPECT_NEAR(b.x, c.expected.x, 0.5) << int(c.method) << " " << c.amount;
        EXPECT_NEAR(b.y, c.expected.y, 0.5) << int(c.method) << " " << c.amount;
        EXPECT_NEAR(b.width, c.expected.width, 0.5) << int(c.method) << " " << c.amount;
        EXPECT_NEAR(b.height, c.expected.height, 0.5) << int(c.method) << " " << c.amount;
    }
    image.setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.fillAmount, 1);
    // A simple image ignores the fill amount.
    image.type = Image::Type::Simple;
    // Written to the field directly, not through setFillAmount(). The full width of 400 below
    // shows that a simple image does not use it.
    image.fillAmount = 0.1f;
    Rect b = bounds(image, r);
    EXPECT_NEAR(b.width, 400, 0.5);
}

TEST_F(UiTest, TextLaysOutUtf8AndAligns) {
    load({element("label", {{"sizeDelta", {600, 200}}},
                  {{{"type", "Text"},
                    {"fields", {{"text", "Çay ₺5"}, {"fontSize", 40}, {"alignment", "MiddleRight"}}}}})});
    Text& text = *find<Text>("label");
    Rect r = find<RectTransform>("label")->screenRect();
    UiBatch batch;
    text.populate(batch, r);
    // Five visible glyphs (the space draws nothing), two triangles each.
    EXPECT_EQ(batch.vertices().size(), 5u * 6u);
    float right = -1e9f;
    for (auto& v : batch.vertices())
        right = std::max(right, v.position.x);
    // The last glyph's shape need not reach the end of the space reserved for it, so the right
    // edge is only checked to within 6 units.
    EXPECT_NEAR(right, r.x + r.width, 6);

    // 0xC3 opens a two-byte sequence, but the string ends there. The decoder must give the
    // replacement character U+FFFD.
    std::string bad = "a\xC3";
    std::size_t i = 0;
    EXPECT_EQ(Font::nextCodepoint(bad, i), 'a');
    EXPECT_EQ(Font::nextCodepoint(bad, i), 0xFFFDu);
    // Three bytes for one character: the payload bits 0010, 000010 and 101100 join to 0x20AC. The
    // index moves past all three.
    std::string euro = "\xE2\x82\xAC";
    i = 0;
    EXPECT_EQ(Font::nextCodepoint(euro, i), 0x20ACu);
    EXPECT_EQ(i, 3u);
}

TEST_F(UiTest, LongTextWrapsAtWordBreaks) {
    load({element(
        "label", {{"sizeDelta", {300, 400}}},
        {{{"type", "Text"}, {"fields", {{"text", "serve the next customer quickly"}, {"fontSize", 40}}}}})});
    Text& text = *find<Text>("label");
    Rect r = find<RectTransform>("label")->screenRect();
    UiBatch batch;
    text.populate(batch, r);
    // The text holds no line break of its own, so any second line comes from wrapping at the
    // element's width of 300.
    float lo = 1e9f, hi = -1e9f, right = -1e9f;
    for (auto& v : batch.vertices()) {
        lo = std::min(lo, v.position.y);
        hi = std::max(hi, v.position.y);
        right = std::max(right, v.position.x);
    }
    EXPECT_LE(right, r.x + r.width + 1);
    EXPECT_GT(hi - lo, 60); // more than one line of 40-unit text
}

} // namespace

TEST_F(UiTest, AFullyTransparentElementDrawsNothingYetTakesClicks) {
    // Like the look pad: an invisible touch area over the view.
    load({element("pad", {{"sizeDelta", {400, 300}}},
                  {{{"type", "Image"}, {"fields", {{"color", {1, 1, 1, 0}}}}},
                   {{"type", "Button"},
                    {"fields", {{"onClick", {{{"target", "#probe"}, {"method", "Ping"}}}}}}}}),
          element("faint", {{"anchoredPosition", {600, 0}}, {"sizeDelta", {100, 100}}},
                  {{{"type", "Image"}, {"fields", {{"color", {1, 1, 1, 0.05}}}}}})});
    // An image is one quad of two triangles, six vertices. An alpha of 0 leaves the pad out of the
    // batch, while 0.05 is still enough to draw.
    EXPECT_EQ(ui().buildBatch().vertices().size(), 6u) << "only the faint image is drawn";
    ui().click(centre("pad"));
    EXPECT_EQ(probe()->pings, 1);
}
