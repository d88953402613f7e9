#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The ad break of the shift: counts down the remote delay, shows the seconds left and a fill, and
// when the time is up offers a panel with an interstitial button and a rewarded one. Either closes
// the panel and starts the next countdown (the rewarded one only once its advert has paid). Armed
// once when it starts: offline it reads "No Internet", without a positive delay "Waiting...", and
// stays off until the shift is loaded again.
class AdCooldownManager : public eng::Component {
public:
    SN_COMPONENT(AdCooldownManager)

    int cooldownTime = 45;
    eng::Ref<eng::GameObject> adPanel;
    eng::Ref<eng::ui::Button> adButton;
    eng::Ref<eng::ui::Button> rewarBtn;
    eng::Ref<eng::ui::Image> cooldownFillImage;
    eng::Ref<eng::ui::Text> countdownText;
    float timer = 0;
    bool configLoaded = false;

    // The component created last; never cleared.
    static inline eng::Ref<AdCooldownManager> instance;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // Restarts the countdown; does nothing while it is not armed.
    void ResetTimer();
    void ShowInterstitialAd();
    void ShowRewardAd();
    // Paid by the ad manager when the rewarded advert has been watched to its end.
    void GiveReward();

    // Whole seconds left, rounded up, at least two digits, and an "s": 9.3 -> "10s", 0.4 -> "01s".
    static void formatCountdown(float seconds, char (&out)[16]);

private:
    void setText(const char* text);
    void setFill(float amount);
};
