#include "engine/render/gltf_access.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/math/matrix.h"

namespace eng::gltf {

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

namespace {
// A .glb file read (or being read, by this thread or another), by path, size and time of change.
struct CachedModel {
    std::filesystem::path file;
    std::uintmax_t size;
    std::filesystem::file_time_type changed;
    std::shared_future<std::shared_ptr<const tinygltf::Model>> model;
    long id;
    bool ahead; // read ahead for a scene and not asked for yet
};
// Models asked for are kept up to the first limit; read ahead and not yet asked for, up to the second.
constexpr std::size_t kCachedModels = 8;
constexpr std::size_t kModelsAhead = 32;
std::mutex g_cacheMutex;
std::deque<CachedModel> g_cache; // the most recently read first
long g_nextId = 0;

tinygltf::Model parseModel(const std::filesystem::path& file, std::string_view name,
                           const std::string& where);

// Drops the oldest entries past the limits. Called with the lock held.
void trimCache() {
    std::size_t asked = 0, ahead = 0;
    std::erase_if(g_cache, [&](const CachedModel& m) {
        return m.ahead ? ++ahead > kModelsAhead : ++asked > kCachedModels;
    });
}

void forget(long id) {
    std::lock_guard lock(g_cacheMutex);
    std::erase_if(g_cache, [id](const CachedModel& m) { return m.id == id; });
}

// The file's model: kept, being read by another thread (then waited for), or read now. `ahead`:
// read for later, by a scene's prefetch, on a worker thread.
std::shared_ptr<const tinygltf::Model> cachedModel(const std::filesystem::path& file, std::string_view name,
                                                   const std::string& where, bool ahead) {
    // A .gltf takes its buffers from other files, which may change on their own: only a .glb,
    // whole in one file, is kept (and only its size and time are looked up).
    const bool glb = file.extension() == ".glb";
    std::error_code sizeError, timeError;
    const std::uintmax_t size = glb ? std::filesystem::file_size(file, sizeError) : 0;
    const auto changed =
        glb ? std::filesystem::last_write_time(file, timeError) : std::filesystem::file_time_type{};
    if (!glb || sizeError || timeError) {
        if (ahead) return nullptr;
        return std::make_shared<const tinygltf::Model>(parseModel(file, name, where));
    }
    std::shared_future<std::shared_ptr<const tinygltf::Model>> pending;
    std::promise<std::shared_ptr<const tinygltf::Model>> reading;
    long id = 0;
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const CachedModel& m) {
            return m.file == file && m.size == size && m.changed == changed;
        });
        if (it != g_cache.end()) {
            CachedModel hit = *it;
            hit.ahead = hit.ahead && ahead;
            g_cache.erase(it);
            g_cache.push_front(hit);
            pending = hit.model;
        } else {
            id = ++g_nextId;
            g_cache.push_front({file, size, changed, reading.get_future().share(), id, ahead});
            trimCache();
        }
    }
    if (pending.valid()) {
        if (ahead) return nullptr;
        try {
            return pending.get();
        } catch (const std::exception&) {
            // Another thread's read failed, with its own account of where: this one says its own.
            return std::make_shared<const tinygltf::Model>(parseModel(file, name, where));
        }
    }
    try {
        auto parsed = std::make_shared<const tinygltf::Model>(parseModel(file, name, where));
        reading.set_value(parsed);
        return parsed;
    } catch (...) {
        forget(id); // a file that fails is read again when next asked for
        reading.set_exception(std::current_exception());
        if (ahead) return nullptr;
        throw;
    }
}
} // namespace

std::shared_ptr<const tinygltf::Model> readModel(const std::filesystem::path& file, std::string_view name,
                                                 const std::string& where) {
    return cachedModel(file, name, where, false);
}

void readModelAhead(const std::filesystem::path& file, std::string_view name) {
    cachedModel(file, name, std::string(name), true);
}

namespace {
tinygltf::Model parseModel(const std::filesystem::path& file, std::string_view name,
                           const std::string& where) {
    const std::vector<std::uint8_t> bytes = Assets::readFile(file, name);
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        throw LoadError(where + ": the file is too large");
    tinygltf::TinyGLTF reader;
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
    if (!a.normalized) throw LoadError(where + ": an attribute of whole numbers is not marked normalised");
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
            if (parents[std::size_t(c)] != -1 || std::size_t(c) == n)
                throw LoadError(where + ": a node has two parents");
            parents[std::size_t(c)] = int(n);
        }
    // No loops: every chain of parents ends within the node count.
    for (std::size_t n = 0; n < parents.size(); ++n) {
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

std::string nodePath(const tinygltf::Model& model, const std::vector<int>& parents, int node) {
    std::string out = nodeName(model, node);
    for (int p = parents[std::size_t(node)]; p >= 0; p = parents[std::size_t(p)])
        out = nodeName(model, p) + "/" + out;
    return out;
}

Mat4 mirrorZ(const Mat4& m) {
    Mat4 out = m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c == 2) != (r == 2)) out[c][r] = -out[c][r];
    return out;
}

Quat mirrorZ(float x, float y, float z, float w) {
    return glm::normalize(Quat(w, -x, -y, z));
}

math::TrsParts localPose(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i)
            m[i / 4][i % 4] = float(n.matrix[std::size_t(i)]);
        return math::decompose(mirrorZ(m));
    }
    math::TrsParts p;
    if (n.translation.size() == 3)
        p.position = {float(n.translation[0]), float(n.translation[1]), -float(n.translation[2])};
    if (n.rotation.size() == 4)
        p.rotation =
            mirrorZ(float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3]));
    if (n.scale.size() == 3) p.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    return p;
}

} // namespace eng::gltf
