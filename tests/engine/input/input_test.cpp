/*
 * Feeds key, mouse, touch and gamepad events to the input system and checks what gameplay would
 * read. Events are injected between frames, then a frame is stepped, and a probe component reads
 * the answers inside its update, because a press or release is visible for one frame only. Two
 * layers are read this way: the engine's own input, and the kit above it, which joins on-screen
 * controls with keyboard and gamepad under names. State carries over between the frames of a test,
 * so the order of injections and reads matters.
 */
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_keys.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs a check inside each frame's update, where gameplay reads input.
class Probe : public eng::Component {
public:
    SN_COMPONENT(Probe)
    std::function<void()> onFrame;
    void onUpdate() override {
        // The function is empty in frames that nobody watches, and calling an empty std::function
        // throws.
        if (onFrame) onFrame();
    }
};
SN_REGISTER_COMPONENT(Probe, eng::Component) {}

// The three answers about one key or button, taken in the same update. A tap can set all three at
// once, so they are compared as a whole and not one by one.
struct Edge {
    bool down, held, up;
    bool operator==(const Edge&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Edge& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

// Fixture with a probe in the world and short ways to reach both input layers. The edge helpers
// each step one frame, so calling one twice reads two frames, not the same one again.
class InputTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the probe is created in the engine's world.
        test::EngineTest::SetUp();
        probe = engine->world().createObject("probe")->addComponent<Probe>();
    }
    eng::Input& in() { return eng::input(); }
    eng::VirtualInput& kit() { return eng::virtualInput(); }

    // One frame; returns what `read` saw during it.
    template <class F> auto during(F read) {
        // The result type needs a default value and assignment. If the probe were not updated, the
        // caller would get that default back.
        decltype(read()) seen{};
        probe->onFrame = [&] { seen = read(); };
        frame();
        // The lambda refers to locals of this call, so it must not stay behind for a later frame
        // to run.
        probe->onFrame = nullptr;
        return seen;
    }
    Edge keyEdge(eng::Key k) {
        return during([&] { return Edge{in().getKeyDown(k), in().getKey(k), in().getKeyUp(k)}; });
    }
    Edge buttonEdge(const char* name) {
        // Reads by button name through the kit, so keyboard, gamepad and on-screen presses all
        // count.
        return during([&] {
            return Edge{kit().getButtonDown(name), kit().getButton(name), kit().getButtonUp(name)};
        });
    }
    Edge kitKeyEdge(eng::Key k) {
        // Asks the kit about a key, which on-screen controls can hold too; the engine's own input
        // may answer differently for the same key.
        return during([&] { return Edge{kit().getKeyDown(k), kit().getKey(k), kit().getKeyUp(k)}; });
    }

    // Not owned here: it belongs to its object in the world. A test that loads a scene sets it
    // again.
    Probe* probe = nullptr;
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndHoldLastsUntilRelease) {
    using eng::Key;
    in().injectKey(Key::Space, true);
    EXPECT_EQ(keyEdge(Key::Space), (Edge{true, true, false}));
    // Read after the frame has ended and outside any update, where the press must already be gone
    // though the key is still held.
    EXPECT_FALSE(in().getKeyDown(Key::Space)) << "edges are cleared at the end of the frame";
    EXPECT_EQ(keyEdge(Key::Space), (Edge{false, true, false}));
    in().injectKey(Key::Space, true); // key repeat from the OS is not a new press
    EXPECT_EQ(keyEdge(Key::Space), (Edge{false, true, false}));
    in().injectKey(Key::Space, false);
    EXPECT_EQ(keyEdge(Key::Space), (Edge{false, false, true}));
    EXPECT_EQ(keyEdge(Key::Space), (Edge{false, false, false}));
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenInOneFrame) {
    // Both events arrive before the next frame. Keeping only the latest state would lose the tap,
    // so the frame has to report down, held and up together.
    in().injectKey(eng::Key::E, true);
    in().injectKey(eng::Key::E, false);
    EXPECT_EQ(keyEdge(eng::Key::E), (Edge{true, true, true}));
    EXPECT_EQ(keyEdge(eng::Key::E), (Edge{false, false, false}));
}

