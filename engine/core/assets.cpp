#include "engine/core/assets.h"

#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/asset_prefetch.h"
#include "engine/core/load_context.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
using Key = std::pair<std::type_index, std::string>;
using Made = std::shared_future<std::shared_ptr<Asset>>; // null when the make failed

struct Loader {
    Assets::AnyLoader load;
    LoaderThreads threads;
};

struct AssetState {
    fs::path root = "assets";
    fs::path canonicalRoot;                    // filled on first use: the folder may appear after setRoot
    std::map<std::type_index, Loader> loaders; // registered before anything loads
    std::mutex mutex; // for the two below: a scene read ahead makes assets on a worker
    std::map<Key, std::shared_ptr<Asset>> cache;
    std::map<Key, Made> making;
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

// Set while a worker makes an asset ahead of its load.
thread_local bool t_makingAhead = false;

// Thrown through the loaders when an asset made ahead needs one whose loader runs on the main
// thread only: not an error (nothing catches it as one), the make is just left to the load.
struct MainThreadOnly {};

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

void Assets::registerAny(std::type_index type, AnyLoader loader, LoaderThreads threads) {
    state().loaders[type] = {std::move(loader), threads};
}

std::shared_ptr<Asset> Assets::loadAny(std::type_index type, std::string_view name) {
    auto& s = state();
    Key key(type, std::string(name));
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) refuse(name, std::string("no loader for its type ") + type.name());
    if (t_makingAhead && loader->second.threads != LoaderThreads::Any) throw MainThreadOnly();
    std::optional<std::promise<std::shared_ptr<Asset>>> making; // when the make is this thread's
    for (bool ours = false; !ours;) {
        Made elsewhere;
        {
            std::lock_guard lock(s.mutex);
            if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
            if (auto it = s.making.find(key); it != s.making.end()) {
                elsewhere = it->second;
            } else {
                s.making.emplace(key, making.emplace().get_future().share());
                ours = true;
            }
        }
        // Being made on another thread: its asset, or when it failed there, a make of our own.
        if (elsewhere.valid())
            if (std::shared_ptr<Asset> asset = elsewhere.get()) return asset;
    }
    const auto failed = [&] {
        std::lock_guard lock(s.mutex);
        s.making.erase(key);
        making->set_value(nullptr);
    };
    std::shared_ptr<Asset> asset;
    try {
        const fs::path file = isBuiltin(name) ? fs::path() : resolve(fileOf(name));
        asset = loader->second.load(file, name);
        if (!asset) refuse(name, "could not be loaded");
    } catch (const LoadError&) {
        failed();
        throw;
    } catch (const std::exception& e) {
        failed();
        refuse(name, describeJsonError(e));
    } catch (...) {
        failed();
        throw;
    }
    asset->name = std::string(name);
    {
        std::lock_guard lock(s.mutex);
        s.cache.emplace(key, asset);
        s.making.erase(key);
    }
    making->set_value(asset);
    return asset;
}

std::shared_ptr<Asset> Assets::makeAhead(std::type_index type, std::string_view name) {
    const bool outer = t_makingAhead;
    t_makingAhead = true;
    std::shared_ptr<Asset> asset;
    try {
        asset = loadAny(type, name);
    } catch (...) {
        // Left to the load, which reports what is wrong.
    }
    t_makingAhead = outer;
    return asset;
}

bool Assets::makingAhead() {
    return t_makingAhead;
}

void Assets::clearCache() {
    std::lock_guard lock(state().mutex);
    state().cache.clear();
}

} // namespace eng
