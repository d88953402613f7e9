/*
 * Parses glTF files and copies their accessors and node poses into the engine's own form.
 * readModel gives the parsed model, with .glb files going through a shared cache; the read
 * functions then check an accessor's type, have accessorBytes check its byte range, and copy its
 * elements out one stride at a time. nodeParents has to accept the hierarchy before nodePath walks
 * it, and localPose mirrors each node into the engine's left-handed space.
 */
#include "engine/render/gltf_access.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/file_cache.h"
#include "engine/core/load_context.h"
#include "engine/math/matrix.h"

namespace eng::gltf {

namespace {

// Whether `count` elements of `element` bytes, `stride` apart from `start`, lie inside `size`
// bytes, without any of the products or sums wrapping round.
bool elementsFit(std::size_t start, std::size_t stride, std::size_t count, std::size_t element,
                 std::size_t size) {
    if (count == 0) return start <= size;
    // Subtracts only after comparing, so the unsigned differences cannot wrap.
    if (start > size || element > size - start) return false;
    // The last element needs its own bytes but not a full stride after it. With 48 bytes, a stride
    // of 12 and elements of 12, (48 - 12) / 12 = 3, so 4 elements fit and a fifth is refused.
    return count - 1 <= (stride ? (size - start - element) / stride : size);
}

// The byte range of an accessor inside its buffer, checked against the view and the buffer.
struct AccessorBytes {
    // Points into the model's own buffer, so it is good only while the model lives.
    const unsigned char* data;
    std::size_t stride;
};
AccessorBytes accessorBytes(const tinygltf::Model& model, const tinygltf::Accessor& a, std::size_t element,
                            const std::string& where) {
    const tinygltf::BufferView& view = model.bufferViews.at(std::size_t(a.bufferView));
    const auto& data = model.buffers.at(std::size_t(view.buffer)).data;
    // The view is checked against its buffer first; the accessor is then checked against the view
    // alone, and the two together keep the final pointer inside the buffer.
    if (!elementsFit(view.byteOffset, 1, view.byteLength, 1, data.size()))
        throw LoadError(where + ": a buffer view runs past its buffer");
    // A stride of 0 in the file means the elements are tightly packed.
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    if (!elementsFit(a.byteOffset, stride, a.count, element, view.byteLength))
        throw LoadError(where + ": an accessor runs past its buffer");
    return {data.data() + view.byteOffset + a.byteOffset, stride};
}

// External buffers are asset files beside the model, read through the assets folder's resolver.
struct BufferFiles {
    std::filesystem::path folder;

    std::string nameOf(const std::string& uri) const {
        // A relative uri is taken from the model's folder: "man.bin" named by "models/man.gltf"
        // becomes "models/man.bin".
        return std::filesystem::path(uri).has_root_path() ? uri : (folder / uri).string();
    }
    static tinygltf::FsCallbacks callbacks(BufferFiles& files) {
        tinygltf::FsCallbacks fs{};
        // Every name "exists", so that a refused one is reported by the read with its reason.
        fs.FileExists = [](const std::string&, void*) { return true; };
        fs.ExpandFilePath = [](const std::string& path, void*) { return path; };
        fs.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* error, const std::string& uri,
                              void* user) {
            // The parser expects failure as a false return with a text, so a LoadError is turned
            // into that here, and its reason is kept in the error string.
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
        // Held by address: the BufferFiles must outlive the load that uses these callbacks.
        fs.user_data = &files;
        return fs;
    }
};

} // namespace

// The elements of an accessor as floats, `components` per element.
std::vector<float> readFloats(const tinygltf::Model& model, int accessorIndex, int components,
                              const std::string& where) {
    const tinygltf::Accessor& a = model.accessors.at(accessorIndex);
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(a.type) != components)
        throw LoadError(where + ": an attribute is not " + std::to_string(components) + " floats per vertex");
    const AccessorBytes bytes = accessorBytes(model, a, components * sizeof(float), where);
    std::vector<float> out(a.count * components);
    // Steps by stride, as attributes may be interleaved, and uses memcpy because the source bytes
    // need not be aligned for a float.
    for (std::size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * components], bytes.data + i * bytes.stride, components * sizeof(float));
    return out;
}

