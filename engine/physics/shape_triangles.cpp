/*
 * Adds one box to a shared triangle list: its corners join the vertices, and its six faces add two
 * triangles each to the indices. Faces are checked one at a time against the average corner, so
 * corners mirrored by a negative scale still give outward faces.
 */
#include "engine/physics/shape_triangles.h"

#include <glm/glm.hpp>

namespace eng::shape_triangles {

// Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
void addBox(const Vec3 corners[8], std::vector<Vec3>& vertices, std::vector<int>& indices) {
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    // Indices start after the vertices already in the list, so several shapes can share it.
    int base = static_cast<int>(vertices.size());
    Vec3 middle(0);
    for (int i = 0; i < 8; ++i) {
        vertices.push_back(corners[i]);
        middle += corners[i] / 8.0f;
    }
    for (const auto& f : kFaces) {
        Vec3 faceMiddle = (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) / 4.0f;
        Vec3 normal = glm::cross(corners[f[1]] - corners[f[0]], corners[f[2]] - corners[f[0]]);
        bool flip = glm::dot(normal, faceMiddle - middle) < 0;
        int a = f[0], b = flip ? f[2] : f[1], c = flip ? f[1] : f[2];
        int d = f[3];
        indices.insert(indices.end(), {base + a, base + b, base + c});
        if (flip)
            indices.insert(indices.end(), {base + a, base + d, base + f[2]});
        else
            indices.insert(indices.end(), {base + a, base + f[2], base + d});
    }
}

} // namespace eng::shape_triangles
