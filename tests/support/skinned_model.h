#pragma once

// A small skinned model written as a .glb by the test: a strip two units tall standing on the
// origin, bent by two joints under an "Armature" node, "Root" at the foot and "Tip" one unit up.
// Its six vertices are two to a row at heights 0, 1 and 2: the bottom row follows Root, the top
// row Tip, the middle row both by half. `faults` spoils one part of it to check that loading
// refuses it.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

struct SkinnedModelFaults {
    int jointOfTopRow = 1; // index into the skin's joints
    int weightCount = 6;   // vertices the weights accessor holds
    int inverseBindCount = 2;
    int jointCount = 2; // more than two repeats Tip
    bool normalisedByteWeights = false;
    bool withWeights = true;
    std::string interpolation = "LINEAR";
    bool withHat = false; // a second mesh on the same skin: a triangle on top, following Tip
};

class GlbWriter {
public:
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};

    // Appends the bytes as a buffer view and an accessor over it; returns the accessor's index.
    int accessor(const void* data, std::size_t bytes, int componentType, const char* type, std::size_t count,
                 bool normalised = false) {
        while (bin_.size() % 4)
            bin_.push_back(0);
        const std::size_t offset = bin_.size();
        bin_.resize(offset + bytes);
        std::memcpy(bin_.data() + offset, data, bytes);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        nlohmann::json a = {{"bufferView", doc["bufferViews"].size() - 1},
                            {"componentType", componentType},
                            {"type", type},
                            {"count", count}};
        if (normalised) a["normalized"] = true;
        doc["accessors"].push_back(a);
        return int(doc["accessors"].size() - 1);
    }
    template <class T>
    int accessor(const std::vector<T>& v, int componentType, const char* type, std::size_t count,
                 bool normalised = false) {
        return accessor(v.data(), v.size() * sizeof(T), componentType, type, count, normalised);
    }

    void write(const std::filesystem::path& file) {
        while (bin_.size() % 4)
            bin_.push_back(0);
        doc["buffers"] = {{{"byteLength", bin_.size()}}};
        std::string json = doc.dump();
        while (json.size() % 4)
            json.push_back(' ');
        std::ofstream out(file, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        u32(0x46546C67);
        u32(2);
        u32(std::uint32_t(12 + 8 + json.size() + 8 + bin_.size()));
        u32(std::uint32_t(json.size()));
        u32(0x4E4F534A);
        out.write(json.data(), std::streamsize(json.size()));
        u32(std::uint32_t(bin_.size()));
        u32(0x004E4942);
        out.write(reinterpret_cast<const char*>(bin_.data()), std::streamsize(bin_.size()));
    }

private:
    std::vector<std::uint8_t> bin_;
};

constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedShort = 5123;

