/*
 * Checks the rating screen from the stars to the outside world: which sprites and buttons a rating
 * shows, what is stored for the next start, and which links or intents the buttons send out. The
 * outside is replaced at two points, a URL opener for web links and a recording bridge for Android
 * intents, and either can be told to refuse. The tests press buttons by calling the component's
 * methods, then read the stars, the saved preferences, the recorded intents or the note on the
 * overlay.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/Major Scripts/MainMenuManager.h"
#include "game/Major Scripts/RateUs.h"
#include "game/Major Scripts/StoreLinks.h"
#include "services/android/android_bridge.h"
#include "tests/support/services_game_fixture.h"

namespace {

using svc::android::Intent;

// Keeps the intents the game starts, and takes them or not.
class RecordingBridge : public svc::android::AndroidBridge {
public:
    // Keeps a reference to the caller's list, so the records stay readable after another bridge
    // has taken this one's place; the list must outlive the bridge.
    RecordingBridge(std::vector<Intent>& started, bool accepts) : started_(started), accepts_(accepts) {}
    bool startActivity(const Intent& intent) override {
        // Recorded before answering, so an intent that is refused still shows up in the list.
        started_.push_back(intent);
        return accepts_;
    }

private:
    std::vector<Intent>& started_;
    bool accepts_;
};

// The rating screen built in code: five stars, unlit and showing the scene's own sprite, and the
// two buttons, both shown as the scene has them.
class RateUsTest : public test::ServicesGameTest {
protected:
    void SetUp() override {
        ServicesGameTest::SetUp();
        // The services have to exist before a bridge can be handed to them.
        startServices();
        services->setAndroidBridge(std::make_unique<RecordingBridge>(started, true));
    }

    // Builds a fresh screen on each call while the preferences stay, so a second call stands for
    // the next launch of the game. The root is inactive until all fields are filled, because the
    // component reads them when it starts.
    RateUs* start() {
        eng::GameObject* root = make("Rate Us");
        root->setActive(false);
        RateUs* rate = root->addComponent<RateUs>();
        rate->ActiveSprite = active;
        rate->DullSprite = dull;
        for (int i = 0; i < 5; ++i)
            rate->stars.emplace_back(add<eng::ui::Image>("Star", root)->gameObject());
        for (auto& star : rate->stars)
            star->getComponent<eng::ui::Image>()->sprite = sceneSprite;
        rate->ThanksBtn = make("Thanks", root);
        rate->VisitBtn = make("Visit", root);
        root->setActive(true);
        frame();
        return rate;
    }
    // The stars as 'A' (lit), 'd' (unlit) and '-' (as the scene shows them).
    static std::string look(const RateUs* rate) {
        std::string s;
        for (const auto& star : rate->stars) {
            // Sprites are compared by pointer, so the three textures can be empty as long as they
            // are separate objects.
            const auto& sprite = star->getComponent<eng::ui::Image>()->sprite;
            s += sprite == rate->ActiveSprite ? 'A' : sprite == rate->DullSprite ? 'd' : '-';
        }
        s += rate->ThanksBtn->activeSelf() ? " thanks" : "";
        s += rate->VisitBtn->activeSelf() ? " visit" : "";
        return s;
    }

    std::shared_ptr<eng::Texture> active = std::make_shared<eng::Texture>();
    std::shared_ptr<eng::Texture> dull = std::make_shared<eng::Texture>();
    std::shared_ptr<eng::Texture> sceneSprite = std::make_shared<eng::Texture>();
    std::vector<Intent> started;
};

TEST_F(RateUsTest, TheStarsFollowTheRatingWhichIsKeptForTheNextStart) {
    RateUs* rate = start();
    EXPECT_EQ(look(rate), "----- thanks visit") << "no rating yet: the scene's look";
    EXPECT_TRUE(engine->prefs().hasKey("Rating"));
    // The fallback of -1 tells a stored 0 from a missing key: the first start writes the key
    // itself.
    EXPECT_EQ(engine->prefs().getInt("Rating", -1), 0);

    struct Case {
        int rating;
        const char* look;
    };
    // The cases run in order on one screen, so each starts from the look the last one left. A 9
    // lights all five stars without running past them, and 0 and -2 then keep that look. Up to 3
    // shows the thanks button, from 4 on the visit button.
    const Case cases[] = {
        {3, "AAAdd thanks"}, {1, "Adddd thanks"}, {4, "AAAAd visit"},
        {9, "AAAAA visit"},  {0, "AAAAA visit"}, {-2, "AAAAA visit"}, // nothing lit or unlit below 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        rate->GiveRating(c.rating);
        EXPECT_EQ(look(rate), c.look);
        // The number is kept and stored as given, even when it is outside the range of the stars.
        EXPECT_EQ(rate->rating, c.rating);
        EXPECT_EQ(engine->prefs().getInt("Rating"), c.rating);
    }

    // The last case stored -2, so a rating with a clear look is saved before the screen is built
    // again.
    rate->GiveRating(3);
    EXPECT_EQ(look(start()), "AAAdd thanks") << "the next start restores the look";
}

TEST_F(RateUsTest, VisitOpensTheRemoteRatingLinkOnlyOnlineWithTheRemoteSettings) {
    std::vector<std::string> opened;
    engine->app().setUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    RateUs* rate = start();
    rate->Visit(); // no remote settings
    auto* remote = make("Remote")->addComponent<RemoteConfigurationSetting>();
    // Disabled so that it does not fetch: a fetch would overwrite the link set below. The shared
    // instance is then set by hand for the same reason.
    remote->setEnabled(false);
    RemoteConfigurationSetting::instance = remote;
    remote->rateUsLink = "https://example.com/rate";
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    rate->Visit();
    EXPECT_TRUE(opened.empty());
    // Mobile data counts as online just as a local network does.
    engine->app().setReachabilityOverride(eng::Reachability::ViaCarrierData);
    rate->Visit();
    // Comparing the whole list also shows that the link was opened once and not again for the
    // earlier presses.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/rate"});
}

// The mail, the share and the settings as the phone's intents, whether online or not, and whether
// or not an activity takes them.
TEST_F(RateUsTest, TheMailTheShareAndTheSettingsStartTheirIntents) {
    Intent mail;
    mail.action = "android.intent.action.SENDTO";
    // The address goes into the extras, as a list of strings, and the data holds the bare scheme.
    mail.data = "mailto:";
    mail.extras = {{"android.intent.extra.SUBJECT", std::string("Plovimar Feedback")},
                   {"android.intent.extra.EMAIL", std::vector<std::string>{StoreLinks::get().feedbackEmail}},
                   {"android.intent.extra.TEXT", std::string("Please Type Your Feedback!")}};
    Intent share;
    share.action = "android.intent.action.SEND";
    share.type = "text/plain";
    share.extras = {{"android.intent.extra.TEXT",
                     "Check out This Amazing Game. I played it and Enjoyed it. You have to try this now...\n" +
                         StoreLinks::get().shareStoreLink}};
    share.chooserTitle = "Share Game With Friends...";
    Intent wifi;
    wifi.action = "android.settings.WIFI_SETTINGS";
    // With an empty address the comparison below would still match, so the address is checked
    // first.
    ASSERT_FALSE(StoreLinks::get().feedbackEmail.empty());

    for (bool online : {true, false})
        for (bool accepts : {true, false}) {
            SCOPED_TRACE(std::to_string(online) + std::to_string(accepts));
            engine->app().setReachabilityOverride(online ? eng::Reachability::ViaLocalArea
                                                         : eng::Reachability::NotReachable);
            services->setAndroidBridge(std::make_unique<RecordingBridge>(started, accepts));
            // Cleared for each of the four combinations, because the checks below go by position:
            // mail, share, settings, in the order of the calls.
            started.clear();
            RateUs* rate = start();
            rate->Email();
            rate->ShareGameButton();
            rate->OpenWiFiSettings();
            ASSERT_EQ(started.size(), 3u);
            EXPECT_TRUE(started[0] == mail);
            EXPECT_TRUE(started[1] == share);
            EXPECT_TRUE(started[2] == wifi);
        }
}

// On a desktop without a browser, a mail program or a network settings screen, each button says on
// the screen what it could not open, rather than seeming to do nothing.
TEST_F(RateUsTest, WhatCannotBeOpenedIsSaidOnTheScreen) {
    bool opens = false;
    // Captures the flag by reference, so changing it later changes the answer of the opener
    // already installed.
    engine->app().setUrlOpener([&](std::string_view) { return opens; });
    auto* remote = make("Remote")->addComponent<RemoteConfigurationSetting>();
    remote->setEnabled(false);
    RemoteConfigurationSetting::instance = remote;
    remote->rateUsLink = "https://example.com/rate";
    remote->privacyLink = "https://example.com/privacy";
    RateUs* rate = start();
    auto* menu = make("Menu")->addComponent<MainMenuManager>();
    struct Case {
        const char* button;
        std::function<void()> press;
        const char* said;
    };
    const Case cases[] = {
        {"RATE IN THE STORE", [&] { rate->Visit(); }, "The store's rating page could not be opened: no web browser"},
        {"PRIVACY", [&] { menu->OpenPrivacyLink(); }, "The privacy policy could not be opened: no web browser"},
        {"FEEDBACK", [&] { rate->Email(); }, "No mail program was found"},
        {"WI-FI", [&] { rate->OpenWiFiSettings(); }, "no network settings screen was found"},
    };
    auto note = [&] {
        svc::ScreenOverlay::Snapshot shown;
        services->overlay().read(shown);
        return shown.note;
    };
    // One flag drives both ways out, the URL opener and the bridge, so in each round all four
    // buttons fail or all four succeed.
    for (bool works : {false, true}) {
        opens = works;
        services->setAndroidBridge(std::make_unique<RecordingBridge>(started, works));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (works ? " opens" : " opens nothing"));
            services->overlay().update(10); // the last note is gone
            // Starting from an empty note means that whatever is read afterwards was put there by
            // this press.
            ASSERT_EQ(note(), "");
            c.press();
            if (works)
                EXPECT_EQ(note(), "");
            else
                EXPECT_NE(note().find(c.said), std::string::npos) << note();
        }
    }
    remote->privacyLink.clear(); // the configuration has not come yet
    // The opener refuses again, so if the empty link were still handed to it the note would blame
    // the browser instead of the unknown address.
    opens = false;
    menu->OpenPrivacyLink();
    EXPECT_EQ(note(), "The privacy policy could not be opened: its address is not known yet.");
}

} // namespace
