#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

// The menu's rating screen: stars the player sets (kept under "Rating"), a thanks button for a
// low rating and a visit button to the store's rating page for a high one, a feedback mail, a
// share of the game with its store link, and a shortcut to the phone's Wi-Fi settings. The mail,
// the share and the settings are Android activities started through the services' bridge.
class RateUs : public eng::Component {
public:
    SN_COMPONENT(RateUs)

    static inline const std::string RatingKey = "Rating";
    static inline const std::string FeedbackSubject = "Plovimar Feedback";
    static inline const std::string FeedbackBody = "Please Type Your Feedback!";
    static inline const std::string ShareMessage =
        "Check out This Amazing Game. I played it and Enjoyed it. You have to try this now...";
    static inline const std::string ShareChooserTitle = "Share Game With Friends...";

    // ---- editor-set ---------------------------------------------------------------------------
    // In order: star number i (from 1) is entry i - 1; each carries an image.
    std::vector<eng::Ref<eng::GameObject>> stars;
    eng::Ref<eng::GameObject> ThanksBtn; // ratings 1 to 3
    eng::Ref<eng::GameObject> VisitBtn;  // ratings 4 and up
    // ---- run time -----------------------------------------------------------------------------
    int rating = 0;
    // ---- editor-set ---------------------------------------------------------------------------
    std::shared_ptr<eng::Texture> ActiveSprite;
    std::shared_ptr<eng::Texture> DullSprite;

    void onStart() override;

    // ---- button handlers ----------------------------------------------------------------------
    // A rating of 1 or more lights that many stars and shows thanks or visit; any rating, 0 and
    // below too, is kept.
    void GiveRating(int r);
    void Visit();
    void Email();
    void SendEmail(const std::string& emailAddress, const std::string& emailTitle, const std::string& emailBody);
    void ShareGameButton();
    void OpenWiFiSettings();
};