// The strip, with three clips of one second: "Straight" holds Tip unturned, "Bent" holds it
// turned 90 degrees about the file's +Z (a quarter turn towards -X), "Swing" turns it from the
// one to the other.
inline void writeSkinnedStrip(const std::filesystem::path& file, const SkinnedModelFaults& f = {}) {
    GlbWriter w;
    const std::vector<float> positions = {-0.5f, 0, 0, 0.5f,  0, 0, -0.5f, 1, 0,
                                          0.5f,  1, 0, -0.5f, 2, 0, 0.5f,  2, 0};
    const std::vector<std::uint16_t> indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
    const auto top = std::uint16_t(f.jointOfTopRow);
    const std::vector<std::uint16_t> joints = {0, 0, 0, 0, 0,   0, 0, 0, 0,   1, 0, 0,
                                               0, 1, 0, 0, top, 0, 0, 0, top, 0, 0, 0};
    std::vector<float> weights = {1,    0,    0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0,
                                  0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1,    0,    0, 0};
    weights.resize(std::size_t(f.weightCount) * 4);
    nlohmann::json attributes = {{"POSITION", w.accessor(positions, kFloat, "VEC3", 6)},
                                 {"JOINTS_0", w.accessor(joints, kUnsignedShort, "VEC4", 6)}};
    if (f.withWeights) {
        if (f.normalisedByteWeights) {
            std::vector<std::uint8_t> bytes;
            for (float x : weights)
                bytes.push_back(std::uint8_t(x * 200)); // sums to 200 of 255: loading scales them to one
            attributes["WEIGHTS_0"] = w.accessor(bytes, kUnsignedByte, "VEC4", weights.size() / 4, true);
        } else {
            attributes["WEIGHTS_0"] = w.accessor(weights, kFloat, "VEC4", weights.size() / 4);
        }
    }
    nlohmann::json primitive = {{"attributes", attributes},
                                {"indices", w.accessor(indices, kUnsignedShort, "SCALAR", 12)}};
    w.doc["meshes"] = nlohmann::json::array({{{"primitives", nlohmann::json::array({primitive})}}});
    if (f.withHat) {
        const std::vector<float> hat = {-0.5f, 2, 0, 0.5f, 2, 0, 0, 2.5f, 0};
        const std::vector<std::uint8_t> hatJoints = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        const std::vector<float> hatWeights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        nlohmann::json hatAttributes = {{"POSITION", w.accessor(hat, kFloat, "VEC3", 3)},
                                        {"JOINTS_0", w.accessor(hatJoints, kUnsignedByte, "VEC4", 3)},
                                        {"WEIGHTS_0", w.accessor(hatWeights, kFloat, "VEC4", 3)}};
        w.doc["meshes"].push_back({{"primitives", nlohmann::json::array({{{"attributes", hatAttributes}}})}});
    }
    std::vector<float> inverseBind;
    for (int j = 0; j < f.inverseBindCount; ++j) {
        const float y = j == 0 ? 0.0f : -1.0f; // Root stands at the origin, Tip one up
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1};
        inverseBind.insert(inverseBind.end(), m, m + 16);
    }
    nlohmann::json jointNodes = {1, 2};
    for (int j = 2; j < f.jointCount; ++j)
        jointNodes.push_back(2);
    w.doc["skins"] = {
        {{"joints", jointNodes},
         {"inverseBindMatrices", w.accessor(inverseBind, kFloat, "MAT4", std::size_t(f.inverseBindCount))}}};
    w.doc["nodes"] = {{{"name", "Armature"}, {"children", {1}}},
                      {{"name", "Root"}, {"children", {2}}},
                      {{"name", "Tip"}, {"translation", {0, 1, 0}}},
                      {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}};
    if (f.withHat) w.doc["nodes"].push_back({{"name", "Hat"}, {"mesh", 1}, {"skin", 0}});
    w.doc["scenes"] = {{{"nodes", f.withHat ? nlohmann::json{0, 3, 4} : nlohmann::json{0, 3}}}};
    w.doc["scene"] = 0;
    const std::vector<float> times = {0, 1};
    const float s = 0.70710678f;
    const std::vector<float> straight = {0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<float> bent = {0, 0, s, s, 0, 0, s, s};
    const int t = w.accessor(times, kFloat, "SCALAR", 2);
    auto clip = [&](const char* name, const std::vector<float>& rotations) {
        return nlohmann::json{
            {"name", name},
            {"samplers",
             {{{"input", t},
               {"output", w.accessor(rotations, kFloat, "VEC4", 2)},
               {"interpolation", f.interpolation}}}},
            {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}};
    };
    const std::vector<float> swing = {0, 0, 0, 1, 0, 0, s, s};
    w.doc["animations"] = {clip("Straight", straight), clip("Bent", bent), clip("Swing", swing)};
    w.write(file);
}

} // namespace test

