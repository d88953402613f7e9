#pragma once

// A play script: a timeline of input and checks that replays a run of the game. The format is
// described in docs/play-script.md; this is its parsed form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key.h"

namespace eng::play {

// The newest version of the format this build reads (the script's first line: "play-script 2").
// Every older version is read with its own meaning: a newer one only adds commands.
constexpr int kScriptVersion = 3;

enum class Op {
    Nothing,  // keeps the run going until its time (a trailing wait, "run")
    KeyPress, // down now, up on the next frame
    KeyHold,
    KeyRelease,
    ButtonPress, // touch-kit buttons, by name
    ButtonHold,
    ButtonRelease,
    MousePress, // mouse buttons 0 (left), 1 (right), 2 (middle)
    MouseHold,
    MouseRelease,
    MouseMove, // relative motion, pixels
    MouseTo,   // absolute position, pixels
    Axis,      // a touch-kit axis held at a value
    AxisRelease,
    Touch,   // a touch event: id, phase, position
    Click,   // a UI element by object name, through the hit test at its centre
    ClickAt, // whatever UI element is at a window position (version 2)
    Pref,    // applied before the first frame
    Expect,  // a debug-log line containing a text, within a time-out
    ExpectPref,   // a preference stored with a value, within a time-out (version 3)
    ExpectActive, // an active object of a name, within a time-out (version 3)
    Log,     // writes a line to the debug log
    LoadScene,
    Quit,
};

enum class PrefType { Int, Float, String };

struct Command {
    int line = 0;
    Op op = Op::Nothing;
    // When it runs: at an absolute script time, or `after` seconds after the previous command.
    std::optional<double> at;
    double after = 0;

    Key key = Key::None;
    int mouseButton = 0;
    std::string name; // button, axis, object, preference key, scene
    std::string text; // expect / log text, string preference value
    PrefType prefType = PrefType::Int;
    int intValue = 0;
    float value = 0; // axis value, float preference
    Vec2 vec{0, 0};
    std::int64_t touchId = 0;
    TouchPhase touchPhase = TouchPhase::Began;
    double timeout = 0;
};

struct Script {
    int version = kScriptVersion;
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;
    std::string message;
    std::string describe() const; // "line 3: ..."
};

// The script, or the first error in it (with its line number).
std::variant<Script, ParseError> parseScript(std::string_view text);

} // namespace eng::play
