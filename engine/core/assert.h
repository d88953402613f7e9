#pragma once

// Checks of the engine's invariants. In builds with assertions (any build without NDEBUG: the
// debug and sanitizer presets) a broken one logs the condition, why it matters and where, then
// aborts, before the state it guards is corrupted. Elsewhere they cost nothing.
//
//   SN_ASSERT(index < size, "a voice index comes from this system");
//   SN_ASSERT_MAIN_THREAD("World::destroy");

namespace eng {

[[noreturn]] void assertionFailed(const char* condition, const char* why, const char* file, int line);

// The thread the running engine was made on, where the world, the scheduler, the tweens and every
// component's code live. Work from other threads reaches them through Engine::mainThread().
void setMainThread();
void clearMainThread();
// True on that thread, and when no engine runs.
bool onMainThread();

} // namespace eng

#ifdef NDEBUG
#define SN_ASSERT(condition, why) static_cast<void>(sizeof(condition))
#else
#define SN_ASSERT(condition, why)                                                                            \
    ((condition) ? static_cast<void>(0) : ::eng::assertionFailed(#condition, why, __FILE__, __LINE__))
#endif

// `what` is a string literal naming the operation.
#define SN_ASSERT_MAIN_THREAD(what) SN_ASSERT(::eng::onMainThread(), what " runs on the main thread only")
