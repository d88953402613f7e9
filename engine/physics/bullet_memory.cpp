#include "engine/physics/bullet_memory.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__SANITIZE_ADDRESS__)
#define SN_POOL_BULLET 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SN_POOL_BULLET 0
#endif
#endif
#ifndef SN_POOL_BULLET
#define SN_POOL_BULLET 1
#endif

namespace eng {

namespace {

// Sizes are rounded up to the granule; blocks larger than the last class come from the heap and
// go back to it directly. Each block starts with a header that keeps its class, one granule long
// so that the block keeps the heap's alignment.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 256; // up to 4 KiB: the broadphase takes 1 KiB of stack per query
constexpr std::size_t kLarge = kClasses;

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_mutex;
FreeBlock* g_free[kClasses] = {};
std::atomic<long long> g_heapAllocations{0};

void* takeFromHeap(std::size_t bytes) {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(bytes);
}

void* allocate(std::size_t size) {
    const std::size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
    if (cls >= kClasses) {
        auto* block = static_cast<std::size_t*>(takeFromHeap(kGranule + size));
        if (!block) return nullptr;
        *block = kLarge;
        return reinterpret_cast<char*>(block) + kGranule;
    }
    void* block = nullptr;
    {
        std::lock_guard lock(g_mutex);
        if (FreeBlock* f = g_free[cls]) {
            g_free[cls] = f->next;
            block = f;
        }
    }
    if (!block) block = takeFromHeap(kGranule + (cls + 1) * kGranule);
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = cls;
    return static_cast<char*>(block) + kGranule;
}

void release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kGranule;
    const std::size_t cls = *static_cast<std::size_t*>(block);
    if (cls == kLarge) {
        std::free(block);
        return;
    }
    std::lock_guard lock(g_mutex);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = g_free[cls];
    g_free[cls] = f;
}

} // namespace

void BulletMemory::install() {
#if SN_POOL_BULLET
    static const bool installed = (btAlignedAllocSetCustom(allocate, release), true);
    (void)installed;
#endif
}

long long BulletMemory::heapAllocations() {
    return g_heapAllocations.load(std::memory_order_relaxed);
}

} // namespace eng
