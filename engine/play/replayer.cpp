/*
 * Plays a parsed script into a running engine: each stepFrame lifts the taps of the frame before,
 * runs the commands that have come due, then advances the engine by one fixed step. Commands run
 * strictly in list order, so one that is not due yet, or an expectation not yet met, holds back
 * everything after it. A log listener gathers lines for the object's whole life, and expectations
 * search them from a mark that other commands move forward. Once finish has run, whether after a
 * failure or a normal end, stepFrame does no more work.
 */
#include "engine/play/replayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/click_hook.h"
#include "engine/input/input_system.h"

namespace eng::play {

namespace {
// Slack for rounding in the clock: a time that comes out as 0.9999999 still counts as 1, where a
// strict comparison would run the command a whole frame late.
constexpr double kEpsilon = 1e-6;

// These ops wait for a condition until their time-out; the others act once. An op added here also
// needs a branch in unmetExpectation, which treats whatever it does not recognise as a log search.
bool isExpectation(Op op) {
    return op == Op::Expect || op == Op::ExpectPref || op == Op::ExpectActive;
}

// Keeps three significant digits: 12.345 becomes 12.3 and 0.016667 becomes 0.0167. Failure
// messages also use it for float preferences.
std::string formatSeconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", s);
    return buf;
}
} // namespace