TEST_F(InputTest, KeysByNameAndBackKey) {
    in().injectKey(eng::Key::LeftShift, true);
    in().injectKey(eng::Key::AppBack, true);
    auto seen = during([&] {
        // Names are matched without regard to a short form or lower case, as "shift" shows, and an
        // unknown name reads as not held instead of failing.
        return std::vector<bool>{in().getKey("LeftShift"), in().getKey("shift"), in().getKey("NoSuchKey"),
                                 in().backDown()};
    });
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(in().getKey(eng::Key::Escape)) << "the phone's back key holds Escape too";
    in().injectKey(eng::Key::AppBack, false);
    // This frame uses up the release, so that the Escape press below counts as a new one.
    frame();
    in().injectKey(eng::Key::Escape, true);
    EXPECT_TRUE(during([&] { return in().backDown(); }));
    // The key is still held here; backDown reports the press, not the hold.
    EXPECT_FALSE(during([&] { return in().backDown(); }));
}

TEST_F(InputTest, KeyNamesAndAliases) {
    struct Case {
        const char* name;
        std::optional<eng::Key> key;
    };
    // Covers full names, lower case, short forms and a bare digit, which stands for the key in the
    // number row. An unknown name gives no key at all.
    for (const Case& c :
         {Case{"W", eng::Key::W}, Case{"space", eng::Key::Space}, Case{"Ctrl", eng::Key::LeftControl},
          Case{"7", eng::Key::Alpha7}, Case{"Alpha0", eng::Key::Alpha0}, Case{"Esc", eng::Key::Escape},
          Case{"F12", eng::Key::F12}, Case{"Hyper", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(eng::keyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(eng::keyName(eng::Key::LeftControl), "LeftControl");
    // Value 0 is left out of the round trip. Two keys that shared a name or an SDL code would be
    // caught here, because one of them would read back as the other.
    for (int i = 1; i < eng::kKeyCount; ++i) { // every key has a name that reads back as itself
        auto key = static_cast<eng::Key>(i);
        EXPECT_EQ(eng::keyFromName(eng::keyName(key)), key) << i << " " << eng::keyName(key);
        EXPECT_EQ(eng::keyFromScancode(eng::scancodeFromKey(key)), key)
            << "SDL code of " << eng::keyName(key);
    }
    // Starts at a value no key has, so a lookup that reported success without writing a result
    // would be noticed.
    int value = -1; // scene files spell key-code fields the same way
    ASSERT_TRUE(eng::EnumNames::lookup(typeid(eng::Key), "LeftControl", value));
    EXPECT_EQ(value, static_cast<int>(eng::Key::LeftControl));
}

TEST_F(InputTest, MoveAxesFromKeysRawAndSmoothed) {
    using eng::Key;
    in().injectKey(Key::W, true);
    in().injectKey(Key::A, true);
    // A and D together give 0 on the horizontal axis, while W alone gives 1 on the vertical one.
    in().injectKey(Key::D, true); // opposite keys cancel
    auto raw = during([&] { return eng::Vec2(in().getAxisRaw("Horizontal"), in().getAxisRaw("Vertical")); });
    EXPECT_EQ(raw, eng::Vec2(0, 1));
    // Smoothed: 3 units per second towards the key's direction.
    float v = 0;
    // Stays in place over many steps, so v holds what the axis read in the latest one.
    probe->onFrame = [&] { v = in().getAxis("Vertical"); };
    for (int i = 0; i < 5; ++i)
        engine->step(0.02f);
    // Five steps of 0.02 s at 3 a second make 0.3. The 0.05 comes from the frame that read only
    // the raw axis: smoothing goes on whether or not anyone asks for it.
    EXPECT_NEAR(v, 0.05f + 0.3f, 1e-4f); // the first frame was 1/60 s
    // Fifty more steps would add 3, so the exact 1 shows that the axis stops at its limit.
    for (int i = 0; i < 50; ++i)
        engine->step(0.02f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // Reversing snaps through 0 instead of sliding back.
    in().injectKey(Key::W, false);
    in().injectKey(Key::S, true);
    // One step after the change of keys the value is 0 - 0.06. Sliding back from 1 would give
    // 0.94.
    engine->step(0.02f);
    EXPECT_NEAR(v, -0.06f, 1e-5f);
    // Released: falls back to 0 at the gravity rate.
    in().injectKey(Key::S, false);
    // From -0.06 the way back is short, and the many steps left over must not carry the value past
    // 0 to the other side.
    for (int i = 0; i < 25; ++i)
        engine->step(0.02f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    // An unknown axis reads as 0, like one that nobody moves.
    EXPECT_EQ(in().getAxis("No Such Axis"), 0.0f);
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementScaled) {
    in().injectMouseMotion({10, -20}); // right and up (y grows downwards on screen)
    // Movements within one frame add up: 10 + 5 pixels at 0.1 each give 1.5. The vertical sign is
    // turned, so -20 on the screen becomes +2.
    in().injectMouseMotion({5, 0});
    auto seen = during([&] { return eng::Vec2(in().getAxis("Mouse X"), in().getAxis("Mouse Y")); });
    EXPECT_NEAR(seen.x, 1.5f, 1e-6f);
    EXPECT_NEAR(seen.y, 2.0f, 1e-6f);
    seen = during([&] { return eng::Vec2(in().getAxis("Mouse X"), in().getAxis("Mouse Y")); });
    EXPECT_EQ(seen, eng::Vec2(0, 0)) << "no movement, no look";
    // The first absolute position only sets the starting point. Counted as a movement from 0 it
    // would add 10 to the 0.4 expected below.
    in().injectMouseMove({100, 100});
    in().injectMouseMove({104, 100}); // absolute positions: the delta is their difference
    EXPECT_NEAR(during([&] { return in().getAxisRaw("Mouse X"); }), 0.4f, 1e-6f);
    EXPECT_EQ(in().mousePosition(), eng::Vec2(104, 100));
}

TEST_F(InputTest, SdlEventsFeedKeysMouseAndTouches) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    EXPECT_TRUE(in().handleEvent(e));
    EXPECT_EQ(keyEdge(eng::Key::W), (Edge{true, true, false}));
    // SDL marks repeated key-downs itself. The key stays held, but no second press may appear.
    e.key.repeat = 1;
    in().handleEvent(e);
    EXPECT_EQ(keyEdge(eng::Key::W), (Edge{false, true, false}));
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    in().handleEvent(back);
    EXPECT_EQ(keyEdge(eng::Key::Escape), (Edge{true, true, false})) << "the phone's back key is Escape too";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 50;
    motion.motion.y = 60;
    motion.motion.xrel = 20;
    SDL_Event emulated = motion; // the mouse SDL makes up from a finger is ignored: the touch counts
    emulated.motion.which = SDL_TOUCH_MOUSEID;
    emulated.motion.xrel = 1000;
    // Only the real motion counts: 20 * 0.1 = 2. The emulated one would add another 100.
    in().handleEvent(motion);
    in().handleEvent(emulated);
    EXPECT_NEAR(during([&] { return in().getAxis("Mouse X"); }), 2.0f, 1e-6f);
    EXPECT_EQ(in().mousePosition(), eng::Vec2(50, 60));

    // SDL gives finger positions as fractions of the window, so the size has to be known first:
    // 0.5 * 800 = 400 and 0.25 * 600 = 150.
    in().setScreenSize(800, 600);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    in().handleEvent(finger);
    auto touches = during([&] { return in().touches(); });
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].id, 7);
    EXPECT_EQ(touches[0].position, eng::Vec2(400, 150));
    EXPECT_EQ(touches[0].phase, eng::TouchPhase::Began);
}

TEST_F(InputTest, QuickTapTouchShowsBeganThenEnded) {
    using eng::TouchPhase;
    // A whole touch arrives before one frame, but a touch has just one phase per frame. Began is
    // therefore shown first, already at the latest position, and Ended waits for the next frame;
    // after that the touch is gone.
    in().injectTouch(1, TouchPhase::Began, {10, 10});
    in().injectTouch(1, TouchPhase::Moved, {14, 13});
    in().injectTouch(1, TouchPhase::Ended, {14, 13});
    auto first = during([&] { return in().touches(); });
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_EQ(first[0].position, eng::Vec2(14, 13));
    auto second = during([&] { return in().touches(); });
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(during([&] { return in().touches(); }).empty());

    in().injectTouch(2, TouchPhase::Began, {0, 0});
    // Lets the Began phase pass, so that the move below is seen as a phase of its own.
    frame();
    in().injectTouch(2, TouchPhase::Moved, {3, 4});
    auto moved = during([&] { return in().touches(); });
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    EXPECT_EQ(moved[0].delta, eng::Vec2(3, 4));
    // A finger that stays down without an event is still listed, but no longer as moved.
    EXPECT_EQ(during([&] { return in().touches(); })[0].phase, TouchPhase::Stationary);
    in().injectTouch(9, TouchPhase::Ended, {0, 0}); // never began: ignored
    // The count of 1 is touch 2, which is still down; the stray end of touch 9 neither adds nor
    // removes anything.
    EXPECT_EQ(during([&] { return in().touchCount(); }), 1);
}

TEST_F(InputTest, GamepadStickHasDeadZoneAndFeedsMoveAxes) {
    in().injectGamepadConnected(true);
    in().injectGamepadAxis(eng::GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    // The stick's y axis grows towards the player, so -1 has to come out as +1 on Vertical. The
    // smoothed axis shows it in full in the first frame, where a key would have reached only 0.05.
    in().injectGamepadAxis(eng::GamepadAxis::LeftY, -1.0f); // stick pushed away = forward
    auto seen = during([&] { return eng::Vec2(in().getAxis("Horizontal"), in().getAxis("Vertical")); });
    EXPECT_EQ(seen, eng::Vec2(0, 1));
    // Nothing centres the stick first: disconnecting alone must clear the last position, or the
    // player would walk on.
    in().injectGamepadConnected(false);
    EXPECT_EQ(during([&] { return in().getAxisRaw("Vertical"); }), 0.0f);
}

TEST_F(InputTest, FocusLossReleasesHeldKeys) {
    in().injectKey(eng::Key::W, true);
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up event follows here. The input system has to make up the release itself, and
    // gameplay sees it as an ordinary up edge.
    in().handleEvent(e);
    EXPECT_EQ(keyEdge(eng::Key::W), (Edge{false, false, true}));
}

TEST_F(InputTest, BlockedKeysAndGamepadReleaseWhatIsHeldAndIgnoreNewPresses) {
    in().injectGamepadConnected(true);
    in().injectKey(eng::Key::W, true);
    in().injectGamepadButton(eng::GamepadButton::A, true);
    in().injectGamepadAxis(eng::GamepadAxis::LeftX, 1);
    // Makes the key, button and stick held before the block begins, so the test covers letting go
    // as well as ignoring.
    frame();
    in().setKeysAndGamepadBlocked(true);
    // The block gives an up edge like a real release, so code waiting for the key to come up is
    // not left hanging.
    EXPECT_EQ(keyEdge(eng::Key::W), (Edge{false, false, true}));
    in().injectKey(eng::Key::E, true);
    in().injectGamepadButton(eng::GamepadButton::B, true);
    in().injectGamepadAxis(eng::GamepadAxis::LeftY, 1);
    EXPECT_EQ(keyEdge(eng::Key::E), (Edge{false, false, false}));
    EXPECT_FALSE(during([&] { return in().getGamepadButton(eng::GamepadButton::A) ||
                                     in().getGamepadButton(eng::GamepadButton::B); }));
    EXPECT_EQ(during([&] { return kit().getAxisRaw("Horizontal") + kit().getAxisRaw("Vertical"); }), 0.0f);
    // The pointer still reaches the UI above the game.
    in().injectMouseButton(0, true);
    EXPECT_TRUE(during([&] { return in().getMouseButtonDown(0); }));

    in().setKeysAndGamepadBlocked(false);
    // Shows that the press made during the block was not remembered: if it had been, this one
    // would count as a repeat and give no down edge.
    in().injectKey(eng::Key::E, true);
    EXPECT_EQ(keyEdge(eng::Key::E), (Edge{true, true, false}));
}

// ---- the touch-input layer ----

TEST_F(InputTest, KitAxisHeldByOnScreenControlOverridesDesktop) {
    // The key pulls towards +1 and the control towards -1, so the reading shows which of them
    // wins.
    in().injectKey(eng::Key::D, true);
    kit().setAxis("Horizontal", -2.5f); // clamped to the stick's range
    kit().setAxis("Mouse X", 4.0f);     // look axes are not clamped
    auto seen = during([&] {
        return std::vector<float>{kit().getAxis("Horizontal"), kit().getAxisRaw("Horizontal"),
                                  kit().getAxis("Mouse X")};
    });
    EXPECT_EQ(seen, (std::vector<float>{-1.0f, -1.0f, 4.0f}));
    // Letting go of the axis does not leave it at 0: the D key, held all along, is heard again at
    // once.
    kit().releaseAxis("Horizontal");
    EXPECT_EQ(during([&] { return kit().getAxisRaw("Horizontal"); }), 1.0f) << "back to the keyboard";
    // Only the direction is kept in the raw reading, so a light push of 0.25 reads as a full 1.
    kit().setAxis("Vertical", 0.25f);
    EXPECT_EQ(during([&] { return kit().getAxisRaw("Vertical"); }), 1.0f) << "raw reads a direction";
}

// A touch under a full-screen advert lands on the advert: an axis an on-screen control (or a play
// script) holds is let go, and a new one is ignored until the advert ends.
TEST_F(InputTest, BlockedKeysAlsoLetGoOfKitAxes) {
    kit().setAxis("Vertical", 1.0f);
    kit().setAxis("Mouse X", 3.0f);
    // Each call steps a frame and reads both axes in it.
    auto axes = [&] {
        return during([&] { return eng::Vec2(kit().getAxis("Vertical"), kit().getAxis("Mouse X")); });
    };
    EXPECT_EQ(axes(), eng::Vec2(1.0f, 3.0f));
    in().setKeysAndGamepadBlocked(true);
    EXPECT_EQ(axes(), eng::Vec2(0.0f, 0.0f)) << "held axes are let go";
    kit().setAxis("Horizontal", -1.0f);
    EXPECT_EQ(during([&] { return kit().getAxis("Horizontal"); }), 0.0f) << "a new hold is ignored";
    in().setKeysAndGamepadBlocked(false);
    EXPECT_EQ(axes(), eng::Vec2(0.0f, 0.0f)) << "nothing comes back by itself";
    // Only a new hold after the block has an effect, and it is passed on unchanged.
    kit().setAxis("Vertical", 0.5f);
    EXPECT_EQ(during([&] { return kit().getAxis("Vertical"); }), 0.5f);
}

TEST_F(InputTest, KitButtonCombinesOnScreenAndKeyboard) {
    in().injectKey(eng::Key::Space, true);
    EXPECT_EQ(buttonEdge("Jump"), (Edge{true, true, false}));
    // The button counts as one, however many sources hold it: down comes with the first source and
    // up with the last.
    kit().pressButton("Jump"); // a second source while already held: no new press
    EXPECT_EQ(buttonEdge("Jump"), (Edge{false, true, false}));
    in().injectKey(eng::Key::Space, false);
    EXPECT_EQ(buttonEdge("Jump"), (Edge{false, true, false})) << "the on-screen button still holds it";
    kit().releaseButton("Jump");
    EXPECT_EQ(buttonEdge("Jump"), (Edge{false, false, true}));
    // As with keys, a press and release between two frames must not be lost.
    kit().pressButton("Jump");
    kit().releaseButton("Jump");
    EXPECT_EQ(buttonEdge("Jump"), (Edge{true, true, true})) << "a tap between frames";
    EXPECT_EQ(buttonEdge("Jump"), (Edge{false, false, false}));
    // A name that was never bound reads as a button at rest and is not an error.
    EXPECT_EQ(buttonEdge("Never Wired"), (Edge{false, false, false}));
}

TEST_F(InputTest, KitButtonsAndKeysFromGamepadAndWiredNames) {
    // The pad is connected before any of its buttons are pressed, as in the other gamepad tests.
    in().injectGamepadConnected(true);
    in().injectGamepadButton(eng::GamepadButton::A, true);
    in().injectGamepadButton(eng::GamepadButton::B, true); // crouch
    in().injectKey(eng::Key::E, true);                     // "Use"
    auto seen = during([&] {
        // Each answer has its own source: A gives Jump, B gives the crouch key and E gives Use.
        // Nothing holds LeftShift, so the last answer checks that the kit does not report keys at
        // random.
        return std::vector<bool>{kit().getButton("Jump"), kit().getKey(eng::Key::LeftControl),
                                 kit().getButton("Use"), kit().getKey(eng::Key::LeftShift)};
    });
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, false}));
    // The name is bound before the key goes down, so the press shows up as a fresh down edge under
    // it.
    kit().bindButton("Fire", eng::Key::F);
    in().injectKey(eng::Key::F, true);
    EXPECT_EQ(buttonEdge("Fire"), (Edge{true, true, false}));
}

TEST_F(InputTest, KitRunAndCrouchKeys) {
    in().injectKey(eng::Key::C, true);
    EXPECT_EQ(kitKeyEdge(eng::Key::LeftControl), (Edge{true, true, false})) << "C crouches too";
    in().injectKey(eng::Key::C, false);
    EXPECT_EQ(kitKeyEdge(eng::Key::LeftControl), (Edge{false, false, true}));
    kit().holdKey(eng::Key::LeftShift); // an on-screen run button
    EXPECT_EQ(kitKeyEdge(eng::Key::LeftShift), (Edge{true, true, false}));
    EXPECT_FALSE(in().getKey(eng::Key::LeftShift)) << "the engine's own input does not see the kit";
    // Releasing everything gives the same up edge as letting go of the key by itself.
    kit().releaseAll();
    EXPECT_EQ(kitKeyEdge(eng::Key::LeftShift), (Edge{false, false, true}));
}

TEST_F(InputTest, KitLookFromRightStickAndCursorState) {
    in().injectGamepadConnected(true);
    in().injectGamepadAxis(eng::GamepadAxis::RightX, 1.0f);
    // The stick gives a speed, not a distance: a full push at 60 units a second over a frame of
    // 1/60 s turns by 1, whatever the frame rate.
    kit().setGamepadLookRate(60);
    EXPECT_NEAR(during([&] { return kit().getAxis("Mouse X"); }), 1.0f, 1e-5f) << "60 units/s over 1/60 s";
    // The kit passes the cursor state on to the engine's input, which is where it is read back.
    kit().setCursorLocked(true);
    kit().setCursorVisible(false);
    EXPECT_TRUE(in().cursorLocked());
    EXPECT_FALSE(in().cursorVisible());
}

// The device in use decides how the on-screen controls show: keys and the mouse until a gamepad or
// a touch is used; mouse movement, a resting stick or a lift alone changes nothing.
TEST_F(InputTest, TheLastDeviceIsTheLastOnePressedPushedOrTouched) {
    using eng::InputDevice;
    // Connecting a pad is not using it: the first step still expects keyboard and mouse.
    in().injectGamepadConnected(true);
    // One action, the device expected after it, and a text that names the step if it fails.
    struct Step {
        const char* what;
        std::function<void()> act;
        InputDevice then;
    };
    // The steps build on each other and cannot be reordered: the touch that lifts is the one begun
    // before, and a step that changes nothing expects the device of the step above it.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, InputDevice::KeyboardMouse},
        {"a touch",
         [&] {
             in().injectTouch(1, eng::TouchPhase::Began, {100, 100});
         },
         InputDevice::Touch},
        {"mouse movement",
         [&] {
             in().injectMouseMotion({40, 0});
         },
         InputDevice::Touch},
        {"the touch lifts",
         [&] {
             in().injectTouch(1, eng::TouchPhase::Ended, {100, 100});
         },
         InputDevice::Touch},
        {"a mouse press", [&] { in().injectMouseButton(0, true); }, InputDevice::KeyboardMouse},
        {"a gamepad button", [&] { in().injectGamepadButton(eng::GamepadButton::A, true); },
         InputDevice::Gamepad},
        {"a key", [&] { in().injectKey(eng::Key::E, true); }, InputDevice::KeyboardMouse},
        {"a stick at rest off-centre", [&] { in().injectGamepadAxis(eng::GamepadAxis::LeftX, 0.2f); },
         InputDevice::KeyboardMouse},
        {"a stick pushed", [&] { in().injectGamepadAxis(eng::GamepadAxis::LeftX, 0.9f); },
         InputDevice::Gamepad},
        {"a key while the stick is held over", [&] { in().injectKey(eng::Key::W, true); },
         InputDevice::KeyboardMouse},
    };
    for (const Step& step : steps) {
        step.act();
        // Each action gets a frame of its own. In the last step the stick is still at 0.9 from the
        // step before, and it must not take the device back from the key.
        frame();
        EXPECT_EQ(in().lastDevice(), step.then) << step.what;
    }
}

} // namespace

