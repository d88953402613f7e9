#include "engine/render/gltf_loader.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <tiny_gltf.h>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"

namespace eng {

namespace {

// Whether `count` elements of `element` bytes, `stride` apart from `start`, lie inside `size`
// bytes, without any of the products or sums wrapping round.
bool elementsFit(std::size_t start, std::size_t stride, std::size_t count, std::size_t element,
                 std::size_t size) {
    if (count == 0) return start <= size;
    if (start > size || element > size - start) return false;
    return count - 1 <= (stride ? (size - start - element) / stride : size);
}

// The byte range of an accessor inside its buffer, checked against the view and the buffer.
struct AccessorBytes {
    const unsigned char* data;
    std::size_t stride;
};
AccessorBytes accessorBytes(const tinygltf::Model& model, const tinygltf::Accessor& a, std::size_t element,
                            const std::string& where) {
    const tinygltf::BufferView& view = model.bufferViews.at(std::size_t(a.bufferView));
    const auto& data = model.buffers.at(std::size_t(view.buffer)).data;
    if (!elementsFit(view.byteOffset, 1, view.byteLength, 1, data.size()))
        throw LoadError(where + ": a buffer view runs past its buffer");
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    if (!elementsFit(a.byteOffset, stride, a.count, element, view.byteLength))
        throw LoadError(where + ": an accessor runs past its buffer");
    return {data.data() + view.byteOffset + a.byteOffset, stride};
}

// External buffers are asset files beside the model, read through the assets folder's resolver.
struct BufferFiles {
    std::filesystem::path folder;

    std::string nameOf(const std::string& uri) const {
        return std::filesystem::path(uri).has_root_path() ? uri : (folder / uri).string();
    }
    static tinygltf::FsCallbacks callbacks(BufferFiles& files) {
        tinygltf::FsCallbacks fs{};
        // Every name "exists", so that a refused one is reported by the read with its reason.
        fs.FileExists = [](const std::string&, void*) { return true; };
        fs.ExpandFilePath = [](const std::string& path, void*) { return path; };
        fs.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* error, const std::string& uri,
                              void* user) {
            try {
                *out = Assets::readBytes(static_cast<BufferFiles*>(user)->nameOf(uri));
                return true;
            } catch (const LoadError& e) {
                if (error) *error += e.what();
                return false;
            }
        };
        fs.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
            return false;
        };
        fs.user_data = &files;
        return fs;
    }
};

// The elements of an accessor as floats, `components` per element.
std::vector<float> readFloats(const tinygltf::Model& model, int accessorIndex, int components,
                              const std::string& where) {
    const tinygltf::Accessor& a = model.accessors.at(accessorIndex);
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(a.type) != components)
        throw LoadError(where + ": an attribute is not " + std::to_string(components) + " floats per vertex");
    const AccessorBytes bytes = accessorBytes(model, a, components * sizeof(float), where);
    std::vector<float> out(a.count * components);
    for (std::size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * components], bytes.data + i * bytes.stride, components * sizeof(float));
    return out;
}

std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessorIndex,
                                       const std::string& where) {
    const tinygltf::Accessor& a = model.accessors.at(accessorIndex);
    const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size != 1 && size != 2 && size != 4) throw LoadError(where + ": unsupported index type");
    if (tinygltf::GetNumComponentsInType(a.type) != 1) throw LoadError(where + ": indices are not scalars");
    const AccessorBytes bytes = accessorBytes(model, a, std::size_t(size), where);
    std::vector<std::uint32_t> out(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = bytes.data + i * bytes.stride;
        if (size == 1)
            out[i] = *p;
        else if (size == 2)
            out[i] = std::uint32_t(p[0] | (p[1] << 8));
        else
            std::memcpy(&out[i], p, 4);
    }
    return out;
}

} // namespace

