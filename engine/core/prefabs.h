#pragma once

#include <string_view>

namespace eng {

class GameObject;

// Templates: object trees read from files under the assets folder, kept detached from the world
// and copied with World::instantiate.
class Prefabs {
public:
    // The template's root; loaded once. Throws LoadError.
    static GameObject* load(std::string_view name);
    static void clear();
};

} // namespace eng
