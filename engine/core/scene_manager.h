#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_prefetch.h"

namespace eng {

class MainThreadQueue;
class World;

// Loads scenes by name or build index. A load asked for during a frame happens at the end of
// that frame: every object that does not survive scene loads is destroyed, then the new scene's
// objects come to life. A scene that fails to parse is reported and the current one stays.
class SceneManager {
public:
    // `mainThread` runs the work done with a scene read ahead that only the main thread may do.
    SceneManager(World& world, MainThreadQueue& mainThread) : world_(world), mainThread_(mainThread) {}

    // Scene names in build order; the file of a scene is "scenes/<name>.json".
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }

    // Asks for a load at the end of the frame. A scene that has no file is refused at once: false,
    // with an error in the log, and the current scene stays as it is.
    bool load(std::string_view name);
    bool load(int buildIndex);
    // Whether a scene of that name has a file to load from.
    bool exists(std::string_view name) const;
    // Starts reading a scene ahead of its load (behind a loading bar): its file and the assets it
    // names are read, and those assets made where their loaders allow it, on worker threads; in
    // the frames after that the steps of each use added below run on the main thread. The load()
    // to come finds it all done, or waits for it, or does what is left itself: the scene is the
    // same either way. Returns at once; false, with nothing logged, for a scene that has no file
    // (the load reports it).
    bool readAhead(std::string_view name);
    bool readAhead(int buildIndex);
    // Work that only the main thread may do with a scene read ahead (a font's glyphs, the GL side
    // of its assets), given as steps: each frame runs steps for a few milliseconds at its start,
    // so a loading bar's frames share them out.
    using ReadAheadStep = std::function<void()>;
    using ReadAheadUse = std::function<void(const SceneAhead& scene, std::vector<ReadAheadStep>& steps)>;
    static void addReadAheadUse(ReadAheadUse use);
    // Runs the steps waiting for at most `budget` (one at least, when any waits).
    static constexpr std::chrono::milliseconds kReadAheadBudget{4};
    void runReadAheadSteps(std::chrono::steady_clock::duration budget = kReadAheadBudget);
    bool hasReadAheadSteps() const { return !steps_.empty(); }
    // Loads at once; false (with an error in the log) if the scene is missing or broken.
    bool loadNow(std::string_view name);

    const std::string& activeName() const { return active_; }
    int activeIndex() const;
    bool hasPending() const { return pending_.has_value(); }
    // Performs a load asked for with load(); true when a scene was loaded.
    bool applyPending();

    void setLoadedListener(std::function<void()> fn) { loaded_ = std::move(fn); }

private:
    World& world_;
    MainThreadQueue& mainThread_;
    std::vector<std::string> buildList_;
    std::string active_;
    std::optional<std::string> pending_;
    std::function<void()> loaded_;
    std::deque<ReadAheadStep> steps_;
};

} // namespace eng
