/*
 * Answers questions about the host (network reachability, memory, window focus) and opens links in
 * the user's browser or mail program. Overrides come before detection for reachability and memory,
 * and a custom opener replaces xdg-open. Links go through openUrl(), which starts a child process
 * without waiting; pollOpeners() has to be called regularly to collect finished children and
 * report late failures. Reachability and link state each have their own mutex, while the focus
 * listener list is used without one.
 */
#include "engine/core/application.h"

#include "engine/core/log.h"
#include "engine/core/text_format.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <limits>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>

extern char** environ;

namespace eng {
namespace {

// Reachability may be asked for often; listing the interfaces is repeated at most once in this
// interval.
constexpr auto kReachabilityRefresh = std::chrono::seconds(1);

// Control characters would break the log line the link is quoted in.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return out;
}

// Folds ASCII letters of a only, so b must be passed in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

} // namespace

// The match is exact and case-sensitive; other text gives nullopt, not a default.
std::optional<Reachability> parseReachability(std::string_view text) {
    if (text == "none") return Reachability::NotReachable;
    if (text == "carrier") return Reachability::ViaCarrierData;
    if (text == "lan") return Reachability::ViaLocalArea;
    return std::nullopt;
}

Application::~Application() {
    std::lock_guard lock(urlMutex_);
    for (const Opener& opener : openers_) {
        int status = 0;
        // Collects openers that have already finished and does not wait for the rest, so shutdown
        // is not held up by a running one. No failure callbacks run here.
        waitpid(opener.pid, &status, WNOHANG);
    }
}

Reachability Application::reachability() {
    std::lock_guard lock(reachabilityMutex_);
    if (reachabilityOverride_) return *reachabilityOverride_;
    const auto now = std::chrono::steady_clock::now();
    // An empty detectedAt_ forces the first detection. A failed one counts as not reachable and is
    // cached for the same interval.
    if (!detectedAt_ || now - *detectedAt_ >= kReachabilityRefresh) {
        ifaddrs* interfaces = nullptr;
        detected_ =
            getifaddrs(&interfaces) == 0 ? classifyInterfaces(interfaces) : Reachability::NotReachable;
        if (interfaces) freeifaddrs(interfaces);
        detectedAt_ = now;
    }
    return detected_;
}

void Application::setReachabilityOverride(std::optional<Reachability> reachability) {
    std::lock_guard lock(reachabilityMutex_);
    reachabilityOverride_ = reachability;
}

// The first interface that is up, running, not loopback and has an IPv4 or IPv6 address decides.
// Detection does not tell carrier data apart, so ViaCarrierData comes only from the override.
Reachability Application::classifyInterfaces(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // getifaddrs may list an interface without an address.
        if (!i->ifa_addr) continue;
        const unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        const int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return Reachability::ViaLocalArea;
    }
    return Reachability::NotReachable;
}

