#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// The first screen of every run: asks once per installation for acceptance of the privacy
// policy ("ConsentAd"), then shows the user splash and hands over to the main menu (build index 1)
// 7 s later. The remote configuration and the adverts start beside it and do not wait for it.
class AdsConsentFirstController : public eng::Component {
public:
    SN_COMPONENT(AdsConsentFirstController)

    eng::Ref<eng::GameObject> UserSplash;
    eng::Ref<eng::GameObject> privacyPolicySplash;

    void onCreate() override;
    void onStart() override;

    // The accept button of the privacy splash; also the first frame once consent is stored.
    void UserSplashScreen();
    // The privacy link button: opens the remote privacy link (empty before the first fetch).
    void PrivacyOpen();
    // A handler the scene may wire; it does nothing.
    void ShowAppOpen();
    eng::Routine MainMenu();
};
