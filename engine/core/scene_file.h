#pragma once

// Scene and template files (JSON). A scene file:
//
//   { "format": 1, "objects": [ <object>, ... ] }
//
// An object:
//
//   { "id": "door",                    unique in its file; references write "#door"
//     "name": "Fridge Door",           defaults to the id
//     "prefab": "prefabs/door.json",   start from a template; the keys below then override it
//     "active": true, "tag": "Untagged", "layer": "Interactable",
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],   (local)
//     "components": [ { "type": "DoorInteractable", "enabled": true, "fields": { ... } } ],
//     "children": [ <object>, ... ] }
//
// For an object made from a template, a component entry whose type the template's root already
// has sets fields of that component; other entries add components. "#door/Hinge/Handle" reaches
// objects below an object by name. Unknown keys, component types, fields and references are load
// errors naming the file, the object and the key.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_prefetch.h"
#include "engine/core/world.h"

namespace eng {

class SceneFile {
public:
    // Reads "scenes/<name>.json"-style paths under the assets folder. Throws LoadError.
    static std::vector<ObjectTree> load(std::string_view path);
    // Reads a scene file and the assets it names on worker threads, for a load() of it to come,
    // and returns at once. `done` is called on such a thread with the document and the assets
    // made from it once they are (not when the file is already read ahead or cannot be read:
    // load() reports that).
    static void readAhead(std::string_view path, AssetPrefetch::Done done = {});
    static std::vector<ObjectTree> parse(const nlohmann::json& doc, const std::string& fileName);
    // A template file holds one object at its top level.
    static ObjectTree parseTemplate(const nlohmann::json& doc, const std::string& fileName);
};

} // namespace eng
