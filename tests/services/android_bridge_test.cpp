#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "services/android/desktop_android_bridge.h"
#include "services/core/screen_overlay.h"

namespace {

using svc::android::DesktopAndroidBridge;

class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::setEchoToStderr(false);
        eng::Log::clearCapture();
        app.setUrlOpener([this](std::string_view url) {
            opened = std::string(url);
            return true;
        });
    }
    eng::Application app;
    svc::ScreenOverlay overlay;
    std::string opened;
};

TEST_F(AndroidBridgeTest, TheFeedbackMailOpensAMailtoLink) {
    DesktopAndroidBridge bridge(app, &overlay);
    EXPECT_TRUE(bridge.sendEmail("feedback@example.com", "Plovimar Feedback", "Please Type Your Feedback!"));
    EXPECT_EQ(
        opened,
        "mailto:feedback@example.com?subject=Plovimar%20Feedback&body=Please%20Type%20Your%20Feedback%21");
    // Whatever the texts hold, the link stays one link with no spaces or extra fields.
    EXPECT_EQ(DesktopAndroidBridge::mailtoLink("a b@x.org?cc=c", "x&bcc=y", "line\nbreak"),
              "mailto:a%20b@x.org%3Fcc%3Dc?subject=x%26bcc%3Dy&body=line%0Abreak");
}

TEST_F(AndroidBridgeTest, SharingPutsTheTextOnTheClipboardAndSaysSo) {
    std::string clipboard;
    DesktopAndroidBridge bridge(app, &overlay, [&](const std::string& text) {
        clipboard = text;
        return true;
    });
    EXPECT_TRUE(bridge.shareText("Check out This Amazing Game.\nhttps://example.com/store",
                                 "Share Game With Friends..."));
    EXPECT_EQ(clipboard, "Check out This Amazing Game.\nhttps://example.com/store");
    svc::ScreenOverlay::Snapshot s;
    overlay.read(s);
    EXPECT_NE(s.note.find("Share Game With Friends..."), std::string::npos);
    EXPECT_NE(s.note.find("clipboard"), std::string::npos);
    overlay.update(5);
    overlay.read(s);
    EXPECT_TRUE(s.note.empty()) << "the note goes after a few seconds";

    DesktopAndroidBridge noClipboard(app, &overlay, [](const std::string&) { return false; });
    EXPECT_FALSE(noClipboard.shareText("x", "Share"));
    overlay.read(s);
    EXPECT_TRUE(s.note.empty());
    EXPECT_TRUE(eng::Log::contains("nothing was shared"));
}

TEST_F(AndroidBridgeTest, WifiSettingsOpenAKnownProgramWithoutAShellOrSayThereIsNone) {
    std::string program;
    std::vector<std::string> args;
    auto launcher = [&](const std::string& p, const std::vector<std::string>& a) {
        program = p;
        args = a;
        return true;
    };
    DesktopAndroidBridge gnome(app, &overlay, {}, launcher,
                               [](std::string_view name) -> std::optional<std::string> {
                                   if (name == "gnome-control-center") return "/usr/bin/gnome-control-center";
                                   return std::nullopt;
                               });
    EXPECT_TRUE(gnome.openWifiSettings());
    EXPECT_EQ(program, "/usr/bin/gnome-control-center");
    EXPECT_EQ(args, std::vector<std::string>{"wifi"});

    program.clear();
    DesktopAndroidBridge none(app, &overlay, {}, launcher, [](std::string_view) { return std::nullopt; });
    EXPECT_FALSE(none.openWifiSettings());
    EXPECT_TRUE(program.empty());
    EXPECT_TRUE(eng::Log::contains("no known network settings screen"));
}

} // namespace