std::shared_ptr<Mesh> loadGltfMesh(const std::filesystem::path& file, std::string_view name) {
    const std::string where = "model '" + std::string(name) + "'";
    const std::vector<std::uint8_t> bytes = Assets::readFile(file, name);
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        throw LoadError(where + ": the file is too large");
    tinygltf::TinyGLTF reader;
    BufferFiles files{std::filesystem::path(Assets::fileOf(name)).parent_path()};
    reader.SetFsCallbacks(BufferFiles::callbacks(files));
    // Meshes take no images from the model: materials name their own textures.
    reader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string error, warning;
    const bool binary = file.extension() == ".glb";
    const auto length = static_cast<unsigned int>(bytes.size());
    bool ok = binary ? reader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), length, "")
                     : reader.LoadASCIIFromString(&model, &error, &warning,
                                                  reinterpret_cast<const char*>(bytes.data()), length, "");
    if (!ok)
        throw LoadError(
            where + ": " +
            (error.empty() ? "not a glTF file" : Assets::describeJsonError(std::runtime_error(error))));
    if (model.meshes.empty()) throw LoadError(where + ": the file has no mesh");
    const tinygltf::Mesh* picked = &model.meshes.front();
    if (const std::string_view item = Assets::itemOf(name); !item.empty()) {
        const auto found = std::find_if(model.meshes.begin(), model.meshes.end(),
                                        [item](const tinygltf::Mesh& m) { return m.name == item; });
        if (found == model.meshes.end()) throw LoadError(where + ": the file has no mesh of that name");
        picked = &*found;
    }

    auto mesh = std::make_shared<Mesh>();
    try {
        for (const tinygltf::Primitive& prim : picked->primitives) {
            if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
            auto pos = prim.attributes.find("POSITION");
            if (pos == prim.attributes.end()) throw LoadError(where + ": a primitive has no positions");
            std::vector<float> p = readFloats(model, pos->second, 3, where);
            std::vector<float> n, uv;
            if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
                n = readFloats(model, it->second, 3, where);
            if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
                uv = readFloats(model, it->second, 2, where);
            const std::size_t count = p.size() / 3;
            std::vector<std::uint32_t> idx;
            if (prim.indices >= 0) {
                idx = readIndices(model, prim.indices, where);
            } else {
                idx.resize(count);
                for (std::size_t i = 0; i < count; ++i)
                    idx[i] = std::uint32_t(i);
            }
            for (std::uint32_t i : idx)
                if (i >= count) throw LoadError(where + ": an index points past the vertices");

            // glTF is right-handed with +Z towards the viewer; our world is left-handed with +Z
            // forward. Mirroring Z keeps the model's look and turns its winding the other way.
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (std::size_t i = 0; i < count; ++i) {
                Vertex v;
                v.position = {p[i * 3], p[i * 3 + 1], -p[i * 3 + 2]};
                v.normal = n.empty() ? Vec3(0) : Vec3(n[i * 3], n[i * 3 + 1], -n[i * 3 + 2]);
                v.uv = uv.empty() ? Vec2(0) : Vec2(uv[i * 2], 1 - uv[i * 2 + 1]);
                mesh->vertices.push_back(v);
            }
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                std::uint32_t a = base + idx[t], b = base + idx[t + 2], c = base + idx[t + 1];
                mesh->indices.insert(mesh->indices.end(), {a, b, c});
                if (n.empty()) {
                    auto& va = mesh->vertices[a];
                    auto& vb = mesh->vertices[b];
                    auto& vc = mesh->vertices[c];
                    Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
                    va.normal += face;
                    vb.normal += face;
                    vc.normal += face;
                }
            }
        }
    } catch (const std::out_of_range&) {
        throw LoadError(where + ": a reference inside the file is out of range");
    }
    if (mesh->indices.empty()) throw LoadError(where + ": the first mesh has no triangles");
    for (Vertex& v : mesh->vertices)
        v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : Vec3(0, 1, 0);
    return mesh;
}

} // namespace eng
