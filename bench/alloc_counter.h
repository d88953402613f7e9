#pragma once

// Counts heap allocations made by the benchmark process, so a benchmark can show that its
// steady-state frame allocates nothing: operator new, and what the physics library's allocator
// takes from the heap (it goes to malloc past operator new). Include from exactly one benchmark source file.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/physics/bullet_memory.h"

namespace bench {
inline std::atomic<long long> g_allocations{0};
inline long long allocations() {
    return g_allocations.load(std::memory_order_relaxed) + eng::BulletMemory::heapAllocations();
}
} // namespace bench

// GCC sees malloc in one and free in the other and warns; they are a matched pair here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