// Widens indices of one, two or four bytes to 32 bits. Two-byte ones are put together low byte
// first: bytes 44 and 1 give 44 + 256 = 300.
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

namespace {
// Declared ahead of its body because readModel and readModelAhead call it first.
tinygltf::Model parseModel(const std::filesystem::path& file, std::string_view name,
                           const std::string& where);

// The .glb files read: the last few asked for, and those read ahead for a scene until asked for.
// A .gltf takes its buffers from other files, which may change on their own: it is not kept.
FileCache<tinygltf::Model>& models() {
    // A function-local static is built on first use, and its construction is thread-safe, which
    // matters as a worker thread may be the first to ask.
    static FileCache<tinygltf::Model> cache(8, 32);
    return cache;
}
} // namespace

std::shared_ptr<const tinygltf::Model> readModel(const std::filesystem::path& file, std::string_view name,
                                                 const std::string& where) {
    // Handed to the cache as a callable, so a .glb already kept is not parsed again. Its captures
    // are references, valid only during this call.
    const auto read = [&] { return parseModel(file, name, where); };
    if (file.extension() != ".glb") return std::make_shared<const tinygltf::Model>(read());
    return models().get(file, read);
}

std::shared_ptr<const tinygltf::Model> readModelAhead(const std::filesystem::path& file, std::string_view name) {
    if (file.extension() != ".glb") return nullptr;
    // There is no caller's context yet, so the asset's name stands in for `where` in messages.
    return models().readAhead(file, [&] { return parseModel(file, name, std::string(name)); });
}

namespace {
tinygltf::Model parseModel(const std::filesystem::path& file, std::string_view name,
                           const std::string& where) {
    const std::vector<std::uint8_t> bytes = Assets::readFile(file, name);
    // The parser takes its length as an unsigned int, so a larger size would be cut short by the
    // cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        throw LoadError(where + ": the file is too large");
    tinygltf::TinyGLTF reader;
    // The folder comes from the asset name rather than the path on disk, since buffers are read by
    // asset name too.
    BufferFiles files{std::filesystem::path(name).parent_path()};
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
    return model;
}
} // namespace

std::vector<std::uint32_t> readUnsigned(const tinygltf::Model& model, int accessorIndex, int components,
                                        const std::string& where) {
    const tinygltf::Accessor& a = model.accessors.at(std::size_t(accessorIndex));
    const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    const bool isUnsigned = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                            a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    if (!isUnsigned || tinygltf::GetNumComponentsInType(a.type) != components)
        throw LoadError(where + ": an attribute is not " + std::to_string(components) +
                        " unsigned bytes or shorts per vertex");
    const AccessorBytes bytes = accessorBytes(model, a, std::size_t(size * components), where);
    std::vector<std::uint32_t> out(a.count * std::size_t(components));
    for (std::size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < components; ++c) {
            // Offset of one component: with four shorts per element and a stride of 8, component 3
            // of element 2 lies at 2 * 8 + 3 * 2 = 22.
            const unsigned char* p = bytes.data + i * bytes.stride + std::size_t(c * size);
            out[i * std::size_t(components) + std::size_t(c)] =
                size == 1 ? *p : std::uint32_t(p[0] | (p[1] << 8));
        }
    return out;
}

