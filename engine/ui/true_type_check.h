#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng::ui {

// Checks that a font file is a TrueType font whose every table, offset and glyph the rasteriser
// reads lies inside the file, before the rasteriser (which trusts its input) sees it. On failure
// `why` says what is wrong, never quoting the file.
bool checkTrueType(std::span<const std::uint8_t> file, std::string& why);

} // namespace eng::ui
