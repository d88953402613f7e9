#pragma once

// Helpers that turn collider shapes into world-space triangles for the navigation bake.

#include <vector>

#include "engine/math/types.h"

namespace eng::shape_triangles {

// The eight corners (local, already offset and scaled by the caller's mapping) as 12 triangles
// wound so that each faces away from the box's centre.
void addBox(const Vec3 corners[8], std::vector<Vec3>& vertices, std::vector<int>& indices);

} // namespace eng::shape_triangles