namespace test {

// A character-sized stand-in for benchmarks: a chain of `joints` joints ("J0" under "Armature",
// each the parent of the next, 5 cm apart), a ring of four vertices at each joint shared with the
// one below, and two looping clips of one second, "Idle" and "Walk", that turn every joint (and
// move the first) through three keys.
inline void writeSkinnedChain(const std::filesystem::path& file, int joints) {
    GlbWriter w;
    std::vector<float> positions;
    std::vector<std::uint16_t> jointIds, indices;
    std::vector<float> weights, inverseBind;
    const float step = 0.05f;
    for (int j = 0; j < joints; ++j) {
        const float y = float(j) * step;
        for (int k = 0; k < 4; ++k) {
            positions.insert(positions.end(), {k % 2 ? 0.1f : -0.1f, y, k / 2 ? 0.1f : -0.1f});
            jointIds.insert(jointIds.end(), {std::uint16_t(j), std::uint16_t(j > 0 ? j - 1 : 0), 0, 0});
            weights.insert(weights.end(), {j > 0 ? 0.7f : 1.0f, j > 0 ? 0.3f : 0.0f, 0, 0});
        }
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -y, 0, 1};
        inverseBind.insert(inverseBind.end(), m, m + 16);
        if (j == 0) continue;
        for (int k = 0; k < 4; ++k) {
            const int next = (k + 1) % 4;
            const auto a = std::uint16_t((j - 1) * 4 + k), b = std::uint16_t((j - 1) * 4 + next);
            indices.insert(indices.end(),
                           {a, b, std::uint16_t(b + 4), a, std::uint16_t(b + 4), std::uint16_t(a + 4)});
        }
    }
    const std::size_t vertices = positions.size() / 3;
    nlohmann::json attributes = {{"POSITION", w.accessor(positions, kFloat, "VEC3", vertices)},
                                 {"JOINTS_0", w.accessor(jointIds, kUnsignedShort, "VEC4", vertices)},
                                 {"WEIGHTS_0", w.accessor(weights, kFloat, "VEC4", vertices)}};
    nlohmann::json primitive = {{"attributes", attributes},
                                {"indices", w.accessor(indices, kUnsignedShort, "SCALAR", indices.size())}};
    w.doc["meshes"] = nlohmann::json::array({{{"primitives", nlohmann::json::array({primitive})}}});
    nlohmann::json nodes = nlohmann::json::array({{{"name", "Armature"}, {"children", {1}}}});
    nlohmann::json jointNodes = nlohmann::json::array();
    for (int j = 0; j < joints; ++j) {
        nlohmann::json n = {{"name", "J" + std::to_string(j)}, {"translation", {0, j ? step : 0, 0}}};
        if (j + 1 < joints) n["children"] = {j + 2};
        nodes.push_back(n);
        jointNodes.push_back(j + 1);
    }
    nodes.push_back({{"name", "Body"}, {"mesh", 0}, {"skin", 0}});
    w.doc["nodes"] = nodes;
    w.doc["scenes"] = {{{"nodes", {0, joints + 1}}}};
    w.doc["skins"] = {
        {{"joints", jointNodes},
         {"inverseBindMatrices", w.accessor(inverseBind, kFloat, "MAT4", std::size_t(joints))}}};
    const std::vector<float> times = {0, 0.5f, 1};
    const int t = w.accessor(times, kFloat, "SCALAR", 3);
    auto clip = [&](const char* name, int axis) {
        nlohmann::json samplers = nlohmann::json::array(), channels = nlohmann::json::array();
        for (int j = 0; j < joints; ++j) {
            const float s = 0.05f + 0.001f * float(j), c = std::sqrt(1 - s * s);
            std::vector<float> q = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
            q[std::size_t(4 + axis)] = s;
            q[7] = c;
            samplers.push_back({{"input", t}, {"output", w.accessor(q, kFloat, "VEC4", 3)}});
            channels.push_back({{"sampler", j}, {"target", {{"node", j + 1}, {"path", "rotation"}}}});
        }
        const std::vector<float> bob = {0, 0, 0, 0, 0.03f, 0, 0, 0, 0};
        samplers.push_back({{"input", t}, {"output", w.accessor(bob, kFloat, "VEC3", 3)}});
        channels.push_back({{"sampler", joints}, {"target", {{"node", 1}, {"path", "translation"}}}});
        return nlohmann::json{{"name", name}, {"samplers", samplers}, {"channels", channels}};
    };
    w.doc["animations"] = {clip("Idle", 0), clip("Walk", 2)};
    w.write(file);
}

} // namespace test
