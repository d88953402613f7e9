#pragma once

// The slow part of loading a scene's assets, started early on worker threads. When a scene file
// is read, the asset names in it and in the prefabs it names ("prefab:...") are looked through,
// and each file of a kind with a prefetcher (a model, whose parse is the slow part) is handed to
// it. The load then finds the work done, or waits for it. Nothing is reported from here: a file
// that cannot be read is reported by the load that asks for it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;

class AssetPrefetch {
public:
    // Called on a worker thread with an asset file's name (without its "#part").
    using Prefetcher = std::function<void(const std::string& file)>;

    // Files whose names end in `extension` (".glb") go to `prefetcher`.
    static void registerKind(std::string extension, Prefetcher prefetcher);
    // Starts the prefetches for a scene (or prefab) document and returns at once.
    static void forDocument(const Json& doc);
    // A document read on a worker thread too (null when there is nothing to read), then the
    // prefetches for it started from there; returns at once. A read that throws prefetches nothing:
    // the load that asks for the document reports it.
    using DocumentRead = std::function<std::shared_ptr<const Json>()>;
    static void ahead(DocumentRead read);
    // Until every prefetch started has finished.
    static void wait();
};

} // namespace eng