std::vector<float> readNormalised(const tinygltf::Model& model, int accessorIndex, int components,
                                  const std::string& where) {
    const tinygltf::Accessor& a = model.accessors.at(std::size_t(accessorIndex));
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
        return readFloats(model, accessorIndex, components, where);
    // Without the flag the numbers are plain counts, and dividing them would give wrong weights.
    if (!a.normalized) throw LoadError(where + ": an attribute of whole numbers is not marked normalised");
    // The largest value maps to 1, so a byte of 51 gives 0.2. Types other than unsigned byte and
    // short also get 65535 here, but readUnsigned refuses them before it is used.
    const float top = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 255.0f : 65535.0f;
    const std::vector<std::uint32_t> raw = readUnsigned(model, accessorIndex, components, where);
    std::vector<float> out(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        out[i] = float(raw[i]) / top;
    return out;
}

std::vector<int> nodeParents(const tinygltf::Model& model, const std::string& where) {
    std::vector<int> parents(model.nodes.size(), -1);
    for (std::size_t n = 0; n < model.nodes.size(); ++n)
        for (int c : model.nodes[n].children) {
            if (c < 0 || std::size_t(c) >= model.nodes.size())
                throw LoadError(where + ": a node's child is out of range");
            // Also catches a child listed twice by the same node, as its parent is already set by
            // then.
            if (parents[std::size_t(c)] != -1 || std::size_t(c) == n)
                throw LoadError(where + ": a node has two parents");
            parents[std::size_t(c)] = int(n);
        }
    // No loops: every chain of parents ends within the node count.
    for (std::size_t n = 0; n < parents.size(); ++n) {
        // A chain without a loop has fewer steps than there are nodes. If two nodes are each
        // other's child, the third step exceeds 2 and the file is refused.
        std::size_t steps = 0;
        for (int p = parents[n]; p >= 0; p = parents[std::size_t(p)])
            if (++steps > parents.size()) throw LoadError(where + ": the nodes' parents form a loop");
    }
    return parents;
}

std::string nodeName(const tinygltf::Model& model, int node) {
    std::string n = model.nodes[std::size_t(node)].name;
    if (n.empty()) return "node" + std::to_string(node);
    std::replace(n.begin(), n.end(), '/', '_'); // a slash would split the path it is found by
    return n;
}

// Builds the path from the node upwards, putting each parent in front. `parents` must come from
// nodeParents for the same model: the walk has no limit of its own and relies on there being no
// loop.
std::string nodePath(const tinygltf::Model& model, const std::vector<int>& parents, int node) {
    std::string out = nodeName(model, node);
    for (int p = parents[std::size_t(node)]; p >= 0; p = parents[std::size_t(p)])
        out = nodeName(model, p) + "/" + out;
    return out;
}

// Equals S * m * S, where S scales Z by -1. Entries in just one of the Z row and Z column change
// sign, so a Z translation of 5 becomes -5, while the entry in both is negated twice and stays.
Mat4 mirrorZ(const Mat4& m) {
    Mat4 out = m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c == 2) != (r == 2)) out[c][r] = -out[c][r];
    return out;
}

// Mirroring Z reverses turns about X and Y and keeps those about Z. Quat takes w first, unlike the
// file's order.
Quat mirrorZ(float x, float y, float z, float w) {
    return glm::normalize(Quat(w, -x, -y, z));
}

math::TrsParts localPose(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        // The file stores columns one after another: entry 14 goes to column 3, row 2, the Z
        // translation.
        for (int i = 0; i < 16; ++i)
            m[i / 4][i % 4] = float(n.matrix[std::size_t(i)]);
        return math::decompose(mirrorZ(m));
    }
    // Parts the node leaves out keep the defaults of TrsParts.
    math::TrsParts p;
    if (n.translation.size() == 3)
        p.position = {float(n.translation[0]), float(n.translation[1]), -float(n.translation[2])};
    if (n.rotation.size() == 4)
        p.rotation =
            mirrorZ(float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3]));
    // Scale needs no sign change, as mirroring on both sides leaves the diagonal as it was.
    if (n.scale.size() == 3) p.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    return p;
}

} // namespace eng::gltf
