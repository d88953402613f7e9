#pragma once

// Assets are shared, immutable-once-loaded data (clips, meshes, materials, data records) named by
// their path under the assets folder. Each engine module registers a loader for its asset types.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace eng {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name; // the path it was loaded from, relative to the assets folder
};

class Assets {
public:
    using AnyLoader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string_view name)>;

    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    static std::filesystem::path resolve(std::string_view name) { return root() / std::string(name); }

    // A loader throws LoadError (or any std::exception) for a missing or bad file.
    template <class T>
    static void
    registerLoader(std::function<std::shared_ptr<T>(const std::filesystem::path&, std::string_view)> fn) {
        registerAny(typeid(T),
                    [fn](const std::filesystem::path& f, std::string_view n) -> std::shared_ptr<Asset> {
                        return fn(f, n);
                    });
    }

    // Loads once and caches by type and name. Throws LoadError naming the asset on failure.
    template <class T> static std::shared_ptr<T> load(std::string_view name) {
        return std::static_pointer_cast<T>(loadAny(typeid(T), name));
    }

    // Names beginning with "builtin:" are produced by loaders without a file.
    static bool isBuiltin(std::string_view name) { return name.starts_with("builtin:"); }

    static void clearCache();

    // Reads a JSON or text file under the assets folder; throws LoadError when missing.
    static std::string readText(std::string_view name);

private:
    static void registerAny(std::type_index type, AnyLoader loader);
    static std::shared_ptr<Asset> loadAny(std::type_index type, std::string_view name);
};

} // namespace eng
