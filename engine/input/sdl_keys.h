#pragma once

// SDL codes to the engine's keys and gamepad controls (inside the input module only).

#include <cstdint>
#include <optional>

#include <SDL2/SDL_scancode.h>

#include "engine/input/key.h"

namespace eng {

Key keyFromScancode(SDL_Scancode code);
SDL_Scancode scancodeFromKey(Key key);
std::optional<GamepadButton> gamepadButtonFromSdl(std::uint8_t button);
std::optional<GamepadAxis> gamepadAxisFromSdl(std::uint8_t axis);

} // namespace eng
