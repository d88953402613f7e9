#include "engine/core/assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/log.h"

namespace eng {

namespace {
// A default id names no thread: then nothing is checked.
std::atomic<std::thread::id> g_mainThread{};
} // namespace

void assertionFailed(const char* condition, const char* why, const char* file, int line) {
    const std::string text = std::string("Assertion failed: ") + condition + " (" + why + ") at " + file +
                             ":" + std::to_string(line);
    Log::error(text);
    std::fprintf(stderr, "%s\n", text.c_str()); // even with the log's echo switched off
    std::fflush(stderr);
    std::abort();
}

void setMainThread() {
    g_mainThread.store(std::this_thread::get_id());
}

void clearMainThread() {
    g_mainThread.store(std::thread::id());
}

bool onMainThread() {
    const std::thread::id main = g_mainThread.load(std::memory_order_relaxed);
    return main == std::thread::id() || main == std::this_thread::get_id();
}

} // namespace eng
