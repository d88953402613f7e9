#include "engine/core/routine_frames.h"

#include <array>
#include <new>

namespace eng::routine_frames {

namespace {

constexpr std::size_t kGrain = 64;     // sizes are rounded up to a multiple of this
constexpr std::size_t kLargest = 4096; // larger frames come from the heap each time

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class, per thread (routines run on the main thread; a frame freed on
// another thread joins that thread's list, which is still correct).
thread_local std::array<FreeBlock*, kLargest / kGrain> t_free{};

std::size_t classOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

} // namespace

void* allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    FreeBlock*& head = t_free[classOf(size)];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return ::operator new((classOf(size) + 1) * kGrain);
}

void release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    FreeBlock*& head = t_free[classOf(size)];
    head = new (frame) FreeBlock{head};
}

} // namespace eng::routine_frames