std::string ReplayResult::describe() const {
    std::string where = " after " + std::to_string(frames) + " frames (" + formatSeconds(seconds) + " s)";
    if (passed) return "passed" + where;
    return (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + message + where;
}

Replayer::Replayer(Engine& engine, Script script, ReplayOptions options)
    : engine_(engine), script_(std::move(script)), options_(std::move(options)) {
    // A step of zero or less would never move script time on, so waits and time-outs would never
    // come due.
    if (options_.frameStep <= 0) options_.frameStep = 1.0f / 60.0f;
    // The callback may arrive on whichever thread writes the log, so lines_ is touched only under
    // the lock, here and in the expectation search.
    logListener_ = Log::addListener([this](const LogLine& line) {
        std::lock_guard lock(linesMutex_);
        lines_.push_back(line.text);
    });
}

Replayer::~Replayer() {
    // The listener holds this object's address and must be gone before the members it writes to
    // are destroyed.
    Log::removeListener(logListener_);
}

double Replayer::now() const {
    return engine_.time().unscaledTimePrecise() - startTime_;
}

// Ends the replay as well as recording the failure; callers return false straight after it so that
// no later command runs.
void Replayer::fail(int line, std::string message) {
    result_.passed = false;
    result_.line = line;
    result_.message = std::move(message);
    finish();
}

void Replayer::finish() {
    finished_ = true;
    result_.seconds = now();
}

bool Replayer::start() {
    // A repeated call does no work twice; it only tells whether the replay is still open.
    if (started_) return !finished_;
    started_ = true;
    startTime_ = engine_.time().unscaledTimePrecise();
    // The whole list is scanned, not just its head, so every preference is in place before
    // beforeFirstFrame runs and code started there can already read it.
    for (const auto& c : script_.commands) {
        if (c.op != Op::Pref) continue;
        switch (c.prefType) {
        case PrefType::Int:
            engine_.prefs().setInt(c.name, c.intValue);
            break;
        case PrefType::Float:
            engine_.prefs().setFloat(c.name, c.value);
            break;
        case PrefType::String:
            engine_.prefs().setString(c.name, c.text);
            break;
        }
    }
    // This is the one check for the input system; releaseTaps and execute use the pointer without
    // testing it.
    if (!system<InputSystem>()) {
        fail(0, "the engine has no input system (engine/input is not linked)");
        return false;
    }
    if (options_.beforeFirstFrame && !options_.beforeFirstFrame(engine_)) {
        fail(0, "the run could not start (see the log)");
        return false;
    }
    return true;
}

// Ends the presses made on the previous call, so a tap stays down across one engine step. Running
// it ahead of the due commands turns the same key pressed on two successive frames into up, then
// down, instead of one long hold.
void Replayer::releaseTaps() {
    if (taps_.empty()) return;
    auto* inputs = system<InputSystem>();
    for (const auto& tap : taps_) {
        switch (tap.op) {
        case Op::KeyPress:
            inputs->input().injectKey(tap.key, false);
            break;
        case Op::ButtonPress:
            inputs->virtualInput().releaseButton(tap.name);
            break;
        case Op::MousePress:
            inputs->input().injectMouseButton(tap.mouseButton, false);
            break;
        default:
            break;
        }
    }
    taps_.clear();
}

// Carries out one command now; false means that fail has already been called. A press injects the
// same event as a hold but is also noted in taps_, while a hold lasts until the script releases
// it.
bool Replayer::execute(const Command& c) {
    auto* inputs = system<InputSystem>();
    Input& in = inputs->input();
    VirtualInput& kit = inputs->virtualInput();
    switch (c.op) {
    case Op::Nothing:
    case Op::Pref: // set before the first frame
    case Op::Expect:
    case Op::ExpectPref:
    case Op::ExpectActive:
        break;
    case Op::KeyPress:
        in.injectKey(c.key, true);
        taps_.push_back({c.op, c.key, 0, {}});
        break;
    case Op::KeyHold:
        in.injectKey(c.key, true);
        break;
    case Op::KeyRelease:
        in.injectKey(c.key, false);
        break;
    case Op::ButtonPress:
        kit.pressButton(c.name);
        taps_.push_back({c.op, Key::None, 0, c.name});
        break;
    case Op::ButtonHold:
        kit.pressButton(c.name);
        break;
    case Op::ButtonRelease:
        kit.releaseButton(c.name);
        break;
    case Op::MousePress:
        in.injectMouseButton(c.mouseButton, true);
        taps_.push_back({c.op, Key::None, c.mouseButton, {}});
        break;
    case Op::MouseHold:
        in.injectMouseButton(c.mouseButton, true);
        break;
    case Op::MouseRelease:
        in.injectMouseButton(c.mouseButton, false);
        break;
    case Op::MouseMove:
        in.injectMouseMotion(c.vec);
        break;
    case Op::MouseTo:
        in.injectMouseMove(c.vec);
        break;
    case Op::Axis:
        kit.setAxis(c.name, c.value);
        break;
    case Op::AxisRelease:
        kit.releaseAxis(c.name);
        break;
    case Op::Touch:
        in.injectTouch(c.touchId, c.touchPhase, c.vec);
        break;
    case Op::Click: {
        // There is no retry: a missing object fails the run at once. A script that must wait for
        // the object can put an "expect active" line before the click.
        GameObject* object = engine_.world().find(c.name);
        if (!object) {
            fail(c.line, "click: no active object is named \"" + c.name + "\"");
            return false;
        }
        ClickResult clicked = ClickHook::click(*object);
        if (!clicked.clicked) {
            fail(c.line, "click \"" + c.name + "\": " + clicked.reason);
            return false;
        }
        break;
    }
    case Op::ClickAt: {
        ClickResult clicked = ClickHook::clickAt(c.vec);
        if (!clicked.clicked) {
            // Each %g of a float takes at most 12 characters (as in -1.17549e-38), so the text
            // needs 36 plus the terminator and fits.
            char at[64];
            std::snprintf(at, sizeof at, "click at %g %g: ", c.vec.x, c.vec.y);
            fail(c.line, at + clicked.reason);
            return false;
        }
        break;
    }
    case Op::Log:
        Log::info(c.text);
        break;
    case Op::LoadScene:
        engine_.scenes().load(c.name);
        // Remembers the line to blame; stepFrame compares the active scene's name with this one
        // after the next engine step.
        sceneRequest_ = SceneRequest{c.line, c.name};
        break;
    case Op::Quit:
        engine_.app().quit();
        break;
    }
    return true;
}

std::string Replayer::unmetExpectation(const Command& c) const {
    const std::string within = " within " + formatSeconds(c.timeout) + " s";
    if (c.op == Op::ExpectActive) {
        if (engine_.world().find(c.name)) return {};
        return "expected an active object named \"" + c.name + "\"" + within + "; there is none";
    }
    if (c.op == Op::ExpectPref) {
        const Prefs& prefs = engine_.prefs();
        std::string wanted, stored;
        bool met = false;
        if (c.prefType == PrefType::Int) {
            wanted = std::to_string(c.intValue);
            stored = std::to_string(prefs.getInt(c.name));
            met = prefs.getInt(c.name) == c.intValue;
        } else if (c.prefType == PrefType::Float) {
            wanted = formatSeconds(c.value);
            stored = formatSeconds(prefs.getFloat(c.name));
            // The tolerance is 1e-6 up to a magnitude of 1 and grows with the wanted value beyond
            // it: a wanted 1000 accepts a difference of about 0.001.
            met = std::abs(prefs.getFloat(c.name) - c.value) <= 1e-6f * std::max(1.0f, std::abs(c.value));
        } else {
            wanted = "\"" + c.text + "\"";
            stored = "\"" + prefs.getString(c.name) + "\"";
            met = prefs.getString(c.name) == c.text;
        }
        // The value read for an absent key may happen to equal the wanted one, so the key's
        // presence is tested as well as the value.
        if (!prefs.hasKey(c.name)) stored = "not stored";
        if (met && prefs.hasKey(c.name)) return {};
        return "expected the preference \"" + c.name + "\" to be " + wanted + within + "; it is " + stored;
    }
    // Expectations that follow each other share one mark, so the order in which their lines were
    // logged does not matter, and one line can satisfy two of them.
    std::lock_guard lock(linesMutex_);
    for (std::size_t i = mark_; i < lines_.size(); ++i)
        if (lines_[i].find(c.text) != std::string::npos) return {};
    return "expected a log line containing \"" + c.text + "\"" + within + "; none came";
}

bool Replayer::runDueCommands() {
    releaseTaps();
    const double t = now();
    while (next_ < script_.commands.size()) {
        const Command& c = script_.commands[next_];
        // An absolute time wins over a relative one. Returning true below means only that nothing
        // more is due and the frame may run.
        const double due = c.at ? *c.at : lastDone_ + c.after;
        if (t + kEpsilon < due) return true;
        if (isExpectation(c.op)) {
            // The time-out counts from the first check, not from the start of the script: "within
            // 2" first checked at 1.5 s can fail from 3.5 s on.
            if (!expectRunning_) {
                expectRunning_ = true;
                expectStart_ = t;
            }
            std::string unmet = unmetExpectation(c);
            if (!unmet.empty()) {
                // The condition was tested first, so one met right at the deadline still passes,
                // and a time-out of 0 gives exactly one try.
                if (t - expectStart_ + kEpsilon >= c.timeout) {
                    fail(c.line, unmet);
                    return false;
                }
                return true;
            }
            expectRunning_ = false;
            // A wait after an expectation counts from the moment it was met, which is known only
            // now.
            lastDone_ = t;
            ++next_;
            continue;
        }
        if (c.op != Op::Pref) { // preferences were set before the first frame, not here
            // The mark is taken before the command runs, so lines the command itself causes can be
            // found. It starts at 0, so an expectation with only preferences before it also sees
            // lines logged before the first frame.
            std::lock_guard lock(linesMutex_);
            mark_ = lines_.size();
        }
        if (!execute(c)) return false;
        // Counts on from the due time rather than the frame's time, so rounding up to frames does
        // not add up. With 0.02 s frames, commands 0.03 s apart run at 0.04, 0.06 and 0.10 s, not
        // at 0.04, 0.08 and 0.12 s.
        lastDone_ = std::max(due, 0.0);
        ++next_;
        if (c.op == Op::Quit) return false;
        if (c.op == Op::LoadScene) return true; // the next command waits for the new scene
    }
    return true;
}

bool Replayer::limitsReached() const {
    // Checked before a step, so maxFrames = 10 allows exactly ten steps. Commands due after the
    // tenth still run first, and an expectation met by then counts.
    if (options_.maxFrames > 0 && result_.frames >= options_.maxFrames) return true;
    if (options_.maxSeconds > 0 && now() + kEpsilon >= options_.maxSeconds) return true;
    return false;
}

bool Replayer::stepFrame() {
    if (!started_ && !start()) return false;
    if (finished_) return false;
    if (!runDueCommands()) {
        // A failure has already called finish; a quit command has not, and ends the run without
        // another engine step.
        if (!finished_) finish(); // quit
        return false;
    }
    // By now runDueCommands has also lifted the taps of the last command, so they are not left
    // down at a normal end.
    if (next_ >= script_.commands.size() && finalFrameDone_) {
        finish();
        return false;
    }
    if (engine_.app().quitRequested() || limitsReached()) {
        // Stopped early: an expectation that never got its chance fails the run.
        for (std::size_t i = next_; i < script_.commands.size(); ++i)
            if (isExpectation(script_.commands[i].op)) {
                // The first expectation left over is the one reported. When only other commands
                // remain, they are dropped and the run passes.
                const auto& c = script_.commands[i];
                fail(c.line, c.op == Op::Expect ? "the run stopped before the log line \"" + c.text + "\" was seen"
                                                : "the run stopped before this expectation was met");
                return false;
            }
        finish();
        return false;
    }
    // After the last command one more frame runs, so its input is seen.
    if (next_ >= script_.commands.size()) finalFrameDone_ = true;
    engine_.step(options_.frameStep);
    ++result_.frames;
    result_.seconds = now();
    if (sceneRequest_) {
        SceneRequest request = std::move(*sceneRequest_);
        sceneRequest_.reset();
        // The name can be compared only after the step, since the command merely asked for the
        // scene.
        if (engine_.scenes().activeName() != request.name) {
            fail(request.line, "scene \"" + request.name + "\" could not be loaded (see the log)");
            return false;
        }
    }
    return true;
}

ReplayResult Replayer::runToEnd() {
    if (start())
        while (stepFrame()) {
        }
    return result_;
}

ReplayResult runScript(Engine& engine, std::string_view text, float frameStep) {
    ReplayOptions options;
    options.frameStep = frameStep;
    return runScript(engine, text, std::move(options));
}

ReplayResult runScript(Engine& engine, std::string_view text, ReplayOptions options) {
    auto parsed = parseScript(text);
    // A script that does not parse never reaches the engine: no replayer is built and no
    // preference is set.
    if (auto* error = std::get_if<ParseError>(&parsed)) {
        ReplayResult r;
        r.passed = false;
        r.line = error->line;
        r.message = error->message;
        return r;
    }
    Replayer replayer(engine, std::move(std::get<Script>(parsed)), std::move(options));
    return replayer.runToEnd();
}

} // namespace eng::play
