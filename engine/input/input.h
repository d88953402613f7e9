#pragma once

// The engine's own input: keys, mouse, gamepad and touches, sampled once per frame.
//
// Events reach Input between frames, from SDL (handleEvent, called by the window module as it
// pumps events) or injected directly by tests and the play-script replayer (the inject* calls, which
// need no SDL at all). The input system samples them at the start of a frame (beginFrame), so for
// the whole frame every component sees the same state; the per-frame edges (down / up this frame,
// mouse delta) are cleared at the end of the frame. A key pressed and released between two frames
// reads as down, held and up in the same frame.
//
// Coordinates: pixels of the window, origin at the top-left corner, y growing downwards (SDL's
// convention). setScreenSize tells Input the window size so touch positions can be converted.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/key.h"
#include "engine/math/types.h"

union SDL_Event;

namespace eng {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// What the player played with last: a key or mouse press, a gamepad button or stick, a touch.
enum class InputDevice : std::uint8_t { KeyboardMouse, Gamepad, Touch };

struct Touch {
    std::int64_t id = 0;
    Vec2 position{0, 0}; // pixels, top-left origin
    Vec2 delta{0, 0};    // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

// Tuning of the "Horizontal"/"Vertical" smoothing and of the mouse axes.
struct AxisSettings {
    float sensitivity = 3.0f;      // units per second towards a pressed direction
    float gravity = 3.0f;          // units per second back to 0 when released
    bool snap = true;              // reversing the direction jumps through 0 at once
    float mouseSensitivity = 0.1f; // "Mouse X"/"Mouse Y" units per pixel of movement
    float deadZone = 0.19f;        // gamepad stick values below this read as 0
};

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- keys ----
    bool getKey(Key key) const;     // held this frame
    bool getKeyDown(Key key) const; // went down this frame
    bool getKeyUp(Key key) const;   // went up this frame
    // By name (keyFromName); an unknown name reads as false.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    // Escape or the device's back key went down this frame.
    bool backDown() const { return getKeyDown(Key::Escape) || getKeyDown(Key::AppBack); }

    // ---- mouse ----
    Vec2 mousePosition() const { return mousePosition_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    // ---- axes ----
    // "Horizontal", "Vertical": WASD / arrow keys and the first gamepad's left stick, -1..1
    // (positive right and forward/up); getAxis is smoothed over time, getAxisRaw is -1, 0 or 1
    // for keys (the stick value for a gamepad). "Mouse X", "Mouse Y": this frame's mouse
    // movement times mouseSensitivity (positive right and up), not smoothed, not limited.
    // An unknown axis reads as 0.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;

    // ---- gamepad (the first one connected) ----
    bool getGamepadButton(GamepadButton b) const;
    bool getGamepadButtonDown(GamepadButton b) const;
    bool getGamepadButtonUp(GamepadButton b) const;
    float getGamepadAxis(GamepadAxis a) const; // sticks -1..1 (y down), triggers 0..1, dead zone applied

    // ---- touches ----
    // Touches of this frame, including those that ended during it (phase Ended or Canceled).
    const std::vector<Touch>& touches() const { return frameTouches_; }
    int touchCount() const { return static_cast<int>(frameTouches_.size()); }

    // ---- the device in use ----
    // The keyboard and mouse until something else is used; then whichever of the three was last
    // pressed, pushed or touched. Mouse movement alone does not count.
    InputDevice lastDevice() const { return lastDevice_; }

    // ---- cursor (the window module applies it with SDL_SetRelativeMouseMode / SDL_ShowCursor) ----
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // Window size in pixels, for touch coordinates (SDL gives them normalised to 0..1).
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return screenSize_; }

    // ---- feeding ----
    // Returns true when the event was an input event Input used.
    bool handleEvent(const SDL_Event& event);

    void injectKey(Key key, bool down);
    void injectMouseMove(Vec2 position);         // absolute; the delta is the difference
    void injectMouseMotion(Vec2 relativeMotion); // relative only (locked cursor)
    void injectMouseButton(int button, bool down);
    void injectMouseWheel(Vec2 amount);
    void injectGamepadConnected(bool connected);
    void injectGamepadButton(GamepadButton b, bool down);
    void injectGamepadAxis(GamepadAxis a, float value); // raw value, -1..1 (triggers 0..1)
    // position in pixels
    void injectTouch(std::int64_t id, TouchPhase phase, Vec2 position);

    // Forgets every held key, button and touch (focus lost, scene tests).
    void reset();

    // While a full-screen layer above the game holds the player (an advert), keys and the gamepad
    // do not reach the game: what is held is released and new presses are ignored until it ends.
    // The pointer still reaches the UI, so the layer's own buttons work.
    void setKeysAndGamepadBlocked(bool blocked);
    bool keysAndGamepadBlocked() const { return keysAndGamepadBlocked_; }

    // Frame phases, called by the input system.
    void sample(float unscaledDelta);
    void endFrame();

private:
    struct ButtonState {
        bool live = false;        // as the last event left it
        std::uint8_t presses = 0; // since the last sample
        std::uint8_t releases = 0;
        bool held = false; // this frame
        bool down = false;
        bool up = false;
    };
    static void press(ButtonState& s, bool down);
    static void sampleButton(ButtonState& s);
    float keyAxisRaw(Key negA, Key negB, Key posA, Key posB) const;
    float stickAxis(GamepadAxis a, bool invert) const;
    float smoothAxis(float current, float target, float dt) const;

    AxisSettings settings_;
    std::array<ButtonState, kKeyCount> keys_{};
    std::array<ButtonState, kMouseButtonCount> mouseButtons_{};
    std::array<ButtonState, kGamepadButtonCount> padButtons_{};
    std::array<float, kGamepadAxisCount> padAxes_{};
    bool gamepadConnected_ = false;
    bool keysAndGamepadBlocked_ = false;
    void* controller_ = nullptr; // SDL_GameController of the first pad, opened on its added event
    std::int32_t controllerId_ = -1;

    Vec2 mousePosition_{0, 0};
    Vec2 pendingMouseDelta_{0, 0};
    Vec2 frameMouseDelta_{0, 0};
    Vec2 pendingWheel_{0, 0};
    Vec2 frameWheel_{0, 0};
    bool mousePositionKnown_ = false;

    float horizontal_ = 0; // smoothed
    float vertical_ = 0;

    struct PendingTouch {
        std::int64_t id;
        TouchPhase phase;
        Vec2 position;
    };
    void applyTouch(const PendingTouch& event);
    std::vector<PendingTouch> pendingTouches_;
    std::vector<PendingTouch> deferredTouches_; // events held back to the next frame
    std::vector<Touch> frameTouches_;

    void noteDeviceUsed();
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    bool padPushed_ = false; // a stick or trigger was pushed over in the previous frame

    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    Vec2 screenSize_{1280, 720};
};

// The running engine's input, for code that runs only inside a frame; throws std::logic_error
// when no input system runs (system<Input>() is null then).
Input& input();

} // namespace eng
