#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "services/android/desktop_android_bridge.h"
#include "services/core/screen_overlay.h"

namespace {

using svc::android::DesktopAndroidBridge;
using svc::android::Intent;

// The intents the rating screen starts, built as it builds them.
Intent mail(const std::string& address, const std::string& subject, const std::string& body) {
    Intent intent(Intent::ACTION_SENDTO);
    intent.setData("mailto:");
    intent.putExtra(Intent::EXTRA_SUBJECT, subject);
    intent.putExtra(Intent::EXTRA_EMAIL, std::vector<std::string>{address});
    intent.putExtra(Intent::EXTRA_TEXT, body);
    return intent;
}
// The text sits in an inner intent and the title on the chooser around it, so the bridge has to
// look inside the chooser to find what to share.
Intent share(const std::string& text, const std::string& title) {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND).putExtra(Intent::EXTRA_TEXT, text);
    intent.setType("text/plain");
    return Intent::createChooser(intent, title);
}
const Intent wifi(svc::android::Settings::ACTION_WIFI_SETTINGS);

class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::setEchoToStderr(false);
        // The log capture is shared by the whole process; cleared here, a message found later was
        // written by this test.
        eng::Log::clearCapture();
        // Records the link in place of opening it, and reports success, which startActivity passes
        // on.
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
    EXPECT_TRUE(bridge.startActivity(mail("feedback@example.com", "Plovimar Feedback", "Please Type Your Feedback!")));
    EXPECT_EQ(
        opened,
        "mailto:feedback@example.com?subject=Plovimar%20Feedback&body=Please%20Type%20Your%20Feedback%21");
    // Whatever the texts hold, the link stays one link with no spaces or extra fields or recipients.
    EXPECT_EQ(DesktopAndroidBridge::mailtoLink(mail("a b@x.org?cc=c,d@y.org", "x&bcc=y", "line\nbreak")),
              "mailto:a%20b@x.org%3Fcc%3Dc%2Cd@y.org?subject=x%26bcc%3Dy&body=line%0Abreak");
    // The data's own address comes first; a query in the data is not carried over.
    Intent addressed = mail("b@x.org", "s", "b");
    addressed.setData("MAILTO:a@x.org?bcc=spy@x.org");
    EXPECT_EQ(DesktopAndroidBridge::mailtoLink(addressed), "mailto:a@x.org,b@x.org?subject=s&body=b");

    // Emptied because the first mail filled it; only then does an empty string below prove that
    // nothing was opened.
    opened.clear();
    Intent notMail = mail("a@x.org", "s", "b");
    // The action is still the mail one, so it is the https data alone that gets the intent
    // refused.
    notMail.setData("https://example.com/");
    EXPECT_FALSE(bridge.startActivity(notMail));
    EXPECT_TRUE(opened.empty());
}

TEST_F(AndroidBridgeTest, SharingPutsTheTextOnTheClipboardAndSaysSo) {
    std::string clipboard;
    DesktopAndroidBridge bridge(app, &overlay, [&](const std::string& text) {
        clipboard = text;
        return true;
    });
    EXPECT_TRUE(bridge.startActivity(share("Check out This Amazing Game.\nhttps://example.com/store",
                                           "Share Game With Friends...")));
    EXPECT_EQ(clipboard, "Check out This Amazing Game.\nhttps://example.com/store");
    svc::ScreenOverlay::Snapshot s;
    overlay.read(s);
    EXPECT_NE(s.note.find("Share Game With Friends..."), std::string::npos);
    EXPECT_NE(s.note.find("clipboard"), std::string::npos);
    // Moves the overlay's own time on by 5 seconds, so the note runs out without the test waiting.
    overlay.update(5);
    overlay.read(s);
    EXPECT_TRUE(s.note.empty()) << "the note goes after a few seconds";

    // A clipboard that refuses the text. The earlier note has already gone, so an empty note below
    // means that no success was announced.
    DesktopAndroidBridge noClipboard(app, &overlay, [](const std::string&) { return false; });
    EXPECT_FALSE(noClipboard.startActivity(share("x", "Share")));
    overlay.read(s);
    EXPECT_TRUE(s.note.empty());
    EXPECT_TRUE(eng::Log::contains("nothing was shared"));

    // Nothing to share, or not a text: no activity, and the clipboard is left alone.
    clipboard.clear();
    Intent image = share("x", "Share");
    image.setType("image/png");
    // The right action and type but no EXTRA_TEXT, so there is nothing to copy.
    Intent empty(Intent::ACTION_SEND);
    empty.setType("text/plain");
    EXPECT_FALSE(bridge.startActivity(image));
    EXPECT_FALSE(bridge.startActivity(empty));
    EXPECT_TRUE(clipboard.empty());
}

TEST_F(AndroidBridgeTest, WifiSettingsOpenAKnownProgramWithoutAShellOrSayThereIsNone) {
    std::string program;
    std::vector<std::string> args;
    auto launcher = [&](const std::string& p, const std::vector<std::string>& a) {
        program = p;
        args = a;
        return true;
    };
    // The finder knows a single program, so the bridge has to try its candidates by name and
    // settle on this one.
    DesktopAndroidBridge gnome(app, &overlay, {}, launcher,
                               [](std::string_view name) -> std::optional<std::string> {
                                   if (name == "gnome-control-center") return "/usr/bin/gnome-control-center";
                                   return std::nullopt;
                               });
    EXPECT_TRUE(gnome.startActivity(wifi));
    // The launcher gets the path the finder returned, with the argument in a list of its own, so
    // no command line has to be split or quoted.
    EXPECT_EQ(program, "/usr/bin/gnome-control-center");
    EXPECT_EQ(args, std::vector<std::string>{"wifi"});

    // Still holds the path from the first launch; cleared, it shows whether either of the refusals
    // below started something.
    program.clear();
    DesktopAndroidBridge none(app, &overlay, {}, launcher, [](std::string_view) { return std::nullopt; });
    EXPECT_FALSE(none.startActivity(wifi));
    EXPECT_TRUE(program.empty());
    EXPECT_TRUE(eng::Log::contains("no known network settings screen"));

    // An action no desktop activity takes starts nothing.
    EXPECT_FALSE(gnome.startActivity(Intent("android.intent.action.CALL")));
    // This bridge has a working launcher and a program it can find, so the refusal comes from the
    // action itself.
    EXPECT_TRUE(program.empty());
    EXPECT_TRUE(eng::Log::contains("No activity of this desktop handles the action \"android.intent.action.CALL\""));
}

} // namespace
