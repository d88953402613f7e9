#pragma once

// The touch-input layer the gameplay reads: virtual axes and buttons by name, plus the run and
// crouch keys and the cursor lock and visibility.
//
// On a touch screen, on-screen sticks and buttons (built by the UI module) set the axes and
// press the buttons here. On a desktop the same names are fed by keyboard, mouse and gamepad:
//   "Horizontal", "Vertical"  A/D W/S or the arrows, or the left stick (from Input's axes)
//   "Mouse X", "Mouse Y"      mouse movement, or the right stick (per-frame look units)
//   "Jump"                    Space, or the gamepad's A button
//   "Use"                     E, or the gamepad's X button
//   key LeftShift (run)       Left Shift, or the left shoulder / left stick click
//   key LeftControl (crouch)  Left Control or C, or the gamepad's B button
// More desktop bindings: bindButton / bindGamepadButton, or an InputBinding component in the scene.
//
// Combining: an axis that an on-screen control is holding (setAxis since the last releaseAxis)
// reads the control's value; otherwise it reads the desktop source. A button is held while either
// an on-screen control or a bound key/gamepad button holds it. Edges (down / up this frame) follow
// the combined state and, like Input's, are taken at the start of a frame and cleared at its end;
// a press and release between two frames reads as down, held and up in one frame.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/key.h"

namespace eng {

class Input;

class VirtualInput {
public:
    explicit VirtualInput(Input& input);

    // ---- read by gameplay ----
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // A key through the kit: the keyboard, an on-screen control holding it (holdKey), or its
    // gamepad equivalent (LeftShift, LeftControl above).
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;

    // ---- set by on-screen controls (and play scripts) ----
    // While Input's keys are blocked (a full-screen layer above the game), held axes are let go
    // and setAxis is ignored, as a touch would land on that layer instead of the control.
    void setAxis(std::string_view name, float value); // clamped to -1..1 for move axes
    void releaseAxis(std::string_view name);          // back to the desktop source
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);
    void holdKey(Key key);
    void releaseKey(Key key);
    // Drops every on-screen hold (e.g. when the controls are hidden).
    void releaseAll();

    // ---- desktop bindings ----
    void bindButton(std::string_view button, Key key);
    void bindGamepadButton(std::string_view button, GamepadButton pad);
    // The first key / gamepad button bound to a kit button (for hints); none when unbound.
    std::optional<Key> boundKey(std::string_view button) const;
    std::optional<GamepadButton> boundGamepadButton(std::string_view button) const;

    // ---- cursor: the same state as Input's (the window module applies it) ----
    void setCursorLocked(bool locked);
    bool cursorLocked() const;
    void setCursorVisible(bool visible);
    bool cursorVisible() const;

    // Look units per second that a fully deflected right stick adds to "Mouse X"/"Mouse Y".
    void setGamepadLookRate(float unitsPerSecond) { gamepadLookRate_ = unitsPerSecond; }

    // Frame phases, called by the input system after Input has sampled.
    void sample(float unscaledDelta);
    void endFrame();

private:
    // An on-screen hold of a button or key, counted like Input's keys between frames.
    struct Hold {
        bool live = false;
        std::uint8_t presses = 0;
        std::uint8_t releases = 0;
        void set(bool down);
    };
    // The combined state of all sources of one button or key in this frame.
    struct Edges {
        bool held = false, down = false, up = false;
        bool endsHeld = false; // some source still holds it after this frame
        void update(bool heldNow, bool liveAfter);
        void clear();
    };
    struct Axis {
        bool held = false; // an on-screen control owns it
        float value = 0;
    };
    struct Button {
        Hold hold;
        std::vector<Key> keys;
        std::vector<GamepadButton> padButtons;
        Edges edges;
    };
    struct KeyState {
        Hold hold;
        Edges edges;
    };

    Button& button(std::string_view name);
    const Button* findButton(std::string_view name) const;
    float desktopAxis(std::string_view name, bool raw) const;
    // Keyboard and gamepad sources of a kit key: (held this frame, still held after it).
    void hardwareKey(Key key, bool& held, bool& liveAfter) const;

    Input& input_;
    std::map<std::string, Axis, std::less<>> axes_;
    std::map<std::string, Button, std::less<>> buttons_;
    std::array<KeyState, kKeyCount> keys_{};
    float gamepadLookRate_ = 60.0f;
    float lookX_ = 0, lookY_ = 0; // this frame's right-stick look
};

// The running engine's touch-input kit, for code that runs only inside a frame; throws
// std::logic_error when no input system runs (system<VirtualInput>() is null then).
VirtualInput& virtualInput();

} // namespace eng