namespace {

// Adds scenes from the data folder beside these tests to the input fixture and its helpers.
class InputRigTest : public InputTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/input/data"; }
};

TEST_F(InputRigTest, SceneBindsDesktopKeysToAKitButton) {
    ASSERT_TRUE(engine->scenes().loadNow("rig"));
    // The edge helpers read through this pointer, so it is set to a probe made in the world as it
    // is after the load.
    probe = engine->world().createObject("probe")->addComponent<Probe>();
    in().injectKey(eng::Key::Return, true);
    EXPECT_EQ(buttonEdge("Throw"), (Edge{true, true, false}));
    // The key goes up and the pad button goes down before the same frame. The kit sees one hold
    // that goes on, with neither an up nor a new down edge.
    in().injectKey(eng::Key::Return, false);
    in().injectGamepadConnected(true);
    in().injectGamepadButton(eng::GamepadButton::Y, true);
    EXPECT_EQ(buttonEdge("Throw"), (Edge{false, true, false})) << "the pad took over without a gap";
}

TEST_F(InputRigTest, UnknownKeyNameIsALoadError) {
    // A misspelt key makes the whole load fail, so the mistake shows at once and not later as a
    // button that does nothing.
    EXPECT_FALSE(engine->scenes().loadNow("bad_rig"));
    EXPECT_TRUE(eng::Log::contains("Hyper")) << "the error names the bad key";
}

} // namespace
