/*
 * Keeps the player's star rating in the preferences and turns the screen's other buttons into
 * outside actions. The stored rating is replayed through the same handler the stars use, so the
 * screen reopens as it was left. Mail, share and Wi-Fi settings each build an intent and hand it
 * to the shared helper, which shows the given note if nothing takes it.
 */
#include "game/Major Scripts/RateUs.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registration.h"
#include "engine/ui/image.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/Major Scripts/OutsideApps.h"
#include "game/Major Scripts/StoreLinks.h"
#include "game/Scripts/ShowObject.h"
#include "services/android/android_bridge.h"
#include "services/runtime/services.h"

SN_REGISTER_COMPONENT(RateUs, eng::Component) {
    r.field("stars", &RateUs::stars);
    r.field("ThanksBtn", &RateUs::ThanksBtn);
    r.field("VisitBtn", &RateUs::VisitBtn);
    r.field("ActiveSprite", &RateUs::ActiveSprite);
    r.field("DullSprite", &RateUs::DullSprite);
    r.method("GiveRating", &RateUs::GiveRating);
    r.method("Visit", &RateUs::Visit);
    r.method("Email", &RateUs::Email);
    r.method("ShareGameButton", &RateUs::ShareGameButton);
    r.method("OpenWiFiSettings", &RateUs::OpenWiFiSettings);
}

using svc::android::Intent;


// With nothing stored the rating is 0, which leaves stars and buttons as the scene set them.
void RateUs::onStart() {
    rating = eng::prefs().getInt(RatingKey, 0);
    GiveRating(rating);
}

// With five stars and r = 3, entries 0 to 2 get the active sprite, 3 and 4 the dull one, and
// thanks shows; r = 4 swaps thanks for visit.
void RateUs::GiveRating(int r) {
    if (r >= 1) {
        for (std::size_t i = 0; i < stars.size(); ++i) {
            eng::GameObject* star = stars[i].get();
            eng::ui::Image* image = star ? star->getComponent<eng::ui::Image>() : nullptr;
            if (!image) {
                eng::Log::warning("RateUs: star " + std::to_string(i + 1) + " has no image!");
                // A star without an image is skipped, so the others still light.
                continue;
            }
            image->sprite = int(i) < r ? ActiveSprite : DullSprite;
        }
        show(ThanksBtn, r <= 3);
        show(VisitBtn, r > 3);
    }
    rating = r;
    eng::prefs().setInt(RatingKey, r);
}

// Offline, or before the remote settings exist, the press does nothing and shows no note.
void RateUs::Visit() {
    const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.get();
    if (!eng::app().isOnline() || !remote) return;
    openPageOrSay(remote->rateUsLink, "The store's rating page");
}

void RateUs::Email() {
    SendEmail(StoreLinks::get().feedbackEmail, FeedbackSubject, FeedbackBody);
}

void RateUs::SendEmail(const std::string& emailAddress, const std::string& emailTitle,
                       const std::string& emailBody) {
    Intent intent(Intent::ACTION_SENDTO);
    // The bare mailto: address limits the intent to mail programs; the recipient travels in
    // EXTRA_EMAIL, which Android reads as a string array.
    intent.setData("mailto:");
    intent.putExtra(Intent::EXTRA_SUBJECT, emailTitle);
    intent.putExtra(Intent::EXTRA_EMAIL, std::vector<std::string>{emailAddress});
    intent.putExtra(Intent::EXTRA_TEXT, emailBody);
    startActivityOrSay(intent, "No mail program was found to write us your feedback.");
}

void RateUs::ShareGameButton() {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.putExtra(Intent::EXTRA_TEXT, ShareMessage + "\n" + StoreLinks::get().shareStoreLink);
    intent.setType("text/plain");
    // The chooser wraps the send intent, so the text and its type must be set before this.
    startActivityOrSay(Intent::createChooser(intent, ShareChooserTitle),
                       "The game could not be shared: there is no clipboard to put it on.");
}

void RateUs::OpenWiFiSettings() {
    startActivityOrSay(Intent(svc::android::Settings::ACTION_WIFI_SETTINGS),
                       "The Wi-Fi settings could not be opened: no network settings screen was found.");
}
