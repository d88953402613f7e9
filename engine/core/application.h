#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

struct ifaddrs;

namespace eng {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };
// Reads a --reachability flag value: "none", "carrier" or "lan".
std::optional<Reachability> parseReachability(std::string_view text);

// Services of the running game that belong to no scene: network reachability, memory size, opening
// links in the browser, quitting, the screensaver timeout, the global audio pause and window focus.
class Application {
public:
    static constexpr int kNeverSleep = -1;

    Application() = default;
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Detected from the network interfaces at most once a second; an override wins.
    Reachability reachability();
    void setReachabilityOverride(std::optional<Reachability> reachability);
    bool isOnline() { return reachability() != Reachability::NotReachable; }
    // Any interface that is up, running, not loopback and has an IPv4 or IPv6 address means the
    // local network is reachable.
    static Reachability classifyInterfaces(const ifaddrs* interfaces);

    // The device's memory in megabytes; an override (tests) wins.
    int systemMemoryMB() const;
    void setSystemMemoryOverride(std::optional<int> megabytes) { memoryOverrideMB_ = megabytes.value_or(-1); }

    // Opens an http, https or mailto link with the desktop's opener, without waiting for it.
    // Other schemes, and links with spaces or control characters, are refused with a warning.
    // The opener may still fail once started (no browser behind it): `failedLater` then runs on the
    // thread that calls pollOpeners, after a warning.
    bool openUrl(std::string_view url, std::function<void()> failedLater = {});
    // Collects the openers that have finished; the engine calls it once a frame.
    void pollOpeners();
    bool openersRunning() const { return anyOpener_; }
    static bool isOpenableUrl(std::string_view url);
    // Replaces launching the desktop's opener; an empty function restores it.
    void setUrlOpener(std::function<bool(std::string_view)> opener);
    // The last link that was allowed through to the opener.
    std::string lastOpenedUrl() const;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Seconds of idle before the screen may sleep, or kNeverSleep; the window layer applies it.
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

    // Read by the audio thread.
    void setAudioPaused(bool paused) { audioPaused_ = paused; }
    bool audioPaused() const { return audioPaused_; }

    bool hasFocus() const { return hasFocus_; }
    // Called by the window layer; listeners hear only real changes.
    void setFocus(bool focused);
    int addFocusListener(std::function<void(bool)> listener);
    void removeFocusListener(int id);

private:
    bool launchOpener(std::string_view url, std::function<void()> failedLater);

    std::mutex reachabilityMutex_;
    std::optional<Reachability> reachabilityOverride_;
    Reachability detected_ = Reachability::NotReachable;
    std::optional<std::chrono::steady_clock::time_point> detectedAt_;

    mutable std::mutex urlMutex_;
    std::function<bool(std::string_view)> urlOpener_;
    std::string lastOpenedUrl_;
    struct Opener {
        pid_t pid;
        std::string url;
        std::function<void()> failedLater;
    };
    std::vector<Opener> openers_;
    std::atomic<bool> anyOpener_ = false;

    std::atomic<int> memoryOverrideMB_ = -1;
    std::atomic<bool> quitRequested_ = false;
    std::atomic<int> sleepTimeout_ = kNeverSleep;
    std::atomic<bool> audioPaused_ = false;
    std::atomic<bool> hasFocus_ = true;

    std::vector<std::pair<int, std::function<void(bool)>>> focusListeners_;
    int nextFocusListenerId_ = 1;
};

} // namespace eng
