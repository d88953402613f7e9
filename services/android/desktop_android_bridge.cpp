/*
 * Carries out a few phone intents with what a desktop offers. startActivity() picks the route by
 * the action: mail becomes a mailto link opened by the application, shared text goes to the
 * clipboard with an optional note on the overlay, and the Wi-Fi screen becomes a settings program
 * found on the PATH and started as a separate process. The clipboard, launcher and finder are
 * replaceable functions. A request that cannot be met returns false.
 */
#include "services/android/desktop_android_bridge.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "services/core/screen_overlay.h"

// POSIX leaves this declaration to the program; it is passed on so that a started program inherits
// the environment.
extern char** environ;

namespace svc::android {

namespace {

// Works byte by byte, keeping letters, digits and the characters in `keep`: a space becomes %20
// and a two-byte UTF-8 letter becomes two escapes, such as %C3%A9. The unsigned type matters, as a
// negative value is not valid for isalnum and would index outside the digits.
std::string percentEncode(std::string_view text, std::string_view keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || keep.find(char(c)) != std::string_view::npos) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool sdlClipboard(const std::string& text) {
    // SDL's clipboard belongs to its video part, so a run without video reports failure here.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::optional<std::string> findOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        // Without a colon the whole rest is the last folder. "/usr/bin::/bin" gives /usr/bin, an
        // empty entry that is skipped, then /bin.
        const std::size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) continue; // an empty entry would mean the current folder: not searched
        std::string candidate = std::string(dir) + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool spawnDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // By convention the first argument is the program itself, and the list must end with a null
    // pointer. The pointers refer to the caller's strings, which outlive the call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // True means only that the process was started; how it ends is not looked at.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach(); // reaps it whenever it ends
    return true;
}

// Network settings programs of the common desktops, with their Wi-Fi page.
struct SettingsProgram {
    const char* name;
    std::vector<std::string> args;
};
// The order is the order of trial in openWifiSettings().
const std::vector<SettingsProgram>& settingsPrograms() {
    static const std::vector<SettingsProgram> programs = {
        {"gnome-control-center", {"wifi"}},
        {"systemsettings", {"kcm_networkmanagement"}},
        {"nm-connection-editor", {}},
    };
    return programs;
}

} // namespace

// An empty function is replaced by the desktop's own, so the other methods call these members
// without testing them.
DesktopAndroidBridge::DesktopAndroidBridge(eng::Application& app, ScreenOverlay* overlay, Clipboard clipboard,
                                           Launcher launcher, ProgramFinder finder)
    : app_(app), overlay_(overlay), clipboard_(clipboard ? std::move(clipboard) : Clipboard(sdlClipboard)),
      launcher_(launcher ? std::move(launcher) : Launcher(spawnDetached)),
      finder_(finder ? std::move(finder) : ProgramFinder(findOnPath)) {}

// Builds the link from the address in the data, the listed recipients and the subject and body
// extras, or returns nothing when the data has another scheme.
std::optional<std::string> DesktopAndroidBridge::mailtoLink(const Intent& intent) {
    constexpr std::string_view scheme = "mailto:";
    const std::string_view data = intent.data;
    // The length is tested first so that the comparison stays inside the data; only the data is
    // lower-cased, so "MAILTO:" matches too.
    if (data.size() < scheme.size() || !std::equal(scheme.begin(), scheme.end(), data.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        }))
        return std::nullopt;
    std::vector<std::string_view> recipients;
    // Takes what lies between the scheme and a '?': in "mailto:me?x=1" the mark is at 9, and 9 - 7
    // leaves the two characters "me". Without a mark the count is huge and substr stops at the
    // end.
    const std::string_view own = data.substr(scheme.size(), data.find('?') - scheme.size());
    if (!own.empty()) recipients.push_back(own);
    if (const std::vector<std::string>* listed = intent.textArrayExtra(Intent::EXTRA_EMAIL))
        recipients.insert(recipients.end(), listed->begin(), listed->end());

    std::string link(scheme);
    // A comma inside a recipient is encoded as %2C, so only the commas added here separate
    // recipients.
    for (std::size_t i = 0; i < recipients.size(); ++i)
        link += (i ? "," : "") + percentEncode(recipients[i], "@._-+");
    // The first field present takes '?' and later ones '&', so a body without a subject still
    // starts the query correctly.
    char separator = '?';
    auto field = [&](const char* name, const char* extra) {
        const std::string* text = intent.textExtra(extra);
        if (!text) return;
        link += separator + std::string(name) + "=" + percentEncode(*text, "-_.~");
        separator = '&';
    };
    field("subject", Intent::EXTRA_SUBJECT);
    field("body", Intent::EXTRA_TEXT);
    return link;
}

bool DesktopAndroidBridge::startActivity(const Intent& intent) {
    if (intent.action == Intent::ACTION_SENDTO) return sendMail(intent);
    if (intent.action == Intent::ACTION_SEND) return shareText(intent);
    if (intent.action == Settings::ACTION_WIFI_SETTINGS) return openWifiSettings();
    eng::Log::info("No activity of this desktop handles the action \"" + intent.action + "\"");
    return false;
}

bool DesktopAndroidBridge::sendMail(const Intent& intent) {
    const std::optional<std::string> link = mailtoLink(intent);
    if (!link) {
        eng::Log::info("No activity of this desktop sends to anything but a mailto: address");
        return false;
    }
    return app_.openUrl(*link);
}

bool DesktopAndroidBridge::shareText(const Intent& intent) {
    const std::string* text = intent.textExtra(Intent::EXTRA_TEXT);
    // An extra that holds an array counts as no text here, and the type must begin with "text/",
    // as "text/plain" does.
    if (!text || !intent.type.starts_with("text/")) {
        eng::Log::info("Nothing to share: the intent holds no text (type \"" + intent.type + "\")");
        return false;
    }
    if (!clipboard_(*text)) {
        eng::Log::warning("Sharing needs the clipboard, which this run does not have: nothing was shared");
        return false;
    }
    // The note is optional: without an overlay the text is still shared and the result is still
    // true.
    if (overlay_)
        overlay_->showNote(intent.chooserTitle.value_or("Share") +
                               "\nThe text is on the clipboard: paste it where you share.",
                           4);
    eng::Log::info("Shared text put on the clipboard");
    return true;
}

bool DesktopAndroidBridge::openWifiSettings() {
    // The first program found decides the result; if it does not start, the later ones are not
    // tried.
    for (const SettingsProgram& p : settingsPrograms()) {
        std::optional<std::string> program = finder_(p.name);
        if (!program) continue;
        if (launcher_(*program, p.args)) return true;
        eng::Log::warning(std::string("The network settings (") + p.name + ") could not be started");
        return false;
    }
    eng::Log::info("This desktop has no known network settings screen to open");
    return false;
}

} // namespace svc::android
