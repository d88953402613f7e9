#pragma once

// Where routines keep their state between steps (their coroutine frames): blocks from free lists
// by size, kept for reuse, so a routine started in a steady frame takes no heap allocation once a
// routine of its size has run before. Blocks
// are never given back; there are only ever as many as routines of a size alive at once.

#include <cstddef>

namespace eng::routine_frames {

void* allocate(std::size_t size);
void release(void* frame, std::size_t size) noexcept;

} // namespace eng::routine_frames
