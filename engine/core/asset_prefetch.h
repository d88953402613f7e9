#pragma once

// The slow part of loading a scene's assets, started early on worker threads. When a scene file
// is read, the asset names in it and in the prefabs it names ("prefab:...") are looked through,
// and each file of a kind with a prefetcher (a model, whose parse is the slow part) is handed to
// it. The load then finds the work done, or waits for it. A scene read ahead (behind a loading
// bar) has the assets its components name made there too, where their loaders allow it. Nothing
// is reported from here: a file that cannot be read is reported by the load that asks for it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Asset;
using Json = nlohmann::json;

// A scene read ahead: its document, and for each component of it and of its templates that names
// assets, those of them made on the worker (Assets::makeAhead).
struct SceneAhead {
    std::shared_ptr<const Json> doc;
    std::vector<std::vector<std::shared_ptr<Asset>>> components;
};

class AssetPrefetch {
public:
    // Called on a worker thread with an asset file's name (without its "#part").
    using Prefetcher = std::function<void(const std::string& file)>;

    // Files whose names end in `extension` (".glb") go to `prefetcher`.
    static void registerKind(std::string extension, Prefetcher prefetcher);
    // Starts the prefetches for a scene (or prefab) document and returns at once.
    static void forDocument(const Json& doc);
    // A document read on a worker thread too (null when there is nothing to read), then its
    // prefetches run from there, the assets its components name are made, and `done` is called
    // there with what was made; returns at once. A read that throws prefetches nothing and calls
    // nothing: the load that asks for the document reports it.
    using DocumentRead = std::function<std::shared_ptr<const Json>()>;
    using Done = std::function<void(const SceneAhead& scene)>;
    static void ahead(DocumentRead read, Done done = {});
    // Until every prefetch started has finished.
    static void wait();
};

} // namespace eng
