#pragma once

namespace eng {

// The physics library allocates and frees small blocks whenever a collider enters or leaves the
// world (its object, its broadphase proxy, its contact pairs). Freed blocks are kept by size and
// handed out again, so that a running scene that shows, hides and destroys objects costs no heap
// allocation once each size has been seen. Memory goes back to the system only at exit. Under the
// address sanitizer the library's own allocator is left in place, so that it still sees every
// block's life.
class BulletMemory {
public:
    // Installs the pool as the library's allocator; before any of its objects exist.
    static void install();
    // Blocks taken from the system heap by the pool so far (what a benchmark counts).
    static long long heapAllocations();
};

} // namespace eng
