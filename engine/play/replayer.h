#pragma once

// Replays a play script against a running engine, one fixed frame step at a time.
//
//   auto result = eng::play::runScript(engine, text);        // in a test
//   if (!result.passed) std::cerr << result.describe();
//
// Script time is real (unscaled) time since the replay began, so a paused game (time scale 0)
// still advances the script.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/play/script.h"

namespace eng {
class Engine;
}

namespace eng::play {

struct ReplayOptions {
    float frameStep = 1.0f / 60.0f;
    // Stop after this many frames or seconds (0: no limit besides the script's own end).
    long maxFrames = 0;
    double maxSeconds = 0;
    // Runs after the preferences are set and before the first frame (the app loads its scene
    // here); returning false fails the replay.
    std::function<bool(Engine&)> beforeFirstFrame;
};

struct ReplayResult {
    bool passed = true;
    int line = 0; // the failing line, 0 when none or not tied to a line
    std::string message;
    long frames = 0;
    double seconds = 0;
    std::string describe() const; // "passed after ..." or "line 7: ..."
};

class Replayer {
public:
    Replayer(Engine& engine, Script script, ReplayOptions options = {});
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // Sets the script's preferences and runs beforeFirstFrame. False when that failed.
    bool start();
    // Runs the commands that are due and then one frame. False once the replay has ended.
    bool stepFrame();
    // start, then stepFrame until the end.
    ReplayResult runToEnd();

    const ReplayResult& result() const { return result_; }

private:
    double now() const;
    // Runs due commands; false when the replay must stop (failure or quit).
    bool runDueCommands();
    bool execute(const Command& c);
    // Empty when the expectation holds now; otherwise the failure to report at its time-out.
    std::string unmetExpectation(const Command& c) const;
    void releaseTaps();
    void fail(int line, std::string message);
    void finish();
    bool limitsReached() const;

    Engine& engine_;
    Script script_;
    ReplayOptions options_;
    double startTime_ = 0;
    std::size_t next_ = 0;
    double lastDone_ = 0; // script time the previous command ran
    bool started_ = false;
    bool finished_ = false;
    bool finalFrameDone_ = false;
    ReplayResult result_;

    // Taps to lift before the next frame.
    struct Tap {
        Op op;
        Key key;
        int mouseButton;
        std::string name;
    };
    std::vector<Tap> taps_;

    // A scene asked for by the script, checked once the frame that loads it has run.
    struct SceneRequest {
        int line = 0;
        std::string name;
    };
    std::optional<SceneRequest> sceneRequest_;

    // Debug-log lines since the replay began; expectations search from mark_, the count of lines
    // before the latest command that was not an expectation ran.
    mutable std::mutex linesMutex_;
    std::vector<std::string> lines_;
    std::size_t mark_ = 0;
    int logListener_ = 0;
    bool expectRunning_ = false;
    double expectStart_ = 0;
};

// Parses and replays a script; a parse error is a failed result naming its line.
ReplayResult runScript(Engine& engine, std::string_view text, float frameStep = 1.0f / 60.0f);
ReplayResult runScript(Engine& engine, std::string_view text, ReplayOptions options);

} // namespace eng::play
