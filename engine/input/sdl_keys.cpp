/*
 * Translates SDL scancodes to Key and back, and SDL controller buttons and axes to the engine's
 * own enums. Letters, digits and function keys are converted by offset, because both enums list
 * them in consecutive runs; the remaining keys go through one table that serves both directions.
 * Codes without a counterpart come out as Key::None, SDL_SCANCODE_UNKNOWN or nullopt, so callers
 * have to expect those results.
 */
#include "engine/input/sdl_keys.h"

#include <SDL2/SDL_gamecontroller.h>

namespace eng {

namespace {
// One row of the table for keys outside the consecutive runs. Several codes may share a Key, but
// then the row order decides which code scancodeFromKey returns.
struct Pair {
    SDL_Scancode code;
    Key key;
};
// Scancodes are physical positions, so W/A/S/D stay where they are on any keyboard layout.
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_GRAVE, Key::BackQuote},
    {SDL_SCANCODE_AC_BACK, Key::AppBack},
};
} // namespace

Key keyFromScancode(SDL_Scancode code) {
    // The offset from A carries over: SDL_SCANCODE_C is 2 past SDL_SCANCODE_A, so it gives Key::A
    // + 2, which is Key::C. Reordering the letters in Key would break this.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL orders the digit row 1 to 9 and then 0, while Key starts with Alpha0. That is why the
    // run begins at 1 and 0 has a line of its own.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code == SDL_SCANCODE_0) return Key::Alpha0;
    // Only F1 to F12 have a Key; F13 and above reach the end and give None.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    for (const auto& p : kPairs)
        if (p.code == code) return p.key;
    // Also the result for numeric keypad digits, which have no row in the table and are not
    // treated as Alpha keys.
    return Key::None;
}

// The inverse of keyFromScancode, except where two codes share a key.
SDL_Scancode scancodeFromKey(Key key) {
    int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (k - static_cast<int>(Key::A)));
    if (key == Key::Alpha0) return SDL_SCANCODE_0;
    // Alpha4 is 3 past Alpha1, so it gives SDL_SCANCODE_1 + 3, which is SDL_SCANCODE_4.
    if (key >= Key::Alpha1 && key <= Key::Alpha9)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (k - static_cast<int>(Key::Alpha1)));
    if (key >= Key::F1 && key <= Key::F12)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (k - static_cast<int>(Key::F1)));
    // The first matching row wins: Key::Return gives the main Return code, since its row stands
    // before the keypad Enter row.
    for (const auto& p : kPairs)
        if (p.key == key) return p.code;
    // Reached by Key::None and Key::Count.
    return SDL_SCANCODE_UNKNOWN;
}

// Spelled out case by case, so the engine's enum order does not have to match SDL's numbering.
// Buttons the engine has no name for, such as paddles, give nullopt.
std::optional<GamepadButton> gamepadButtonFromSdl(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

// Maps the identity of the axis only; scaling the value and flipping its direction are left to the
// callers.
std::optional<GamepadAxis> gamepadAxisFromSdl(std::uint8_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

} // namespace eng
