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

// The activities on a desktop: the mail becomes a mailto: link opened by the engine's URL opener,
// the share puts the text on the clipboard and says so on screen, and the Wi-Fi settings open the
// desktop's network settings when a known settings program is installed (started directly, never
// through a shell), else the log says there is none.
class DesktopAndroidBridge : public AndroidBridge {
public:
    using Clipboard = std::function<bool(const std::string& text)>;
    using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
    using ProgramFinder = std::function<std::optional<std::string>(std::string_view name)>;

    // Empty functions take the desktop's own: SDL's clipboard, posix_spawn, a search of $PATH.
    DesktopAndroidBridge(eng::Application& app, ScreenOverlay* overlay, Clipboard clipboard = {},
                         Launcher launcher = {}, ProgramFinder finder = {});

    bool sendEmail(const std::string& address, const std::string& subject, const std::string& body) override;
    bool shareText(const std::string& text, const std::string& chooserTitle) override;
    bool openWifiSettings() override;

    // "mailto:ADDRESS?subject=...&body=..." with everything percent-encoded but the address's
    // letters, digits and "@._-+".
    static std::string mailtoLink(const std::string& address, const std::string& subject,
                                  const std::string& body);

private:
    eng::Application& app_;
    ScreenOverlay* overlay_;
    Clipboard clipboard_;
    Launcher launcher_;
    ProgramFinder finder_;
};

} // namespace svc::android
