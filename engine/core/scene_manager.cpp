/*
 * Switches scenes in two stages: load() only notes a name, and applyPending() later parses the
 * file and swaps the world's contents. Beside this, a read-ahead's result is posted from a worker
 * to the main thread, turned into steps by the registered uses and worked off by
 * runReadAheadSteps().
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"

namespace eng {

namespace {
std::string sceneFile(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

std::vector<SceneManager::ReadAheadUse>& readAheadUses() {
    // Made on first use, so a use may be added even while other files' globals are still being set
    // up.
    static std::vector<SceneManager::ReadAheadUse> uses;
    return uses;
}
} // namespace

void SceneManager::addReadAheadUse(ReadAheadUse use) {
    readAheadUses().push_back(std::move(use));
}

bool SceneManager::readAhead(std::string_view name) {
    if (!exists(name)) return false;
    SceneFile::readAhead(sceneFile(name), [this](const SceneAhead& scene) {
        // The callback comes on a worker thread, but steps_ belongs to the main thread, hence the
        // post. The scene is captured by value because the reference ends with the callback.
        mainThread_.post([this, scene] {
            std::vector<ReadAheadStep> steps;
            for (const ReadAheadUse& use : readAheadUses())
                use(scene, steps);
            for (ReadAheadStep& step : steps)
                steps_.push_back(std::move(step));
        });
    });
    return true;
}

bool SceneManager::readAhead(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return false;
    return readAhead(buildList_[static_cast<std::size_t>(buildIndex)]);
}

void SceneManager::runReadAheadSteps(std::chrono::steady_clock::duration budget) {
    const auto start = std::chrono::steady_clock::now();
    while (!steps_.empty()) {
        // Taken off the queue before it runs, so a step may queue further ones.
        const ReadAheadStep step = std::move(steps_.front());
        steps_.pop_front();
        step();
        // Checked after the step: a budget of zero still runs one, and a long step can overrun.
        if (std::chrono::steady_clock::now() - start >= budget) break;
    }
}

bool SceneManager::exists(std::string_view name) const {
    return !name.empty() && Assets::exists(sceneFile(name));
}

bool SceneManager::load(std::string_view name) {
    if (!exists(name)) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: there is no scene of that name (" +
                   sceneFile(name) + ")");
        return false;
    }
    // A second request before applyPending() replaces the first.
    pending_ = std::string(name);
    return true;
}

bool SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " cannot be loaded: it is not in the build list.");
        return false;
    }
    return load(buildList_[static_cast<std::size_t>(buildIndex)]);
}

int SceneManager::activeIndex() const {
    // The first match counts; -1 when the active scene is not in the build list.
    auto it = std::find(buildList_.begin(), buildList_.end(), active_);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool SceneManager::loadNow(std::string_view name) {
    // A bar too short for them (a headless run passes one in a few milliseconds): done here.
    runReadAheadSteps(std::chrono::steady_clock::duration::max());
    std::vector<ObjectTree> trees;
    try {
        // Parsed in full before the world is touched, so a failure leaves the current scene
        // running.
        trees = SceneFile::load(sceneFile(name));
    } catch (const LoadError& e) {
        Log::error(std::string("Scene '") + std::string(name) + "' cannot be loaded: " + e.what());
        return false;
    }
    world_.clearScene();
    active_ = std::string(name);
    world_.adopt(std::move(trees));
    Log::info("Scene " + std::string(name) + " loaded");
    if (loaded_) loaded_();
    return true;
}

bool SceneManager::applyPending() {
    if (!pending_) return false;
    // Emptied before the load, so a load() asked for while the new scene comes up is kept for the
    // next call.
    std::string name = std::move(*pending_);
    pending_.reset();
    return loadNow(name);
}

} // namespace eng
