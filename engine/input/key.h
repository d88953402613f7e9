#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// Keyboard keys the game can ask about, independent of SDL. Names (keyName / keyFromName) are
// the spelling used in scene files and play scripts: "A", "Alpha1", "Space", "LeftShift", ...
enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Semicolon,
    Quote,
    LeftBracket,
    RightBracket,
    Backslash,
    BackQuote,
    // The device's back key (Android). It also presses Escape, and Input::backDown is either of them.
    AppBack,
    Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

std::string_view keyName(Key key);
// Case-insensitive; also accepts "Shift" (LeftShift), "Ctrl"/"Control" (LeftControl), "Enter"
// (Return), "Esc", "Up"/"Down"/"Left"/"Right" and single digits "0".."9".
std::optional<Key> keyFromName(std::string_view name);

// Mouse buttons, numbered as scripts and the UI use them.
enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };
constexpr int kMouseButtonCount = 3;

// Gamepad buttons and axes in SDL game-controller layout (south button = A).
enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// As printed on a pad, for on-screen hints: "A", "X", "LB", "RB", "LS", "Start", ...
std::string_view gamepadButtonLabel(GamepadButton button);

} // namespace eng
