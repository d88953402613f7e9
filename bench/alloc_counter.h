#pragma once

// Counts heap allocations made by the benchmark process, so a benchmark can show that its
// steady-state frame allocates nothing: operator new, and what the physics library's allocator
// takes from the heap (it goes to malloc past operator new). Include from exactly one benchmark source file.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

#include "engine/physics/bullet_memory.h"

namespace bench {
inline std::atomic<long long> g_allocations{0};
inline long long allocations() {
    return g_allocations.load(std::memory_order_relaxed) + eng::BulletMemory::heapAllocations();
}

// While watching, with BENCH_ALLOC_TRACE set in the environment, the first few allocations print
// their call stack to stderr: where a steady frame that should not allocate does.
inline std::atomic<bool> g_watching{false};
inline void watchAllocations(bool on) {
    static const bool traced = std::getenv("BENCH_ALLOC_TRACE") != nullptr;
    g_watching.store(on && traced, std::memory_order_relaxed);
}
inline void traceAllocation() {
    static std::atomic<int> printed{0};
    if (!g_watching.load(std::memory_order_relaxed) || printed.fetch_add(1) >= 8) return;
    g_watching.store(false); // backtrace may allocate the first time it runs
    void* frames[32];
    const int n = backtrace(frames, 32);
    const char header[] = "--- allocation in a watched frame:\n";
    (void)!write(2, header, sizeof header - 1);
    backtrace_symbols_fd(frames, n, 2);
    g_watching.store(true);
}
} // namespace bench

// GCC sees malloc in one and free in the other and warns; they are a matched pair here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    bench::traceAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    bench::traceAllocation();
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
