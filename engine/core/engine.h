#pragma once

// The engine: time, the world of objects, the scheduler, scenes, preferences, the application
// services and the systems of the engine's modules, stepped one frame at a time.
//
// One frame, in this order. Systems run in every phase in SystemOrder (engine_system.h):
// window, input, physics, tweens, navigation, animators, particles, audio, UI.
//   1. work posted from other threads runs (MainThreadQueue)
//   2. time advances by the frame's real delta (scaled by the time scale for game time); the
//      preferences look for changes made by another process, once a second
//   3. systems: beginFrame (the window's events are pumped, then input is sampled)
//   4. components that became active and enabled get onStart (each once, before its first onUpdate)
//   5. zero or more physics steps of the fixed delta: components' onFixedUpdate, then systems'
//      fixedStep (physics simulation, trigger enter/stay/leave calls)
//   6. components' onUpdate, in creation order
//   7. the scheduler: delayed calls that are due, then step routines whose waits are over
//   8. systems: update (tweens, then navigation agents, then animators)
//   9. components' onLateUpdate, then systems' lateUpdate (particles, then audio voices follow
//      their sources and the listener)
//  10. systems: render (cameras draw; after-render image effects run; the UI is drawn over them)
//  11. objects and components asked to be destroyed are destroyed (onDisable, onDestroy, each at
//      most once); what those hooks destroy goes in the same step, and nothing is freed before
//      every hook has run
//  12. a scene load asked for during the frame happens (then systems' sceneLoaded: navigation
//      bakes or loads the scene's mesh)
//  13. systems: endFrame (input edges are cleared; the loopback audio device renders the frame)
// A component's onCreate and onEnable run when it comes to life: at once for an object added
// during a frame, or for a whole scene after all of its objects exist.
// The world, the scheduler, the tweens and every component's code belong to the thread the engine
// was made on; builds with assertions check it (engine/core/assert.h).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/engine_system.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng {

// The game window, read by the window and rendering module; ignored when headless.
struct DisplayConfig {
    std::string title = "Game";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // When set, the frame is saved to this PNG file once the given frames or seconds have passed
    // (whichever is set), and the game quits.
    std::filesystem::path screenshotPath;
    int screenshotAfterFrames = -1;
    float screenshotAfterSeconds = -1;
};

struct EngineConfig {
    std::filesystem::path assetsDir = "assets";
    // The preference store; empty keeps preferences in memory (tests).
    std::filesystem::path prefsFile;
    bool headless = true;
    std::uint64_t seed = 1;
    DisplayConfig display;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. There is one at a time.
    static Engine& current();
    static bool exists();

    // Runs one frame whose real duration was realDelta seconds.
    void step(float realDelta);
    // Runs frames of the given delta until `seconds` of real time have passed.
    void run(float seconds, float frameDelta = 1.0f / 60.0f);

    Time& time() { return time_; }
    World& world() { return *world_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    Prefs& prefs() { return *prefs_; }
    Application& app() { return app_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    const EngineConfig& config() const { return config_; }

private:
    void loadProjectSettings();
    void setupProjectScenes();

    EngineConfig config_;
    Time time_;
    Application app_;
    Clock clock_;
    Random random_;
    MainThreadQueue mainThread_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::string> buildList_;
    double fixedAccumulator_ = 0;
    int focusListener_ = 0;
};

// Shorthands for the running engine.
inline Time& time() {
    return Engine::current().time();
}
inline World& world() {
    return Engine::current().world();
}
inline Prefs& prefs() {
    return Engine::current().prefs();
}
inline Application& app() {
    return Engine::current().app();
}
inline Random& random() {
    return Engine::current().random();
}

} // namespace eng
