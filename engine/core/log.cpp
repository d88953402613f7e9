/*
 * Sends each logged line to stderr, the file and the in-memory capture, then to the registered
 * listeners on the calling thread. One process-wide state holds it all under two mutexes that are
 * never held together: one for the outputs, one for the listeners. A write finishes the outputs
 * first, then takes a snapshot of the listener list and calls it with no lock held. Removal marks
 * a listener and waits for its calls on other threads to end.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/rotating_file.h"

namespace eng {
namespace {

struct Listener {
    int id;
    // Runs without any log lock, so two threads that log at once may be inside the same callback
    // together.
    std::function<void(const LogLine&)> callback;
    bool removed = false; // guarded by LogState::listenerMutex
    int running = 0;      // calls in progress, on any thread; guarded likewise
};
using ListenerList = std::vector<std::shared_ptr<Listener>>;

struct LogState {
    // Guards the outputs and the capture; never held while a listener runs.
    std::mutex outputMutex;
    bool echoToStderr = true;
    RotatingFile file;
    bool captureEnabled = true;
    std::deque<LogLine> capture;

    // Guards the listener list and each listener's bookkeeping; never held while a listener runs,
    // so a listener may log, and a thread may log while holding a lock a listener needs.
    std::mutex listenerMutex;
    std::condition_variable listenerFinished;
    // The list behind this pointer is never changed in place: adding and removing build a new list
    // and swap it in, so a write can walk its own snapshot unlocked.
    std::shared_ptr<const ListenerList> listeners = std::make_shared<const ListenerList>();
    int nextListenerId = 1;
};

// Listeners running on this thread, innermost last: removeListener called from inside a listener
// must not wait for its own call to finish.
thread_local std::vector<const Listener*> runningHere;

// Never destroyed, so that code running during static destruction can still log.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

// Goes to stderr only; the file and the capture get the text without it.
std::string_view stderrPrefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug: ";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    case LogLevel::Info:
        break;
    }
    return "";
}

// Walks a snapshot, so a listener added during these calls first hears the next line, while one
// removed meanwhile is skipped by the check of its flag.
void callListeners(LogState& s, const LogLine& line, const ListenerList& listeners) {
    for (const std::shared_ptr<Listener>& listener : listeners) {
        {
            std::lock_guard lock(s.listenerMutex);
            if (listener->removed) continue;
            ++listener->running;
        }
        runningHere.push_back(listener.get());
        // A destructor does the bookkeeping so that a throwing callback still lowers the count;
        // otherwise removeListener would wait forever.
        struct Finish {
            LogState& s;
            Listener& listener;
            ~Finish() {
                runningHere.pop_back();
                {
                    std::lock_guard lock(s.listenerMutex);
                    --listener.running;
                }
                s.listenerFinished.notify_all();
            }
        } finish{s, *listener};
        listener->callback(line);
    }
}

} // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    {
        std::lock_guard lock(s.outputMutex);
        if (s.echoToStderr) {
            std::string_view prefix = stderrPrefix(level);
            std::fwrite(prefix.data(), 1, prefix.size(), stderr);
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
        }
        s.file.writeLine(text);
        if (s.captureEnabled) {
            if (s.capture.size() >= kCaptureLimit) s.capture.pop_front();
            s.capture.push_back(LogLine{level, std::string(text)});
        }
    }
    std::shared_ptr<const ListenerList> listeners;
    {
        std::lock_guard lock(s.listenerMutex);
        listeners = s.listeners;
    }
    if (listeners->empty()) return;
    callListeners(s, LogLine{level, std::string(text)}, *listeners);
}

void Log::setEchoToStderr(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    s.echoToStderr = echo;
}

bool Log::openFile(const std::filesystem::path& file) {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    return s.file.open(file, kFileLimit);
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    s.file.close();
}

void Log::setCaptureEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    s.captureEnabled = enabled;
    // Swapping with an empty deque gives the memory back, which clear() need not do.
    if (!enabled) std::deque<LogLine>().swap(s.capture);
}

std::vector<LogLine> Log::capture() {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    return {s.capture.begin(), s.capture.end()};
}

void Log::clearCapture() {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    s.capture.clear();
}

bool Log::contains(std::string_view fragment) {
    return countContaining(fragment) > 0;
}

// Counts lines, not occurrences: "a" in the single line "banana" counts once. Lines already
// dropped at the capture limit are not seen.
int Log::countContaining(std::string_view fragment) {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    int count = 0;
    for (const LogLine& line : s.capture) {
        if (line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

int Log::addListener(std::function<void(const LogLine&)> listener) {
    LogState& s = state();
    std::lock_guard lock(s.listenerMutex);
    auto next = std::make_shared<ListenerList>(*s.listeners);
    const int id = s.nextListenerId++;
    next->push_back(std::make_shared<Listener>(Listener{id, std::move(listener)}));
    s.listeners = std::move(next);
    return id;
}

void Log::removeListener(int id) {
    LogState& s = state();
    std::unique_lock lock(s.listenerMutex);
    auto next = std::make_shared<ListenerList>();
    std::shared_ptr<Listener> removed;
    for (const std::shared_ptr<Listener>& listener : *s.listeners) {
        if (listener->id == id) {
            removed = listener;
        } else {
            next->push_back(listener);
        }
    }
    if (!removed) return;
    removed->removed = true;
    s.listeners = std::move(next);
    // Calls of this listener on this thread's own stack cannot end before this function returns,
    // so they are left out of the wait. A listener removing itself has running 1 and one call
    // here, so it goes straight on; if another thread is inside it too, running is 2 and the wait
    // lasts until that call ends.
    const auto callsOnThisThread = std::count(runningHere.begin(), runningHere.end(), removed.get());
    s.listenerFinished.wait(lock, [&] { return removed->running <= callsOnThisThread; });
}

} // namespace eng
