#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Debug lines are detail for developers (service traffic, for one); the game's own lines are Info.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log. Every line goes to stderr (unless switched off), to an optional file, to an
// in-memory capture that tests read, and to listeners. Safe to call from any thread.
class Log {
public:
    // The capture keeps this many lines at most and drops the oldest beyond that.
    static constexpr std::size_t kCaptureLimit = 100000;
    // The file keeps this much of the newest lines, and as much again in the previous file
    // (log.1.txt beside log.txt), across runs.
    static constexpr std::uintmax_t kFileLimit = 4 << 20;

    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    static void setEchoToStderr(bool echo);

    // Appends to the file, flushed after every line, kept to kFileLimit (see RotatingFile).
    // Returns false when it cannot be opened.
    static bool openFile(const std::filesystem::path& file);
    static void closeFile();

    // The capture is for tests; the game switches it off (and empties it), and a play script listens.
    static void setCaptureEnabled(bool enabled);
    static std::vector<LogLine> capture();
    static void clearCapture();
    static bool contains(std::string_view fragment);
    static int countContaining(std::string_view fragment);

    // Listeners run on the thread that logged, with no lock of the log held, so a listener may log
    // or add and remove listeners. Once removeListener returns, that listener is never called again.
    static int addListener(std::function<void(const LogLine&)> listener);
    static void removeListener(int id);
};

} // namespace eng
