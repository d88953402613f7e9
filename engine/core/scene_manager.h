#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

// Loads scenes by name or build index. A load asked for during a frame happens at the end of
// that frame: every object that does not survive scene loads is destroyed, then the new scene's
// objects come to life. A scene that fails to parse is reported and the current one stays.
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    // Scene names in build order; the file of a scene is "scenes/<name>.json".
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }

    // Asks for a load at the end of the frame. A scene that has no file is refused at once: false,
    // with an error in the log, and the current scene stays as it is.
    bool load(std::string_view name);
    bool load(int buildIndex);
    // Whether a scene of that name has a file to load from.
    bool exists(std::string_view name) const;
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
    std::vector<std::string> buildList_;
    std::string active_;
    std::optional<std::string> pending_;
    std::function<void()> loaded_;
};

} // namespace eng
