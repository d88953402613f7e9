#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace eng {

// Reads the first mesh of a glTF 2.0 file (.gltf with its buffers, or .glb): every triangle
// primitive merged into one mesh, with positions, normals (made flat when the file has none) and
// the first texture coordinates. When a node draws that mesh with a skin, the mesh carries the skin
// and each vertex's joints and weights (JOINTS_0, WEIGHTS_0), and takes in every other mesh drawn
// with the same skin (the parts of a character). A name ending in '#' and a mesh's name
// ("models/man.glb#Coat") reads that mesh alone, with its skin. Throws LoadError naming the file
// for a bad or unsupported one.
std::shared_ptr<Mesh> loadGltfMesh(const std::filesystem::path& file, std::string_view name);

} // namespace eng
