#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Checks a Detour tile before Detour sees it: Detour trusts the counts and indices in a tile, so
// a short or forged one would make it read and write out of bounds. True when the header matches
// this Detour's format, the sections it declares fill exactly `size` bytes, and every polygon,
// detail triangle, bounding-volume node and off-mesh link refers only to what the tile holds.
bool checkNavTile(const unsigned char* data, std::size_t size, std::string& error);

} // namespace eng
