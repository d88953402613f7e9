/*
 * Picks the folder for a game's files from the flag, the environment or the user's home, then
 * creates it. A failure is logged, not returned, so callers get a path either way.
 */
#include "engine/core/data_dir.h"

#include "engine/core/log.h"
#include "engine/core/text_format.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

// An unset or empty variable counts as absent.
std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path homeDir() {
    if (auto home = environmentPath("HOME")) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A result of 0 with found left null means the user has no entry, so both are checked. pw_dir
    // points into buffer; the returned path copies it before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return std::filesystem::current_path();
}

// The flag and SN_DATA_DIR are taken as they are, without the folder name. With neither set and
// folder "game", XDG_DATA_HOME=/srv/data gives /srv/data/game, while a relative "data" falls
// through to .local/share/game under the home folder.
std::filesystem::path chooseDataDir(const std::optional<std::filesystem::path>& flag, const std::string& folder) {
    if (flag && !flag->empty()) return *flag;
    if (auto dir = environmentPath("SN_DATA_DIR")) return *dir;
    // XDG asks for relative values to be ignored.
    if (auto xdg = environmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / folder;
    return homeDir() / ".local" / "share" / folder;
}

} // namespace

std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& flag, const std::string& folder) {
    std::filesystem::path dir = chooseDataDir(flag, folder);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        Log::error(formatText("data folder {0} cannot be created: {1}", dir.string(),
                              error ? error.message() : std::string("it is not a folder")));
    }
    return dir;
}

} // namespace eng
