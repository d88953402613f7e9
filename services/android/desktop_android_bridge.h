#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/android/android_bridge.h"

namespace eng {
class Application;
}

namespace svc {
class ScreenOverlay;
}

namespace svc::android {

// The phone's intents carried out on a desktop:
// - ACTION_SENDTO with "mailto:" data: a mailto: link to the data's address and the EXTRA_EMAIL
//   addresses, with EXTRA_SUBJECT and EXTRA_TEXT, opened by the engine's URL opener;
// - ACTION_SEND of a "text/..." type: EXTRA_TEXT put on the clipboard, said on screen under the
//   chooser's title;
// - the Wi-Fi settings action: the desktop's network settings when a known settings program is
//   installed (started directly, never through a shell), else the log says there is none.
// Any other intent finds no activity: false, with a line in the log.
class DesktopAndroidBridge : public AndroidBridge {
public:
    using Clipboard = std::function<bool(const std::string& text)>;
    using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
    using ProgramFinder = std::function<std::optional<std::string>(std::string_view name)>;

    // Empty functions take the desktop's own: SDL's clipboard, posix_spawn, a search of $PATH.
    DesktopAndroidBridge(eng::Application& app, ScreenOverlay* overlay, Clipboard clipboard = {},
                         Launcher launcher = {}, ProgramFinder finder = {});

    bool startActivity(const Intent& intent) override;

    // "mailto:A,B?subject=...&body=..." for a mail intent, or nothing for an intent whose data is
    // not a mailto: URI. Everything is percent-encoded but the addresses' letters, digits and
    // "@._-+", so no text of the intent adds a recipient or a field of its own.
    static std::optional<std::string> mailtoLink(const Intent& intent);

private:
    bool sendMail(const Intent& intent);
    bool shareText(const Intent& intent);
    bool openWifiSettings();

    eng::Application& app_;
    ScreenOverlay* overlay_;
    Clipboard clipboard_;
    Launcher launcher_;
    ProgramFinder finder_;
};

} // namespace svc::android
