/*
 * Turns the text of a play script into a list of timed commands, or into the first error with its
 * line number. parseScript walks the text line by line, splits each into words, deals with the
 * header and the timing words itself, and passes the rest to parseCommand. Waits and a lone "at"
 * are not commands; they are held as pending time and attached to the next command. The helpers
 * report a mistake by throwing LineError, which parseScript catches and turns into a ParseError,
 * so a half-read script is never returned.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/play/script.h"

namespace eng::play {

std::string ParseError::describe() const {
    return "line " + std::to_string(line) + ": " + message;
}

namespace {

// Thrown by the helpers below, which do not know what line they are on; parseScript adds the
// number. It does not leave this file.
struct LineError {
    std::string message;
};

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape inside them, and an
// unquoted # starts a comment.
std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // The carriage return counts as a space, so files with Windows line endings read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would begin: in door#2 the sign is part of the word, while in
        // "door #2" it drops the rest of the line.
        if (c == '#') break;
        std::string word;
        // Quotes also matter only at the start of a word. The closing quote ends the word even
        // with no space after it, and "" gives an empty word that still counts as an argument.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // Other backslashes stay as they are, so \n in a quoted text remains two
                // characters.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            // A quoted text cannot run over to the next line, since each line is split by itself.
            if (!closed) throw LineError{"a quoted text is not closed"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The whole word must be a number, so "1.5s" fails on the leftover letter. from_chars ignores the
// locale, takes no leading plus sign, and does accept "inf" and "nan", which the finite test then
// refuses.
double number(const std::string& word, std::string_view what) {
    double v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
        throw LineError{std::string(what) + " must be a number, not \"" + word + "\""};
    return v;
}

// Axis values, positions and float preferences are floats: a number past a float's range would
// become infinity on the way.
float floatNumber(const std::string& word, std::string_view what) {
    const double v = number(word, what);
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw LineError{std::string(what) + " \"" + word + "\" is too large for a float"};
    return static_cast<float>(v);
}

// Used for times and time-outs. With negatives refused, waits can only move a command later.
double seconds(const std::string& word, std::string_view what) {
    double v = number(word, what);
    if (v < 0) throw LineError{std::string(what) + " cannot be negative"};
    return v;
}

// "3.5" fails because reading stops at the point, and 3000000000 because it does not fit in an
// int.
int integer(const std::string& word, std::string_view what) {
    int v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size())
        throw LineError{std::string(what) + " must be a 32-bit integer, not \"" + word + "\""};
    return v;
}

void expectCount(const std::vector<std::string>& w, std::size_t from, std::size_t count,
                 std::string_view usage) {
    // The subtraction is unsigned, so from must not be past the end of w; callers pass the index
    // of a word that exists. The count includes the command word itself.
    if (w.size() - from != count) throw LineError{"usage: " + std::string(usage)};
}

Key keyArg(const std::string& word) {
    auto k = keyFromName(word);
    if (!k) throw LineError{"unknown key \"" + word + "\""};
    return *k;
}

// press / hold / release, of a key, a touch-kit button, a mouse button or an axis.
void parseInputVerb(const std::vector<std::string>& w, std::size_t i, Command& c) {
    const std::string& verb = w[i];
    // The caller lets in just these three verbs, so anything other than press or hold is release.
    const int kind = verb == "press" ? 0 : verb == "hold" ? 1 : 2;
    const std::string usage = verb + " KEY | " + verb + " button NAME | " + verb + " mouse 0|1|2" +
                              (kind == 2 ? " | release axis NAME" : "");
    // Makes sure that w[i + 1] exists before it is read; the exact count depends on what that word
    // is.
    if (w.size() - i < 2) throw LineError{"usage: " + usage};
    const std::string& what = w[i + 1];
    if (what == "button") {
        expectCount(w, i, 3, usage);
        c.op = kind == 0 ? Op::ButtonPress : kind == 1 ? Op::ButtonHold : Op::ButtonRelease;
        c.name = w[i + 2];
    } else if (what == "mouse") {
        expectCount(w, i, 3, usage);
        c.op = kind == 0 ? Op::MousePress : kind == 1 ? Op::MouseHold : Op::MouseRelease;
        c.mouseButton = integer(w[i + 2], "the mouse button");
        if (c.mouseButton < 0 || c.mouseButton >= kMouseButtonCount)
            throw LineError{"the mouse button is 0 (left), 1 (right) or 2 (middle)"};
    } else if (what == "axis" && kind == 2) {
        expectCount(w, i, 3, usage);
        c.op = Op::AxisRelease;
        c.name = w[i + 2];
    } else {
        // "press axis NAME" and "hold axis NAME" also come here, because only release takes an
        // axis; their third word earns them the usage error.
        expectCount(w, i, 2, usage);
        c.op = kind == 0 ? Op::KeyPress : kind == 1 ? Op::KeyHold : Op::KeyRelease;
        c.key = keyArg(what);
    }
}

// Refuses a command newer than the header declares: "click at 10 20" under "play-script 1" is an
// error that names version 2, even though this parser could read it.
void needsVersion(int version, int needed, std::string_view command) {
    if (version < needed)
        throw LineError{"\"" + std::string(command) + "\" needs the header \"play-script " + std::to_string(needed) +
                        "\""};
}

// TYPE KEY VALUE from word i on: a preference's type, key and value.
void parsePrefValue(const std::vector<std::string>& w, std::size_t i, Command& c, std::string_view usage) {
    // Reads words i to i + 2 without checking the size; both callers have already counted the
    // words.
    c.name = w[i + 1];
    const std::string& type = w[i];
    if (type == "int") {
        c.prefType = PrefType::Int;
        c.intValue = integer(w[i + 2], "the value");
    } else if (type == "float") {
        c.prefType = PrefType::Float;
        c.value = floatNumber(w[i + 2], "the value");
    } else if (type == "string") {
        c.prefType = PrefType::String;
        c.text = w[i + 2];
    } else {
        throw LineError{"usage: " + std::string(usage)};
    }
}

// Parses one command starting at word i into c. `wait` and `at` are handled by the caller.
void parseCommand(const std::vector<std::string>& w, std::size_t i, Command& c, int version) {
    // Sets the op and its arguments only; the line number and the timing fields belong to
    // parseScript. Branches that share a first word go from the most specific form to the most
    // general, so their order matters.
    const std::string& verb = w[i];
    if (verb == "press" || verb == "hold" || verb == "release") {
        parseInputVerb(w, i, c);
    } else if (verb == "axis") {
        expectCount(w, i, 3, "axis NAME VALUE");
        c.op = Op::Axis;
        c.name = w[i + 1];
        c.value = floatNumber(w[i + 2], "the axis value");
    } else if (verb == "mouse") {
        expectCount(w, i, 4, "mouse move DX DY | mouse to X Y");
        // The count alone would let any second word through, and the line below would take it for
        // "to".
        if (w[i + 1] != "move" && w[i + 1] != "to") throw LineError{"usage: mouse move DX DY | mouse to X Y"};
        c.op = w[i + 1] == "move" ? Op::MouseMove : Op::MouseTo;
        c.vec = Vec2(floatNumber(w[i + 2], "x"), floatNumber(w[i + 3], "y"));
    } else if (verb == "touch") {
        const char* usage = "touch down|move|up ID X Y";
        expectCount(w, i, 5, usage);
        const std::string& phase = w[i + 1];
        if (phase == "down")
            c.touchPhase = TouchPhase::Began;
        else if (phase == "move")
            c.touchPhase = TouchPhase::Moved;
        else if (phase == "up")
            c.touchPhase = TouchPhase::Ended;
        else
            throw LineError{std::string("usage: ") + usage};
        c.op = Op::Touch;
        c.touchId = integer(w[i + 2], "the touch id");
        c.vec = Vec2(floatNumber(w[i + 3], "x"), floatNumber(w[i + 4], "y"));
    } else if (verb == "click" && w.size() - i == 4 && w[i + 1] == "at") {
        // Only the four-word form comes here. A plain "click at" has two words and clicks an
        // object named at.
        needsVersion(version, 2, "click at X Y");
        c.op = Op::ClickAt;
        c.vec = Vec2(floatNumber(w[i + 2], "x"), floatNumber(w[i + 3], "y"));
    } else if (verb == "click") {
        expectCount(w, i, 2, "click OBJECT-NAME, or click at X Y");
        c.op = Op::Click;
        c.name = w[i + 1];
    } else if (verb == "pref") {
        const char* usage = "pref int|float|string KEY VALUE";
        expectCount(w, i, 4, usage);
        c.op = Op::Pref;
        parsePrefValue(w, i + 1, c, usage);
    } else if (verb == "expect" && w.size() - i == 7 && w[i + 1] == "pref" && w[i + 5] == "within") {
        // The word count and the position of "within" pick this form. "expect pref within 2" has
        // four words, so it falls through and waits for a log line containing pref.
        needsVersion(version, 3, "expect pref");
        c.op = Op::ExpectPref;
        parsePrefValue(w, i + 2, c, "expect pref int|float|string KEY VALUE within SECONDS");
        c.timeout = seconds(w[i + 6], "the time-out");
    } else if (verb == "expect" && w.size() - i == 5 && w[i + 1] == "active" && w[i + 3] == "within") {
        needsVersion(version, 3, "expect active");
        c.op = Op::ExpectActive;
        c.name = w[i + 2];
        c.timeout = seconds(w[i + 4], "the time-out");
    } else if (verb == "expect") {
        const char* usage = "expect TEXT within SECONDS";
        // Malformed "expect pref" and "expect active" lines end up here too, and get this usage
        // text unless they happen to have its shape.
        if (w.size() - i != 4 || w[i + 2] != "within") throw LineError{std::string("usage: ") + usage};
        c.op = Op::Expect;
        c.text = w[i + 1];
        // An empty text is found in every string, so the first log line of any kind would satisfy
        // it.
        if (c.text.empty()) throw LineError{"the expected text is empty"};
        c.timeout = seconds(w[i + 3], "the time-out");
    } else if (verb == "log") {
        expectCount(w, i, 2, "log TEXT");
        c.op = Op::Log;
        c.text = w[i + 1];
    } else if (verb == "scene") {
        expectCount(w, i, 2, "scene NAME");
        c.op = Op::LoadScene;
        c.name = w[i + 1];
    } else if (verb == "quit") {
        expectCount(w, i, 1, "quit");
        c.op = Op::Quit;
    } else {
        throw LineError{"unknown command \"" + verb + "\""};
    }
}

} // namespace

std::variant<Script, ParseError> parseScript(std::string_view text) {
    Script script;
    bool sawHeader = false;
    bool timed = false;       // an at, wait or run has been seen
    std::optional<double> at; // a pending "at" for the next command
    double after = 0;         // waits since the previous command
    double latestAt = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    // The comparison includes the end so that a last line without a newline, or an empty text,
    // still gets a pass. After the last line pos is one past the size, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        try {
            auto w = tokenize(line);
            if (w.empty()) continue;
            // The first line with any words must be the header; blank and comment lines may come
            // before it.
            if (!sawHeader) {
                if (w[0] != "play-script" || w.size() != 2)
                    throw LineError{"a play script begins with the line \"play-script " +
                                    std::to_string(kScriptVersion) + "\""};
                int version = integer(w[1], "the version");
                if (version < 1 || version > kScriptVersion)
                    throw LineError{"version " + w[1] + " is not supported (this build reads versions 1 to " +
                                    std::to_string(kScriptVersion) + ")"};
                script.version = version;
                sawHeader = true;
                continue;
            }
            std::size_t i = 0;
            if (w[0] == "wait" || w[0] == "run") {
                expectCount(w, 0, 2, w[0] + " SECONDS");
                // Waits in a row add up: "wait 1" and "wait 0.5" put the next command 1.5 s after
                // the one before.
                after += seconds(w[1], "the time");
                timed = true;
                if (w[0] == "run") { // runs on for that long even when nothing follows
                    // The command keeps its default op, Nothing. Its place in the list is what
                    // keeps the replay going until its time.
                    Command c;
                    c.line = lineNo;
                    c.at = at;
                    c.after = after;
                    script.commands.push_back(std::move(c));
                    at.reset();
                    after = 0;
                }
                continue;
            }
            if (w[0] == "at") {
                if (w.size() < 2) throw LineError{"usage: at SECONDS [COMMAND]"};
                double t = seconds(w[1], "the time");
                // Commands run in list order, so an earlier time here could not be honoured. Equal
                // times are allowed. Only "at" lines are compared: if waits have already carried
                // the replay past this time, the command runs as soon as its turn comes.
                if (t + 1e-9 < latestAt)
                    throw LineError{"at " + w[1] + " is earlier than a previous at line"};
                if (after > 0) throw LineError{"an at line cannot follow a wait directly"};
                at = t;
                latestAt = t;
                timed = true;
                // A lone "at 5" holds its time for the command on a later line; with more words,
                // the command starts at the third one.
                if (w.size() == 2) continue;
                i = 2;
            }
            Command c;
            c.line = lineNo;
            parseCommand(w, i, c, script.version);
            if (c.op == Op::Pref) {
                // Preferences are applied before the first frame wherever they stand, so one
                // placed after a time would seem to take effect later than it does. "at 2 pref
                // ..." is refused as well, as timed is already set.
                if (timed) throw LineError{"a pref line must come before any at, wait or run line"};
            }
            c.at = at;
            c.after = after;
            // Pending time belongs to one command. The next one, with no timing of its own, gets
            // after = 0 and is due together with this one.
            at.reset();
            after = 0;
            script.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            // Parsing stops at the first error, and the commands gathered so far are dropped.
            return ParseError{lineNo, e.message};
        }
    }
    // Reached when the text is empty or holds nothing but blank lines and comments.
    if (!sawHeader)
        return ParseError{1, "a play script begins with the line \"play-script " +
                                 std::to_string(kScriptVersion) + "\""};
    if (at || after > 0) { // a trailing wait still runs
        Command c;
        c.line = lineNo;
        c.at = at;
        c.after = after;
        script.commands.push_back(std::move(c));
    }
    return script;
}

} // namespace eng::play