int Application::systemMemoryMB() const {
    // A negative value means no override, so 0 is a valid one.
    if (const int overridden = memoryOverrideMB_; overridden >= 0) return overridden;
    struct sysinfo info {};
    if (sysinfo(&info) == 0 && info.totalram > 0) {
        // totalram counts units of mem_unit bytes, and is widened before multiplying so large
        // sizes do not overflow. 4194304 units of 4096 bytes give 16384 MB.
        return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit /
                                (1024 * 1024));
    }
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kilobytes = 0;
    while (meminfo >> label >> kilobytes) {
        if (label == "MemTotal:") return static_cast<int>(kilobytes / 1024);
        // Skips the rest of the line, such as the kB unit, so the next read starts at a label. A
        // line that does not fit the pattern ends the loop, and the result is 0.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

bool Application::isOpenableUrl(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses spaces and control characters anywhere in the link; bytes from 0x80 up pass.
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    const std::string_view rest = url.substr(colon + 1);
    if (equalsIgnoringCase(scheme, "mailto")) return !rest.empty();
    if (equalsIgnoringCase(scheme, "http") || equalsIgnoringCase(scheme, "https")) {
        return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
    }
    return false;
}

bool Application::openUrl(std::string_view url, std::function<void()> failedLater) {
    if (!isOpenableUrl(url)) {
        Log::warning(
            formatText("refused to open \"{0}\": only http, https and mailto links without spaces open",
                       printable(url)));
        return false;
    }
    std::function<bool(std::string_view)> opener;
    {
        std::lock_guard lock(urlMutex_);
        // Recorded before the attempt, so it also holds a link that then failed to open, but not
        // one refused above.
        lastOpenedUrl_ = url;
        opener = urlOpener_;
    }
    // Called with the lock released, so a custom opener can itself call lastOpenedUrl() or
    // setUrlOpener(). A custom opener reports only through its return value; failedLater is then
    // dropped.
    return opener ? opener(url) : launchOpener(url, std::move(failedLater));
}

bool Application::launchOpener(std::string_view url, std::function<void()> failedLater) {
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The link travels as a single argument and no shell reads it. The error comes back as the
    // return value, not in errno.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning(rc == ENOENT
                         ? formatText("cannot open {0}: there is no xdg-open to open links with", url)
                         : formatText("cannot open {0}: {1}", url, std::strerror(rc)));
        return false;
    }
    std::lock_guard lock(urlMutex_);
    openers_.push_back({pid, std::string(url), std::move(failedLater)});
    // Lets pollOpeners() return without taking the lock while there is nothing to collect.
    anyOpener_ = true;
    return true;
}

// An opener is not waited for when it starts; it is collected here once it has finished, so it
// does not linger as a zombie, and a failure it reports (xdg-open finding no browser exits with 3)
// reaches the caller that is still waiting to hear.
void Application::pollOpeners() {
    if (!anyOpener_) return;
    std::vector<Opener> failed;
    {
        std::lock_guard lock(urlMutex_);
        // Zero means the child still runs, so it stays listed. Anything else removes it, but only
        // a child that was really collected and did not exit with 0 is reported as failed.
        std::erase_if(openers_, [&](Opener& opener) {
            int status = 0;
            const pid_t done = waitpid(opener.pid, &status, WNOHANG);
            if (done == 0) return false;
            if (done == opener.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                Log::warning(WIFEXITED(status)
                                 ? formatText("cannot open {0}: xdg-open found nothing to open it with (exit status {1})",
                                              opener.url, WEXITSTATUS(status))
                                 : formatText("cannot open {0}: xdg-open was stopped by signal {1}", opener.url,
                                              WTERMSIG(status)));
                failed.push_back(std::move(opener));
            }
            return true;
        });
        anyOpener_ = !openers_.empty();
    }
    // Run after the lock is released, because a callback may call openUrl() again, which takes the
    // same lock.
    for (const Opener& opener : failed)
        if (opener.failedLater) opener.failedLater();
}

void Application::setUrlOpener(std::function<bool(std::string_view)> opener) {
    std::lock_guard lock(urlMutex_);
    urlOpener_ = std::move(opener);
}

std::string Application::lastOpenedUrl() const {
    std::lock_guard lock(urlMutex_);
    return lastOpenedUrl_;
}

void Application::setFocus(bool focused) {
    // Setting the state it already has notifies nobody.
    if (hasFocus_.exchange(focused) == focused) return;
    // A copy, because a listener may add or remove listeners.
    const auto listeners = focusListeners_;
    // A listener removed by an earlier one during this round is still called; one added during it
    // is first called at the next change.
    for (const auto& [id, listener] : listeners)
        listener(focused);
}

int Application::addFocusListener(std::function<void(bool)> listener) {
    const int id = nextFocusListenerId_++;
    focusListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Application::removeFocusListener(int id) {
    // An unknown or already removed id changes nothing.
    std::erase_if(focusListeners_, [id](const auto& entry) { return entry.first == id; });
}

} // namespace eng
