#!/usr/bin/env python3
"""Writes the splash scene, "Splash", the first scene of every run (build index 0).

It asks once for acceptance of the privacy policy, then shows the game's own splash and hands
over to the main menu 7 s later. Beside it the ad manager's object comes to life: it survives
scene loads and carries the remote configuration and the "no advert available" notice for the
whole run.

Output (committed): assets/scenes/Splash.json. Run: python3 tools/scenes/make_splash_scene.py
"""


from scene_blocks import comp, label, obj, rect, stretch, write_scene


NIGHT = [0.04, 0.04, 0.08, 1]
CARD = [0.10, 0.10, 0.15, 0.96]
WARM = [1.0, 0.62, 0.18, 1]
SOFT = [0.82, 0.82, 0.88, 1]

PRIVACY_TEXT = ("Shawarma Night is free to play and shows adverts. To choose and count them, our "
                "advertising partners may use an identifier of this device. Our privacy policy says "
                "what is collected and why. Please read it, then accept it to play.")


def button(oid, name, text, pos, size, colour, method):
    """A button on the splash's canvas, calling a method of the splash controller."""
    return obj(oid, name, components=[
        rect((0.5, 0), (0.5, 0), pos, size),
        comp("Image", color=list(colour)),
        comp("Button", onClick=[{"target": "#splash", "method": method}]),
    ], children=[label(f"{oid}Label", "Label", text, 30, components=[stretch()])])


def privacy_policy_splash():
    """Shown on the first run only, until the player accepts; there is no time-out."""
    return obj("privacySplash", "Privacy Policy Splash", active=False, components=[
        stretch(), comp("Image", color=NIGHT),
    ], children=[
        obj("privacyCard", "Privacy Card", components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (820, 470)), comp("Image", color=CARD),
        ], children=[
            label("privacyTitle", "Title", "Before you start", 46, colour=WARM, components=[
                rect((0.5, 1), (0.5, 1), (0, -30), (760, 70))]),
            label("privacyText", "Text", PRIVACY_TEXT, 28, "UpperLeft", SOFT, components=[
                rect((0.5, 1), (0.5, 1), (0, -120), (740, 200))]),
            button("privacyLinkButton", "Privacy Policy Button", "Privacy Policy", (-190, 40), (320, 80),
                   (0.22, 0.26, 0.38, 1), "PrivacyOpen"),
            button("acceptButton", "Accept Button", "Accept", (190, 40), (320, 80), (0.15, 0.55, 0.25, 1),
                   "UserSplashScreen"),
        ]),
    ])


def user_splash():
    """The game's own splash, shown while the menu is waited for."""
    return obj("userSplash", "User Splash", active=False, components=[
        stretch(), comp("Image", color=NIGHT),
        comp("ShowBannerAdmob"),  # both banners at the top centre
    ], children=[
        obj("splashStand", "Stand", components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, 120), (220, 14)), comp("Image", color=WARM, raycastTarget=False)]),
        label("splashTitle", "Title", "SHAWARMA NIGHT", 84, colour=WARM, components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, 40), (1100, 110))]),
        label("splashSubtitle", "Subtitle", "One stand. One night. Not every customer is human.", 30,
              colour=SOFT, components=[rect((0.5, 0.5), (0.5, 0.5), (0, -40), (1100, 50))]),
        label("splashLoading", "Loading", "Loading...", 26, colour=SOFT, components=[
            rect((0.5, 0), (0.5, 0), (0, 60), (400, 40))]),
    ])


def splash_screens():
    return obj("splashCanvas", "Splash Canvas", components=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
    ], children=[privacy_policy_splash(), user_splash()])


def no_ad_notice():
    """The ad manager's notice that no rewarded advert can be shown; it has a canvas of its own so
    that it shows over the menu and the shift long after the splash is gone."""
    return obj("noAdCanvas", "No Ad Canvas", components=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortingOrder=50),
    ], children=[
        obj("noAdLoaded", "No Ad Loaded", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 110)),
            comp("Image", color=[0.05, 0.05, 0.08, 0.9], raycastTarget=False),
        ], children=[
            label("noAdText", "Text", "No advert is available right now. Please try again later.", 28,
                  colour=SOFT, components=[stretch(30)]),
        ]),
    ])


def ads_manager():
    """Lives for the whole run: the remote configuration starts the ad networks through it."""
    return obj("adsManager", "Ads Manager", components=[
        # Identifiers and the SDK key come from data/ad_settings.json; the banners show as they load.
        # The medium rectangle (300 x 250 dp: most of a phone's height held sideways) stands at the
        # top left, where the shift keeps nothing the player needs while the ad break shows it.
        comp("Ads_Manager", remoteSetting="#adsManager", NoAdLoaded="#noAdLoaded", isShowBanner=True,
             _MRecPosition="TopLeft"),
        comp("RemoteConfigurationSetting", adsManager="#adsManager"),
    ], children=[no_ad_notice()])


def scene():
    return {
        "format": 1,
        "objects": [
            # First, so that the panels' ad triggers find the ad manager when they open.
            ads_manager(),
            obj("camera", "Main Camera", tag="MainCamera", components=[
                comp("Camera", clearFlags="SolidColor", backgroundColor=NIGHT)]),
            obj("splash", "Splash", components=[
                comp("AdsConsentFirstController", UserSplash="#userSplash", privacyPolicySplash="#privacySplash"),
                comp("GameId", gameid="shawarma-night"),
            ]),
            splash_screens(),
        ],
    }


def main():
    write_scene("Splash", scene())


if __name__ == "__main__":
    main()
