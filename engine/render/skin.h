#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace eng {

// Up to four joints of a skin moving one vertex, with their weights (summing to 1).
struct SkinWeights {
    std::array<std::uint16_t, 4> joints{0, 0, 0, 0};
    Vec4 weights{1, 0, 0, 0};
};

// The skeleton of a skinned model: its joints and the nodes above them, as they stand in the file
// (already in the engine's axes). A skinned mesh renderer makes a transform for every node, below
// its own object and named as in the file, so that clips and game code move them by name.
struct Skin {
    static constexpr int kMaxJoints = 64; // what the shaders' joint array holds

    struct Node {
        std::string name;
        int parent = -1; // into nodes; -1 hangs from the model's object
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    std::vector<Node> nodes;       // parents before their children
    std::vector<int> joints;       // per joint, its node
    std::vector<Mat4> inverseBind; // per joint: from the model's space to the joint's, in bind pose
    std::vector<float> reach;      // per joint: how far its vertices lie from it in bind pose

    // The path from the model's object to a node, "Armature/Hips/Spine".
    std::string path(int node) const;
};

// Where a skin carries a point (or, with w = 0, a direction) of a vertex: the weighted sum of its
// joints' matrices applied to it. The shaders do the same with each matrix's top three rows.
Vec3 skinPoint(std::span<const Mat4> jointMatrices, const SkinWeights& w, Vec3 p, float wComponent = 1);

} // namespace eng
