#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// Where a game keeps its preferences, saves and logs: the command-line flag if given, else
// $SN_DATA_DIR, else $XDG_DATA_HOME/FOLDER, else ~/.local/share/FOLDER, FOLDER being the game's
// own folder name. The folder is created; when that fails the error is logged and the path is
// still returned, so the stores that live there can fall back to memory.
std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& flag, const std::string& folder);

} // namespace eng
