#pragma once

// Reading the parts of a glTF 2.0 model with every reference and byte range checked: each
// function throws LoadError naming `where` for a fault in the file, never reads outside it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tiny_gltf.h>

#include "engine/math/matrix.h"
#include "engine/math/types.h"

namespace eng::gltf {

// The parsed file (.gltf with its buffers beside it under the assets folder, or .glb). The last
// few .glb files read are kept, by path, size and time of change: the parts and clips of a character,
// each its own asset ("models/person.glb#Head", "#Walk"), parse their file once, not once each.
std::shared_ptr<const tinygltf::Model> readModel(const std::filesystem::path& file, std::string_view name,
                                                 const std::string& where);
// Reads a .glb file into those kept, for a readModel to come (a scene's prefetch, on a worker
// thread), and gives it (null when it is kept or being read already, or fails). One being read
// already is not read twice: a readModel of it waits for the read. Faults are left for the
// readModel to report.
std::shared_ptr<const tinygltf::Model> readModelAhead(const std::filesystem::path& file, std::string_view name);
// Builds the clips of a .glb file read ahead, for the load of its clips to come ("models/man.glb#Walk").
void readClipsAhead(const std::filesystem::path& file, std::string_view name, const tinygltf::Model& model);

// An accessor's elements, `components` per element, as floats (float accessors only), as
// unsigned integers (unsigned byte or short accessors), as indices (any unsigned scalar), or as
// weights (floats, or normalised unsigned bytes or shorts).
std::vector<float> readFloats(const tinygltf::Model& model, int accessorIndex, int components,
                              const std::string& where);
std::vector<std::uint32_t> readUnsigned(const tinygltf::Model& model, int accessorIndex, int components,
                                        const std::string& where);
std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessorIndex,
                                       const std::string& where);
std::vector<float> readNormalised(const tinygltf::Model& model, int accessorIndex, int components,
                                  const std::string& where);

// Each node's parent (-1 for a root); a node with two parents or a loop is refused.
std::vector<int> nodeParents(const tinygltf::Model& model, const std::string& where);
// A node's name ("node3" when it has none; a slash in it becomes "_"), and its path from the
// scene's root, "Armature/Hips".
std::string nodeName(const tinygltf::Model& model, int node);
std::string nodePath(const tinygltf::Model& model, const std::vector<int>& parents, int node);

// glTF is right-handed with +Z towards the viewer; our world is left-handed with +Z forward. These
// carry a matrix, a rotation (x, y, z, w as in the file) and a node's pose across by mirroring Z.
Mat4 mirrorZ(const Mat4& m);
Quat mirrorZ(float x, float y, float z, float w);
math::TrsParts localPose(const tinygltf::Node& node);

} // namespace eng::gltf
