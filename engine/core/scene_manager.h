#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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
    // names are read on worker threads, and in a frame after that each use added below is done
    // with its document; the load() to come finds them read. Returns at once; false, with nothing
    // logged, for a scene that has no file (the load reports it).
    bool readAhead(std::string_view name);
    // Work to do on the main thread with a scene document read ahead (a font's glyphs).
    using ReadAheadUse = std::function<void(const nlohmann::json& doc)>;
    static void addReadAheadUse(ReadAheadUse use);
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
};

} // namespace eng
