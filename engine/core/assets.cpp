#include "engine/core/assets.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/asset_prefetch.h"
#include "engine/core/load_context.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
struct AssetState {
    fs::path root = "assets";
    fs::path canonicalRoot; // filled on first use: the folder may appear after setRoot
    std::map<std::type_index, Assets::AnyLoader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
AssetState& state() {
    static AssetState s;
    return s;
}

// Names come from data files and can be anything; an error quotes at most this much of one.
std::string quoted(std::string_view name) {
    constexpr std::size_t kMaxShown = 120;
    std::string shown(name.substr(0, kMaxShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "'" + shown + (name.size() > kMaxShown ? "...'" : "'");
}

[[noreturn]] void refuse(std::string_view name, std::string_view why) {
    throw LoadError("asset " + quoted(name) + ": " + std::string(why));
}

// Filled once under a lock: loads on worker threads resolve names too. setRoot, which empties it,
// is called only while nothing loads.
const fs::path& canonicalRoot() {
    static std::mutex fill;
    std::lock_guard lock(fill);
    AssetState& s = state();
    if (s.canonicalRoot.empty()) {
        std::error_code error;
        s.canonicalRoot = fs::weakly_canonical(s.root, error);
        if (error) s.canonicalRoot = fs::absolute(s.root).lexically_normal();
    }
    return s.canonicalRoot;
}

bool inside(const fs::path& folder, const fs::path& file) {
    auto f = folder.begin(), p = file.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) break; // a trailing separator
        if (p == file.end() || *f != *p) return false;
    }
    return p != file.end();
}
} // namespace

void Assets::setRoot(fs::path root) {
    // Files being read ahead on worker threads find their names under the root: let them finish.
    AssetPrefetch::wait();
    state().root = std::move(root);
    state().canonicalRoot.clear();
    clearCache();
}

const fs::path& Assets::root() {
    return state().root;
}

fs::path Assets::resolve(std::string_view name) {
    if (name.empty()) refuse(name, "the name is empty");
    if (name.find('\0') != std::string_view::npos) refuse(name, "the name holds a NUL character");
    const fs::path relative(name);
    if (relative.has_root_path())
        refuse(name, "absolute paths are not allowed, name it inside the assets folder");
    const fs::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") refuse(name, "the name leads out of the assets folder");
    const fs::path file = root() / normal;

    std::error_code error;
    const fs::path real = fs::weakly_canonical(file, error);
    if (error || !inside(canonicalRoot(), real)) refuse(name, "the name leads out of the assets folder");
    const fs::file_status status = fs::status(real, error);
    if (!fs::exists(status)) refuse(name, "file not found");
    if (!fs::is_regular_file(status)) refuse(name, "it is not a regular file");
    return real;
}

bool Assets::exists(std::string_view name) {
    try {
        resolve(name);
        return true;
    } catch (const LoadError&) {
        return false;
    }
}

std::vector<std::uint8_t> Assets::readFile(const fs::path& file, std::string_view name, std::size_t limit) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) refuse(name, "it is not a regular file");
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> in(std::fopen(file.c_str(), "rb"));
    if (!in) refuse(name, "the file cannot be read");
    // The size is checked while reading as well: the file may grow, or lie about its size.
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > limit) refuse(name, "the file is larger than an asset may be");
    std::vector<std::uint8_t> bytes(error ? 0 : static_cast<std::size_t>(size));
    std::size_t have = std::fread(bytes.data(), 1, bytes.size(), in.get());
    bytes.resize(have);
    std::uint8_t chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, in.get())) {
        if (bytes.size() + n > limit) refuse(name, "the file is larger than an asset may be");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::ferror(in.get())) refuse(name, "the file cannot be read");
    return bytes;
}

std::vector<std::uint8_t> Assets::readBytes(std::string_view name, std::size_t limit) {
    return readFile(resolve(name), name, limit);
}

std::string Assets::readText(std::string_view name, std::size_t limit) {
    const std::vector<std::uint8_t> bytes = readBytes(name, limit);
    return std::string(bytes.begin(), bytes.end());
}

std::string Assets::describeJsonError(const std::exception& error) {
    // The JSON library's parse errors end with the text it last read; data files are untrusted
    // and may hold anything, so the message stops before it.
    std::string message = error.what();
    if (const auto cut = message.find("; last read:"); cut != std::string::npos) message.resize(cut);
    return message;
}

void Assets::registerAny(std::type_index type, AnyLoader loader) {
    state().loaders[type] = std::move(loader);
}

std::shared_ptr<Asset> Assets::loadAny(std::type_index type, std::string_view name) {
    auto& s = state();
    auto key = std::make_pair(type, std::string(name));
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) refuse(name, std::string("no loader for its type ") + type.name());
    const fs::path file = isBuiltin(name) ? fs::path() : resolve(fileOf(name));
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->second(file, name);
    } catch (const LoadError&) {
        throw;
    } catch (const std::exception& e) {
        refuse(name, describeJsonError(e));
    }
    if (!asset) refuse(name, "could not be loaded");
    asset->name = std::string(name);
    s.cache.emplace(std::move(key), asset);
    return asset;
}

void Assets::clearCache() {
    state().cache.clear();
}

} // namespace eng
