#pragma once

#include "engine/math/types.h"

namespace eng {

// One live particle's motion and life. How it is drawn (where, how wide, its colour, its turn) is
// the billboard at the same index of its system's billboards().
struct Particle {
    Vec3 velocity{0, 0, 0};    // in the simulation space
    Vec3 simPosition{0, 0, 0}; // in the simulation space (local to the system, or world)
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float angularVelocity = 0; // degrees per second
    Color startColor;
};

} // namespace eng
