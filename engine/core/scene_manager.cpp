#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"

namespace eng {

void SceneManager::load(std::string_view name) {
    pending_ = std::string(name);
}

void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " cannot be loaded: it is not in the build list.");
        return;
    }
    pending_ = buildList_[static_cast<std::size_t>(buildIndex)];
}

int SceneManager::activeIndex() const {
    auto it = std::find(buildList_.begin(), buildList_.end(), active_);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool SceneManager::loadNow(std::string_view name) {
    std::vector<ObjectTree> trees;
    try {
        trees = SceneFile::load("scenes/" + std::string(name) + ".json");
    } catch (const LoadError& e) {
        Log::error(std::string("Scene '") + std::string(name) + "' cannot be loaded: " + e.what());
        return false;
    }
    world_.clearScene();
    active_ = std::string(name);
    world_.adopt(std::move(trees));
    if (loaded_) loaded_();
    return true;
}

bool SceneManager::applyPending() {
    if (!pending_) return false;
    std::string name = std::move(*pending_);
    pending_.reset();
    return loadNow(name);
}

} // namespace eng
