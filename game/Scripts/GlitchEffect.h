#pragma once

// Kept with the camera effects for the scenes that name it; it has no state and does nothing.
class GlitchEffect {
public:
    GlitchEffect() = default;
};
