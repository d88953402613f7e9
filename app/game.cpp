#include "app/game.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <SDL2/SDL.h>

#include "engine/core/data_dir.h"
#include "engine/core/engine.h"
#include "engine/core/frame_times.h"
#include "engine/core/log.h"
#include "engine/play/replayer.h"
#include "services/runtime/services.h"

namespace app {

namespace {

std::atomic<bool> g_interrupted = false;
extern "C" void onInterrupt(int) {
    g_interrupted = true;
}

std::filesystem::path findAssets(const Options& o) {
    if (o.assetsDir) return *o.assetsDir;
    if (std::filesystem::exists("assets/project.json")) return "assets";
#ifdef SN_ASSETS_DIR
    return SN_ASSETS_DIR; // the source tree this build came from
#else
    return "assets";
#endif
}

bool loadFirstScene(eng::Engine& engine, const Options& o) {
    std::string name;
    if (o.scene) {
        name = *o.scene;
    } else if (!engine.scenes().buildList().empty()) {
        name = engine.scenes().buildList().front();
    } else {
        eng::Log::error("No scene to start: give --scene NAME or list scenes in " +
                        (engine.config().assetsDir / "project.json").string());
        return false;
    }
    return engine.scenes().loadNow(name);
}

bool readFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The window belongs to the window system of the rendering module, which starts SDL's video when
// the engine is not headless. Asked after the first frame; says so when there is none.
bool windowPresent() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    eng::Log::warning("This build has no window system: running without a window, as with --headless");
    return false;
}

bool stopRequested(eng::Engine& engine) {
    return engine.app().quitRequested() || g_interrupted;
}

// Headless, frames run flat out, far ahead of the services' threads; after each frame the game
// waits until what they have due has been raised (the ad networks count the engine's time, a
// fetch its real time), so a headless run repeats exactly. With a window nothing waits.
using SettleFn = std::function<void()>;

int replay(eng::Engine& engine, const Options& o, const std::string& scriptText, const SettleFn& settle,
           eng::FrameTimes& times) {
    auto parsed = eng::play::parseScript(scriptText);
    if (auto* error = std::get_if<eng::play::ParseError>(&parsed)) {
        std::fprintf(stderr, "%s: %s\n", o.script->string().c_str(), error->describe().c_str());
        return kExitUsage;
    }
    eng::play::ReplayOptions options;
    options.frameStep = o.frameStep;
    options.maxFrames = o.frames;
    options.maxSeconds = o.seconds;
    bool sceneFailed = false;
    options.beforeFirstFrame = [&](eng::Engine& e) {
        sceneFailed = !loadFirstScene(e, o);
        return !sceneFailed;
    };
    eng::play::Replayer replayer(engine, std::move(std::get<eng::play::Script>(parsed)), options);
    // With a window the replay is paced to real time so it can be watched; headless it runs flat out.
    // A frame that took longer than the step moves the pace on from where it ended: the frames
    // after it are not run flat out to make up the time (at a size the machine cannot draw at the
    // step's rate, they never would).
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(o.frameStep));
    auto next = Clock::now();
    bool paced = !engine.config().headless;
    long frames = 0;
    if (replayer.start())
        while (!g_interrupted && replayer.stepFrame()) {
            times.frameDone();
            if (++frames == 1 && paced && !windowPresent()) paced = false;
            if (!paced) {
                if (settle) settle();
                continue;
            }
            next = std::max(next + step, Clock::now());
            std::this_thread::sleep_until(next);
        }
    if (sceneFailed) return kExitSceneFailed;
    const auto& result = replayer.result();
    std::string line = "play script " + o.script->filename().string() + ": " + result.describe();
    if (result.passed)
        eng::Log::info(line);
    else
        eng::Log::error(line);
    return result.passed ? kExitOk : kExitScriptFailed;
}

void runHeadless(eng::Engine& engine, const Options& o, const SettleFn& settle, eng::FrameTimes& times) {
    long frames = 0;
    while (!stopRequested(engine)) {
        if (o.frames > 0 && frames >= o.frames) break;
        if (o.seconds > 0 && engine.time().unscaledTimePrecise() + 1e-9 >= o.seconds) break;
        engine.step(o.frameStep);
        if (settle) settle();
        times.frameDone();
        ++frames;
    }
}

// Steps with the real time each frame took; the window system paces it (vsync). Without a
// window, frames are paced to the frame step so the game does not spin.
void runRealTime(eng::Engine& engine, const Options& o, eng::FrameTimes& times) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto begin = last;
    bool paced = false;
    long frames = 0;
    while (!stopRequested(engine)) {
        if (o.frames > 0 && frames >= o.frames) break;
        if (o.seconds > 0 && std::chrono::duration<double>(Clock::now() - begin).count() >= o.seconds) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.step(frames == 0 ? o.frameStep : dt);
        times.frameDone();
        if (++frames == 1) paced = !windowPresent();
        if (paced)
            std::this_thread::sleep_until(
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(o.frameStep)));
    }
}

} // namespace

int runGame(const Options& o) {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);

    std::string scriptText;
    if (o.script && !readFile(*o.script, scriptText)) {
        std::fprintf(stderr, "cannot read the play script %s\n", o.script->string().c_str());
        return kExitUsage;
    }

    // Only tests read the log's copy in memory; a play script hears each line as it is written.
    eng::Log::setCaptureEnabled(false);
    const std::filesystem::path dataDir = eng::resolveDataDir(o.dataDir, "shawarma-night");
    const std::filesystem::path logFile = o.logFile ? *o.logFile : dataDir / "log.txt";
    if (!eng::Log::openFile(logFile))
        std::fprintf(stderr, "cannot write the log to %s\n", logFile.string().c_str());

    const bool headless = o.headless;
    eng::EngineConfig config;
    config.assetsDir = findAssets(o);
    config.prefsFile = dataDir / "prefs.sqlite";
    config.headless = headless;
    config.seed = o.seed;
    config.display.title = "Shawarma Night";
    config.display.width = o.width;
    config.display.height = o.height;
    config.display.fullscreen = o.fullscreen;
    config.display.screenshotPath = o.screenshot;
    config.display.screenshotAfterFrames = o.screenshotAfterFrames;
    config.display.screenshotAfterSeconds = o.screenshotAfterSeconds;

    int status = kExitOk;
    {
        eng::Engine engine(config);
        if (o.reachability) engine.app().setReachabilityOverride(*o.reachability);
        SettleFn settle;
        svc::Services services(engine, svc::ServicesConfig{dataDir, o.remoteConfigUrl, o.adsProfile});
        settle = [&services] {
            if (!services.waitIdle()) eng::Log::warning("The services are still busy after their time-out");
        };

        eng::FrameTimes times;
        if (!o.frameTimes.empty()) times.open(o.frameTimes);
        if (o.script) {
            status = replay(engine, o, scriptText, settle, times);
        } else if (!loadFirstScene(engine, o)) {
            status = kExitSceneFailed;
        } else if (headless) {
            runHeadless(engine, o, settle, times);
        } else {
            runRealTime(engine, o, times);
        }
        times.close();
        if (!o.screenshot.empty() && headless)
            eng::Log::warning("--screenshot needs a window; none was taken in a headless run");
    }
    eng::Log::closeFile();
    return status;
}

} // namespace app
