/*
 * Writes a small assets folder whose prefabs name one another, registers a reader for ".prop" that
 * only records names, and passes a scene to forDocument. The reader may run on other threads, so
 * it records under a mutex, and the list is examined only after wait has returned. The assets root
 * is shared by the whole process and is therefore set back at the end.
 */
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/asset_prefetch.h"
#include "engine/core/assets.h"

namespace fs = std::filesystem;

namespace {

// Prefabs that are missing, broken, nested past any limit or outside the assets folder are passed over.
// An object made from a template ("prefab": "prefabs/lamp.json") names what its template names.
TEST(AssetPrefetchTest, EachFileOfAKindNamedByASceneOrItsPrefabsIsReadAheadOnce) {
    const fs::path root = fs::temp_directory_path() / ("prefetch_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs");
    // The outer and inner prefabs name each other, so following references has to stop at a prefab
    // already visited or it would never end.
    std::ofstream(root / "prefabs/outer.json")
        << R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": "models/outer.prop#Body"}}],
               "children": [{"prefab": "prefab:prefabs/inner.json"}]})";
    std::ofstream(root / "prefabs/inner.json")
        << R"({"fields": ["models/inner.prop", "prefab:prefabs/outer.json"]})";
    std::ofstream(root / "prefabs/broken.json") << "{ not json";
    std::ofstream(root / "prefabs/lamp.json")
        << R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": "models/lamp.prop"}}]})";
    // With 100000 nested arrays, a recursive walk could exhaust the stack. The file named at the
    // bottom must not be read.
    std::ofstream(root / "prefabs/deep.json")
        << std::string(100000, '[') + "\"models/deep.prop\"" + std::string(100000, ']');
    eng::Assets::setRoot(root);

    std::mutex mutex;
    std::vector<std::string> read;
    eng::AssetPrefetch::registerKind(".prop", [&](const std::string& file) {
        std::lock_guard lock(mutex);
        read.push_back(file);
    });
    // "#A" and "#B" are parts of one file, so they lead to a single read. "#door" has no file
    // before the mark, and ".prop" is an extension with no name, so neither is read.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"mesh": "models/scene.prop#A"}, {"mesh": "models/scene.prop#B"},
        {"texture": "textures/wall.png"}, {"ref": "#door"}, {"n": 3, "on": true},
        {"prefab": "prefab:prefabs/outer.json"}, {"prefab": "prefab:prefabs/outer.json"},
        {"prefab": "prefab:prefabs/missing.json"}, {"prefab": "prefab:prefabs/broken.json"},
        {"prefab": "prefab:prefabs/deep.json"}, {"prefab": "prefab:../outside.json"},
        {"prefab": "prefabs/lamp.json"}, {"prefab": "prefabs/lamp.json", "position": [1, 0, 0]},
        {"name": ".prop"}]})");
    eng::AssetPrefetch::forDocument(scene);
    // Reads must be finished before the root changes and the folder is deleted.
    eng::AssetPrefetch::wait();
    eng::Assets::setRoot(SN_ASSETS_DIR);
    fs::remove_all(root);

    // The count is checked on the list because the set below would hide a file that was read
    // twice.
    EXPECT_EQ(read.size(), 4u) << "each file once, however often it is named";
    EXPECT_EQ(std::set<std::string>(read.begin(), read.end()),
              (std::set<std::string>{"models/scene.prop", "models/outer.prop", "models/inner.prop",
                                     "models/lamp.prop"}));
}

} // namespace
