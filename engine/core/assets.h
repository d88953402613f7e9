#pragma once

// Assets are shared, immutable-once-loaded data (clips, meshes, materials, data records) named by
// their path under the assets folder. Each engine module registers a loader for its asset types.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name; // the path it was loaded from, relative to the assets folder
};

// Which threads a loader may run on: the main thread only (the default: it may reach what only
// the main thread keeps), or any, for a loader that reads its files and builds its data alone.
enum class LoaderThreads { MainOnly, Any };

class Assets {
public:
    using AnyLoader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string_view name)>;

    // The most any one asset file may hold; a larger one is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // The file an asset name stands for. Every reference a data file makes (sounds, materials,
    // templates, models and their buffers, baked meshes, scenes) goes through here: names are
    // relative to the assets folder, and an absolute name, one that leads out of the folder (by
    // "..", or by a link that points outside) or one that is not a regular file is refused with a
    // LoadError naming the reference, never its contents.
    static std::filesystem::path resolve(std::string_view name);
    // Whether resolve() would succeed.
    static bool exists(std::string_view name);
    // The bytes of a resolved file, refused when it is not a regular file or holds more than
    // `limit` bytes. `name` is what errors call it.
    static std::vector<std::uint8_t> readFile(const std::filesystem::path& file, std::string_view name,
                                              std::size_t limit = kMaxFileBytes);
    static std::vector<std::uint8_t> readBytes(std::string_view name, std::size_t limit = kMaxFileBytes);

    // A loader throws LoadError (or any std::exception) for a missing or bad file.
    template <class T>
    static void
    registerLoader(std::function<std::shared_ptr<T>(const std::filesystem::path&, std::string_view)> fn,
                   LoaderThreads threads = LoaderThreads::MainOnly) {
        registerAny(
            typeid(T),
            [fn](const std::filesystem::path& f, std::string_view n) -> std::shared_ptr<Asset> {
                return fn(f, n);
            },
            threads);
    }

    // Loads once and caches by type and name. Throws LoadError naming the asset on failure. One
    // being made on another thread is waited for; one that failed there is tried again here, so
    // the error is this load's own.
    template <class T> static std::shared_ptr<T> load(std::string_view name) {
        return std::static_pointer_cast<T>(loadAny(typeid(T), name));
    }

    // Makes an asset for a load to come, on a worker thread (a scene read ahead): what load()
    // will give, kept as it would be. Null, with nothing reported, when its loader (or that of an
    // asset it needs) runs on the main thread only, or when it fails: the load reports that.
    static std::shared_ptr<Asset> makeAhead(std::type_index type, std::string_view name);
    // Whether this thread is inside makeAhead(): a loader that would report a fault (in the log)
    // leaves that to the load by throwing instead.
    static bool makingAhead();

    // A name may pick one item of its file after a '#' ("models/person.glb#Head"): the file is
    // the part before it, the item is the loader's to find.
    static std::string_view fileOf(std::string_view name) { return name.substr(0, name.find('#')); }
    static std::string_view itemOf(std::string_view name) {
        const auto hash = name.find('#');
        return hash == std::string_view::npos ? std::string_view() : name.substr(hash + 1);
    }

    // Names beginning with "builtin:" are produced by loaders without a file.
    static bool isBuiltin(std::string_view name) { return name.starts_with("builtin:"); }

    static void clearCache();

    // Reads a JSON or text file under the assets folder; throws LoadError when missing.
    static std::string readText(std::string_view name, std::size_t limit = kMaxFileBytes);

    // A JSON library error as a message that never quotes the text it was reading.
    static std::string describeJsonError(const std::exception& error);

private:
    static void registerAny(std::type_index type, AnyLoader loader, LoaderThreads threads);
    static std::shared_ptr<Asset> loadAny(std::type_index type, std::string_view name);
};

} // namespace eng
