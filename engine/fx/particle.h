#pragma once

#include "engine/math/types.h"

namespace eng {

// One live particle. The renderer draws each as a camera-facing quad: centred on `position`
// (world space, whatever the system's simulation space), `size` units wide, tinted by `color`
// (alpha included), turned by `rotation` degrees about the view axis.
struct Particle {
    Vec3 position{0, 0, 0};
    float size = 1;
    Color color;
    float rotation = 0;

    // Simulation state; the renderer need not read it.
    Vec3 velocity{0, 0, 0};    // in the simulation space
    Vec3 simPosition{0, 0, 0}; // in the simulation space (local to the system, or world)
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float angularVelocity = 0; // degrees per second
    Color startColor;
};

} // namespace eng
