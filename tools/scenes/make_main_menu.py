#!/usr/bin/env python3
"""Writes the main menu, "MainMenu" (build index 1).

A night backdrop (the turning night sky, a patch of street, a lamp) with the menu character
standing in it, and one canvas with every screen of the menu: the main screen, the daily reward
calendar, settings, rating, the character and tool shops (their models stand on the same stage
and turn slowly), the mode, tip, weather and day screens that lead to a shift, and the loading
overlay. Laid out for 1280 x 720 and legible on a 20:9 phone: at 2400 x 1080 the canvas is
about 1431 x 644 units, so nothing relies on more than 644 units of height.

The top centre of every screen is kept for the banner advert (640 x 100 units at 720 lines) and
the lower left of the loading overlay for the medium rectangle; no button sits there.

Output (committed): assets/scenes/MainMenu.json and assets/materials/menu/*.json.
Needs assets/models/menu/models.json (tools/models/make_menu_models.py).
Run: python3 tools/scenes/make_main_menu.py
"""

import json

from make_shop_scene import audio_and_managers
from scene_blocks import ASSETS, OUT, comp, label, obj, rect, stretch, write_materials, write_scene

MODELS = json.loads((ASSETS / "models" / "menu" / "models.json").read_text())

WARM = [1.0, 0.62, 0.18, 1]
SOFT = [0.82, 0.82, 0.88, 1]
GOLD = [1.0, 0.8, 0.2, 1]
CARD = [0.08, 0.08, 0.13, 0.96]
DIM = [0, 0, 0, 0.6]
SCREEN = [0.03, 0.03, 0.07, 1]
GREEN = (0.15, 0.55, 0.25, 1)
BLUE = (0.22, 0.28, 0.45, 1)
GREY = (0.16, 0.16, 0.22, 0.95)
RED = (0.6, 0.15, 0.12, 1)
ORANGE = (0.85, 0.45, 0.1, 1)

CHARACTER_PRICES = [0, 100, 300, 500, 700]
TOOL_PRICES = [0, 100, 300, 500, 700, 800, 900]
DAILY_REWARDS = [("Coins", 100), ("Coins", 150), ("Tissue", 5), ("Coins", 250), ("Coins", 300),
                 ("Tissue", 10), ("Coins", 500)]


def mat(name):
    return f"materials/menu/{name}.json"


def icon(name):
    return f"textures/menu/{name}.png"


def call(target, method, argument=None):
    """One call of a UI event."""
    c = {"target": target, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def show(target, on=True):
    return call(target, "SetActive", on)


def button(oid, name, text, anchor, pos, size, calls, colour=GREY, font=28, active=True, extra=(), children=()):
    return obj(oid, name, active=active, components=[
        rect(anchor, (0.5, 0.5), pos, size), comp("Image", color=list(colour)), comp("Button", onClick=list(calls)),
        *extra,
    ], children=[label(f"{oid}Label", "Label", text, font, components=[stretch(8)]), *children])


def image(oid, name, anchor, pos, size, colour=(1, 1, 1, 1), sprite=None, active=True, click=False, **fields):
    f = {"color": list(colour), **fields}
    if sprite:
        f["sprite"] = sprite
    if not click:
        f["raycastTarget"] = False
    return obj(oid, name, active=active, components=[rect(anchor, (0.5, 0.5), pos, size), comp("Image", **f)])


def title(oid, text, pos=(0, -142), size=46, anchor=(0.5, 1)):
    """A screen's heading, under the banner's strip."""
    return label(oid, "Title", text, size, colour=WARM, components=[rect(anchor, (0.5, 0.5), pos, (1000, 64))])


def card(oid, name, size, children, pos=(0, -20)):
    return obj(oid, name, components=[rect((0.5, 0.5), (0.5, 0.5), pos, size), comp("Image", color=CARD)],
               children=children)


def popup(oid, name, children, extra=(), active=False):
    """A dialog over everything below it: the dim backdrop takes the clicks."""
    return obj(oid, name, active=active, components=[stretch(), comp("Image", color=DIM), *extra], children=children)


# ---- the 3D stage -----------------------------------------------------------------------------

STAGE_MATERIALS = {
    "ground": ("Standard", [0.10, 0.10, 0.12], 0.1),
    "kerb": ("Standard", [0.28, 0.28, 0.30], 0.1),
    "lamp_post": ("Standard", [0.12, 0.12, 0.14], 0.3),
    "building": ("Standard", [0.09, 0.08, 0.11], 0.05),
    "window": ("Unlit", [0.55, 0.36, 0.16], 0),
    "lamp": ("Unlit", [1.0, 0.85, 0.55], 0),
}


def model(oid, name, entry, pos, rot=(0, 0, 0), scale=1.0, active=True, spin=None):
    parts = [obj(f"{oid}_{i}", part["material"], components=[
        comp("MeshRenderer", mesh=part["mesh"], material=mat(part["material"]))]) for i, part in enumerate(entry["parts"])]
    comps = [comp("Rotator", speed=[0, spin, 0])] if spin else []
    return obj(oid, name, pos=pos, rot=rot, scale=(scale, scale, scale), active=active, components=comps,
               children=parts)


def box(oid, name, material, pos, size, rot=None):
    return obj(oid, name, pos=pos, rot=rot, scale=size,
               components=[comp("MeshRenderer", mesh="builtin:box", material=mat(material))])


def backdrop():
    """A patch of pavement at night: a lamp to the right, the dark shapes of houses with lit
    windows far behind."""
    houses = []
    for i, (x, w, h) in enumerate([(-9, 5, 6), (-3.5, 4, 8), (2, 5, 5), (7.5, 5, 7)]):
        houses.append(box(f"house{i}", f"House {i + 1}", "building", (x * 1.6, h / 2 - 0.5, 24), (w * 1.5, h, 1)))
        for j, (wx, wy) in enumerate([(-1.2, 1.2), (1.2, 1.2), (-1.2, 3.4), (1.2, 3.4)]):
            if wy < h - 1.5 and (i + j) % 3 != 2:
                houses.append(box(f"house{i}w{j}", "Window", "window", (x * 1.6 + wx, wy - 0.5, 23.45),
                                  (0.8, 1.0, 0.05)))
    return obj("stage", "Stage", children=[
        obj("moon", "Moon Light", rot=(35, 160, 0), components=[
            comp("Light", type="Directional", color=[0.55, 0.62, 0.9], intensity=0.45)]),
        obj("frontLight", "Front Light", pos=(0.3, 2.2, -2.4), components=[
            comp("Light", type="Point", color=[1.0, 0.88, 0.7], intensity=2.6, range=8)]),
        obj("lampLight", "Lamp Light", pos=(2.9, 2.3, 2.4), components=[
            comp("Light", type="Point", color=[1.0, 0.7, 0.4], intensity=1.4, range=6)]),
        box("ground", "Ground", "ground", (0, -0.05, 6), (30, 0.1, 20)),
        box("kerb", "Kerb", "kerb", (0, 0.0, 3.2), (30, 0.12, 0.3)),
        box("lampPost", "Lamp Post", "lamp_post", (3.4, 1.3, 2.6), (0.1, 2.6, 0.1)),
        box("lampArm", "Lamp Arm", "lamp_post", (3.15, 2.6, 2.6), (0.6, 0.08, 0.08)),
        box("lampHead", "Lamp Head", "lamp", (2.9, 2.52, 2.6), (0.3, 0.1, 0.2)),
        *houses,
    ])


def shop_stage():
    """The shops' models stand on the turntable in front of the camera, all hidden until a shop
    shows one; the menu character stands to the right of the main screen's buttons."""
    characters = [model(f"catModel{i}", f"Cat Model {i}", e, (0, 0.05, 0), scale=0.88, active=False,
                        spin=30)
                  for i, e in enumerate(MODELS["characters"])]
    tools = [model(f"showelModel{i}", f"Showel Model {i}", e, (0, 1.0, 0), scale=1.6, active=False, spin=40)
             for i, e in enumerate(MODELS["tools"])]
    return [
        model("menuCharacter", "Menu Character", MODELS["characters"][0], (1.15, 0.05, 0.2), rot=(0, -25, 0)),
        obj("characterModels", "Character Models", children=characters),
        obj("toolModels", "Tool Models", children=tools),
    ]


# ---- the main screen --------------------------------------------------------------------------

def main_screen():
    left = (0, 0.5)
    big = [
        ("playButton", "Play Button", "PLAY", 50, GREEN, 40,
         [call("#menu", "ShowLoadingForCharacterSelection"), call("#menu", "PopSound"),
          show("#mainScreen", False)]),   # under the loading overlay at once; the shops show alone
        ("dailyButton", "Daily Reward Button", "DAILY REWARD", -55, BLUE, 28,
         [show("#dailyRewardPanel"), call("#menu", "PopSound")]),
        ("settingsButton", "Settings Button", "SETTINGS", -122, GREY, 28,
         [show("#settingsPanel"), call("#menu", "PopSound")]),
        ("rateButton", "Rate Us Button", "RATE US", -189, GREY, 28,
         [show("#ratePanel"), call("#menu", "PopSound")]),
    ]
    buttons = [button(oid, name, text, left, (230, y), (360, 90 if oid == "playButton" else 58), calls,
                      colour=colour, font=font) for oid, name, text, y, colour, font, calls in big]
    small = [
        ("feedbackButton", "Feedback Button", "FEEDBACK", call("#ratePanel", "Email")),
        ("shareButton", "Share Button", "SHARE", call("#ratePanel", "ShareGameButton")),
        ("wifiButton", "WiFi Button", "WI-FI", call("#ratePanel", "OpenWiFiSettings")),
        ("privacyButton", "Privacy Button", "PRIVACY", call("#menu", "OpenPrivacyLink")),
        ("moreGamesButton", "More Games Button", "MORE GAMES", call("#menu", "OpenMoreLink")),
        # Our own page in the store, beside the other games.
        ("storePageButton", "Store Page Button", "OUR STORE PAGE", call("#menu", "OpenCpLink")),
        ("quitButton", "Quit Button", "QUIT", call("#menu", "QuitGame")),
    ]
    side = [button(oid, name, text, (1, 0.5), (-110, 120 - 62 * i), (180, 52), [c], font=20,
                   colour=RED if oid == "quitButton" else GREY) for i, (oid, name, text, c) in enumerate(small)]
    return obj("mainScreen", "Main Screen", components=[stretch(), comp("ShowBannerAdmob")], children=[
        # Darkens the scene behind the buttons and fades out towards the character, with no edge.
        obj("menuShade", "Shade", components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], sizeDelta=[900, 0]),
            comp("Image", color=[0.01, 0.01, 0.03, 0.55], sprite=icon("shade_fade"), raycastTarget=False)]),
        label("menuTitle", "Title", "SHAWARMA NIGHT", 60, "MiddleLeft", WARM, components=[
            comp("RectTransform", anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 0.5], anchoredPosition=[40, -140],
                 sizeDelta=[560, 80])]),
        label("menuSubtitle", "Subtitle", "One stand. One night. Not every customer is human.", 22, "MiddleLeft",
              SOFT, components=[comp("RectTransform", anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 0.5],
                                     anchoredPosition=[44, -192], sizeDelta=[600, 34])]),
        *buttons,
        *side,
        button("rewardedCoinsButton", "Rewarded Coins Button", "+500  WATCH AD", (1, 1), (-134, -122), (220, 52),
               [call("#menu", "ShowRewardedCoins")], colour=ORANGE, font=20,
               extra=[comp("ShowRewardedAd")]),
    ])


def coin_bar():
    """The balance, top right: the menu's counter, and the calendar's too, so that it reads right
    from the first frame; the shops show and hide it as their coin display."""
    return obj("coinBar", "Coins Bar", components=[
        rect((1, 1), (0.5, 0.5), (-134, -56), (220, 60)), comp("Image", color=[0, 0, 0, 0.55], raycastTarget=False),
    ], children=[
        image("coinIcon", "Coin Icon", (0, 0.5), (32, 0), (40, 40), sprite=icon("coin")),
        label("coinsText", "Coins Text", "0", 34, "MiddleRight", components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-80, 0], anchoredPosition=[28, 0])]),
    ])


def coin_burst(oid, name, colour, anchor, pos):
    """The celebration after coins or tissue come in: a spray of coins around the counter."""
    spots = [(-90, 30), (-40, 55), (10, 35), (60, 60), (100, 25), (-70, -20), (40, -15), (85, -40)]
    return obj(oid, name, active=False, components=[rect(anchor, (0.5, 0.5), pos, (260, 140))], children=[
        image(f"{oid}{i}", "Coin", (0.5, 0.5), p, (26 + 6 * (i % 3), 26 + 6 * (i % 3)), colour=colour,
              sprite=icon("coin")) for i, p in enumerate(spots)])


def reward_panel():
    return popup("rewardPanel", "Reward Panel", [card("rewardCard", "Card", (560, 300), [
        image("rewardIcon", "Coin Icon", (0.5, 1), (0, -70), (80, 80), sprite=icon("coin")),
        label("rewardText", "Text", "500 coins are yours!", 36, colour=GOLD, components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, -10), (520, 56))]),
        button("rewardClose", "Collect Button", "COLLECT", (0.5, 0), (0, 60), (260, 70),
               [call("#menu", "CloseRewardPanel")], colour=GREEN),
    ])])


def settings_panel():
    def slider(oid, name, text, y):
        return obj(f"{oid}Row", f"{name} Row", components=[rect((0.5, 0.5), (0.5, 0.5), (0, y), (520, 60))], children=[
            label(f"{oid}Caption", "Caption", text, 28, "MiddleLeft", SOFT, components=[
                rect((0, 0.5), (0, 0.5), (0, 0), (160, 50))]),
            obj(oid, name, components=[
                rect((1, 0.5), (1, 0.5), (0, 0), (340, 36)), comp("Image", color=[1, 1, 1, 0.15]),
                comp("Slider", value=1, fillRect=f"#{oid}Fill", handleRect=f"#{oid}Handle"),
            ], children=[
                obj(f"{oid}Fill", "Fill", components=[
                    comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                    comp("Image", color=WARM, raycastTarget=False)]),
                obj(f"{oid}Handle", "Handle", components=[
                    rect((1, 0.5), (0.5, 0.5), (0, 0), (30, 52)), comp("Image", color=[1, 1, 1, 1], raycastTarget=False)]),
            ]),
        ])

    return popup("settingsPanel", "Settings Panel", [card("settingsCard", "Card", (620, 360), [
        label("settingsTitle", "Title", "SETTINGS", 40, colour=WARM, components=[rect((0.5, 1), (0.5, 0.5), (0, -45), (500, 60))]),
        slider("bgSlider", "Music Slider", "Music", 40),
        slider("sfxSlider", "Effects Slider", "Effects", -40),
        button("settingsClose", "Close Settings Button", "DONE", (0.5, 0), (0, 55), (220, 64),
               [show("#settingsPanel", False), call("#menu", "PopSound")], colour=GREEN),
    ])], extra=[comp("PanelSoundOnOff")])


def rate_panel():
    stars = [button(f"star{i}", f"Star {i}", "", (0.5, 0.5), (-176 + 88 * (i - 1), 30), (76, 76),
                    [call("#ratePanel", "GiveRating", i)], colour=(1, 1, 1, 1),
                    extra=[]) for i in range(1, 6)]
    for s in stars:
        s["components"][1]["fields"]["sprite"] = icon("star_off")
    return popup("ratePanel", "Rate Panel", [card("rateCard", "Card", (640, 380), [
        label("rateTitle", "Title", "ENJOYING THE NIGHT SHIFT?", 34, colour=WARM, components=[
            rect((0.5, 1), (0.5, 0.5), (0, -45), (600, 56))]),
        label("rateText", "Text", "Tap the stars to rate the game.", 24, colour=SOFT, components=[
            rect((0.5, 1), (0.5, 0.5), (0, -95), (600, 40)),
            comp("DeviceText", keyboardMouse="Click the stars to rate the game.",
                 gamepad="Click the stars to rate the game.")]),
        *stars,
        button("thanksButton", "Thanks Button", "THANKS!", (0.5, 0), (-110, 60), (240, 64),
               [show("#ratePanel", False)], colour=BLUE, active=False),
        button("visitButton", "Visit Button", "RATE IN THE STORE", (0.5, 0), (-110, 60), (240, 64),
               [call("#ratePanel", "Visit"), show("#ratePanel", False)], colour=GREEN, font=22,
               active=False),
        button("rateClose", "Close Rate Button", "LATER", (0.5, 0), (150, 60), (180, 64),
               [show("#ratePanel", False), call("#menu", "PopSound")]),
    ])], extra=[comp("RateUs", stars=[f"#star{i}" for i in range(1, 6)], ThanksBtn="#thanksButton",
                     VisitBtn="#visitButton", ActiveSprite=icon("star_on"), DullSprite=icon("star_off"))])


# ---- the daily reward calendar ----------------------------------------------------------------

def day_button(i, kind, amount):
    """A day of the calendar; its fourth child is the claimed mark, as the calendar expects."""
    reward_icon = icon("coin") if kind == "Coins" else icon("tissue")
    return obj(f"day{i}", f"Day {i + 1} Button", components=[
        rect((0.5, 0.5), (0.5, 0.5), (-396 + 132 * i, 10), (120, 170)), comp("Image", color=[0.16, 0.16, 0.24, 1]),
        comp("Button", interactable=False, onClick=[call("#dailyReward", "ClaimReward")]),
    ], children=[
        label(f"day{i}Label", "Day", f"DAY {i + 1}", 22, colour=SOFT, components=[
            rect((0.5, 1), (0.5, 0.5), (0, -20), (110, 30))]),
        image(f"day{i}Icon", "Reward Icon", (0.5, 0.5), (0, 8), (56, 56),
              sprite=reward_icon),
        label(f"day{i}Amount", "Amount", f"{amount}" + ("" if kind == "Coins" else " tissue"), 22, colour=GOLD,
              components=[rect((0.5, 0), (0.5, 0.5), (0, 26), (116, 30))]),
        obj(f"day{i}Claimed", "Claimed Mark", active=False, components=[
            stretch(), comp("Image", color=[0.05, 0.3, 0.1, 0.8], raycastTarget=False)], children=[
            image(f"day{i}Tick", "Tick", (0.5, 0.5), (0, 8), (64, 64), colour=(0.5, 1, 0.5, 1), sprite=icon("tick"))]),
        obj(f"day{i}Lock", "Lock", components=[
            stretch(), comp("Image", color=[0, 0, 0, 0.55], raycastTarget=False)], children=[
            image(f"day{i}Padlock", "Padlock", (0.5, 0.5), (0, 8), (44, 44), colour=(0.8, 0.8, 0.85, 1),
                  sprite=icon("padlock"))]),
    ])


def daily_reward():
    """The calendar's component sits on an object that is always on, so that its counters read
    right at every menu start; the menu shows and hides only the panel below it."""
    days = [day_button(i, kind, amount) for i, (kind, amount) in enumerate(DAILY_REWARDS)]
    double = popup("doubleRewardPanel", "Double Reward Panel", [card("doubleCard", "Card", (600, 320), [
        label("dailyRewardGiveText", "Give Text", "You Got 100 Coins!", 38, colour=GOLD, components=[
            rect((0.5, 1), (0.5, 0.5), (0, -70), (560, 60))]),
        label("doubleHint", "Hint", "Watch a short video to get it twice.", 24, colour=SOFT, components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (560, 40))]),
        button("doubleButton", "Double Reward Button", "x2  WATCH AD", (0.5, 0), (-130, 60), (240, 70),
               [call("#dailyReward", "ShowDoubleRewardAd")], colour=ORANGE),
        button("takeButton", "Take Reward Button", "TAKE", (0.5, 0), (130, 60), (200, 70),
               [call("#dailyReward", "CloseDoubleRewardPanel")], colour=GREEN),
    ])], extra=[comp("ShowRewardedAd")])
    panel = popup("dailyRewardPanel", "Daily Reward Panel", [
        card("dailyCard", "Card", (1000, 470), [
            label("dailyTitle", "Title", "DAILY REWARD", 42, colour=WARM, components=[
                rect((0.5, 1), (0.5, 0.5), (0, -40), (600, 60))]),
            label("timerText", "Timer Text", "", 26, colour=SOFT, components=[rect((0.5, 1), (0.5, 0.5), (0, -88), (700, 40))]),
            *days,
            obj("tissueCounterBox", "Tissue", components=[rect((0, 0), (0, 0.5), (30, 60), (200, 50))], children=[
                label("tissueLabel", "Caption", "TISSUE", 20, "MiddleLeft", SOFT, components=[
                    rect((0, 0.5), (0, 0.5), (0, 0), (90, 40))]),
                label("tissueText", "Tissue Text", "0", 30, "MiddleLeft", components=[
                    rect((0, 0.5), (0, 0.5), (95, 0), (100, 40))]),
            ]),
            button("dailyNeverButton", "Dont Show Again Button", "DON'T SHOW AT START", (0.5, 0), (80, 60), (300, 64),
                   [call("#menu", "SaveDailyReward"), show("#dailyRewardPanel", False)], font=22),
            button("dailyClose", "Close Daily Reward Button", "CLOSE", (0.5, 0), (330, 60), (180, 64),
                   [show("#dailyRewardPanel", False), call("#menu", "PopSound")], colour=GREEN),
        ]),
        coin_burst("tissueBurst", "Tissue Burst", (0.95, 0.95, 1, 1), (0.5, 0.5), (-300, -120)),
        double,
    ], active=True)
    return obj("dailyReward", "Daily Reward", components=[
        stretch(),
        comp("DailyReward", timerText="#timerText", dayButtons=[f"#day{i}" for i in range(7)],
             doubleRewardPanel="#doubleRewardPanel", dailyRewardGiveText="#dailyRewardGiveText",
             CoinsCounter="#coinsText", TissueCounter="#tissueText", coinsParticles="#coinBurst",
             tissueParticle="#tissueBurst", lockedImage=[f"#day{i}Lock" for i in range(7)],
             rewards=[{"type": kind, "baseAmount": amount} for kind, amount in DAILY_REWARDS]),
    ], children=[panel])


# ---- the shops --------------------------------------------------------------------------------

def shop(oid, name, who, heading, component, fields, models_field, models, back, forward, forward_text):
    """A shop: its content (the first child) starts hidden, so that the first opening's parade
    shows the models alone. The model stands in the middle; the buttons are round it."""
    c = f"#{oid}"

    def b(bid, text, pos, size, method, colour=GREY, font=28, **keys):
        return button(f"{oid}{bid}", f"{who} {'Try For Free' if bid == 'Video' else text.title()} Button", text,
                      (0.5, 0), pos, size, [call(c, method)], colour=colour, font=font, **keys)

    content = obj(f"{oid}Content", "Content", active=False, components=[stretch()], children=[
        title(f"{oid}Title", heading),
        button(f"{oid}Previous", f"Previous {who} Button", "<", (0.5, 0.5), (-400, 20), (90, 110),
               [call(c, "PeriviousCharacter")], font=56),
        button(f"{oid}Next", f"Next {who} Button", ">", (0.5, 0.5), (400, 20), (90, 110),
               [call(c, "NextCharacter")], font=56),
        obj(f"{oid}Locked", "Locked Mark", components=[rect((0.5, 0.5), (0.5, 0.5), (220, 110), (170, 54)),
                                                      comp("Image", color=[0, 0, 0, 0.7], raycastTarget=False)],
            children=[image(f"{oid}Padlock", "Padlock", (0, 0.5), (30, 0), (36, 36), colour=GOLD, sprite=icon("padlock")),
                      label(f"{oid}LockedText", "Text", "LOCKED", 26, colour=GOLD, components=[
                          comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-50, 0],
                               anchoredPosition=[22, 0])])]),
        obj(f"{oid}Buy", f"{who} Buy Button", components=[
            rect((0.5, 0), (0.5, 0.5), (-130, 70), (240, 80)), comp("Image", color=list(GREEN)),
            comp("Button", onClick=[call(c, "BuyButton")]),
        ], children=[
            label(f"{oid}BuyLabel", "Label", "BUY", 28, "MiddleLeft", components=[rect((0, 0.5), (0, 0.5), (22, 0), (90, 60))]),
            image(f"{oid}PriceCoin", "Coin Icon", (0.5, 0.5), (10, 0), (32, 32), sprite=icon("coin")),
            label(f"{oid}Price", "Price Tag", "100", 28, "MiddleLeft", GOLD, components=[
                rect((0.5, 0.5), (0, 0.5), (32, 0), (90, 40))]),
        ]),
        b("Video", "TRY FREE  (AD)", (130, 70), (240, 80), "TryForFreeButtonRewarded", colour=ORANGE, font=24),
        b("Select", "SELECT", (0, 70), (280, 80), "SelectBtn", colour=BLUE),
        button(f"{oid}Back", f"{name} Back Button", "< BACK", (0, 0), (110, 50), (180, 64), back),
        button(f"{oid}Forward", f"{name} Forward Button", forward_text, (1, 0), (-150, 50), (260, 64),
               [call("#menu", forward)], colour=GREEN, font=24),
        popup(f"{oid}NoMoney", "No Money Image", [card(f"{oid}NoMoneyCard", "Card", (520, 240), [
            label(f"{oid}NoMoneyText", "Text", "Not enough coins!", 36, colour=WARM, components=[
                rect((0.5, 1), (0.5, 0.5), (0, -60), (480, 56))]),
            button(f"{oid}NoMoneyOk", "No Money Ok Button", "OK", (0.5, 0), (0, 55), (180, 64),
                   [call(c, "DisableNoMoney")], colour=GREEN),
        ])]),
        obj(f"{oid}Congratulation", "Congratulation Image", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (-220, 110), (240, 64)), comp("Image", color=[0.1, 0.45, 0.2, 0.95],
                                                                   raycastTarget=False)],
            children=[label(f"{oid}CongratulationText", "Text", "UNLOCKED!", 32, colour=GOLD, components=[stretch()])]),
    ])
    component_fields = {
        "CoinsPanel" if component == "PlayerSelection" else "coinsHolder": "#coinBar",
        "MenuCharacter": "#menuCharacter", models_field: models,
        "lockedSprite": f"#{oid}Locked", "buyButton": f"#{oid}Buy", "selectButton": f"#{oid}Select",
        "videoButton": f"#{oid}Video", "priceTag": f"#{oid}Price", "noMoneyImage": f"#{oid}NoMoney",
        "congratulationImage": f"#{oid}Congratulation", **fields,
    }
    return obj(oid, name, active=False, components=[
        stretch(), comp(component, **component_fields), comp("ShowBannerAdmob"), comp("ShowRewardedAd"),
    ], children=[content])


def shops():
    characters = shop("characterShop", "Character Shop", "Character", "CHOOSE YOUR CHARACTER", "PlayerSelection", {},
                      "CatModels", [f"#catModel{i}" for i in range(len(MODELS["characters"]))],
                      back=[show("#characterShop", False), show("#mainScreen"), show("#coinBar")],
                      forward="ShowLoadingOnPlayerToToolSelection", forward_text="NEXT: TOOLS  >")
    tools = shop("toolShop", "Tool Shop", "Tool", "CHOOSE YOUR TOOL", "ShowelSelection", {},
                 "ShowelModels", [f"#showelModel{i}" for i in range(len(MODELS["tools"]))],
                 back=[show("#toolShop", False), show("#characterShop")],
                 forward="ShowLoadingOnModeSelectionPanel1", forward_text="NEXT: PLAY  >")
    return [characters, tools]


# ---- the way to a shift -----------------------------------------------------------------------

def screen(oid, name, heading, children, background=SCREEN, extra=()):
    return obj(oid, name, active=False, components=[stretch(), comp("Image", color=list(background)),
                                                   comp("ShowBannerAdmob"), *extra],
               children=[title(f"{oid}Title", heading), *children])


def choice(oid, name, text, note, pos, calls, colour, size=(340, 200)):
    return button(oid, name, "", (0.5, 0.5), pos, size, calls, colour=colour, children=[
        label(f"{oid}Text", "Text", text, 34, components=[rect((0.5, 0.5), (0.5, 0.5), (0, 30), (size[0] - 20, 56))]),
        label(f"{oid}Note", "Note", note, 20, colour=SOFT, components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, -36), (size[0] - 30, 60))]),
    ])


def back_button(oid, name, calls):
    return button(oid, name, "< BACK", (0, 0), (110, 50), (180, 64), calls)


TIPS = [
    "Roll up the shutter to open the stand. Customers walk up one at a time.",
    "Talk to each customer, take the money, then build the shawarma in order: lavash, sauce, salad, "
    "cheese, meat. Roll it on the board and hand it over.",
    "Some customers look suspicious. Let the shutter down to refuse them, or take the gun from the "
    "back shelf.",
    "Watch the street on the CCTV computer. Night vision shows what the dark hides.",
]


def way_to_a_shift():
    mode1 = screen("modeSelectionPanel1", "Mode Selection Panel 1", "WHERE DO YOU WORK TONIGHT?", [
        choice("standMode", "Stand Mode Button", "THE STAND", "The shawarma stand on the street.", (-200, 0),
               [call("#menu", "ShowLoadingOnModeSelectionPanel2")], GREEN),
        choice("caveMode", "Cave Mode Button", "THE CAVE", "Something lives down there.", (200, 0),
               [call("#menu", "CaveMode")], BLUE),
        back_button("mode1Back", "Mode 1 Back Button", [show("#modeSelectionPanel1", False), show("#toolShop")]),
    ], background=[0.03, 0.03, 0.07, 0.75])
    panels = []
    for n in range(1, 5):
        forward = ["ShowLoadingOnPanel1ToPanel2", "ShowLoadingOnPanel2ToPanel3", "ShowLoadingOnPanel3ToPanel4",
                   "ShowLoadingOnPanel4ToModeSelection2"][n - 1]
        back = ["BackPanel1ToModeSelection", "BackPanel2ToPanel1", "BackPanel3ToPanel2", "BackPanel4ToPanel3"][n - 1]
        panels.append(screen(f"panel{n}", f"Panel {n}", f"TIP {n} OF 4", [
            card(f"panel{n}Card", "Card", (760, 260), [
                label(f"panel{n}Text", "Text", TIPS[n - 1], 30, "MiddleCenter", SOFT, components=[stretch(60)],)]),
            back_button(f"panel{n}Back", f"Panel {n} Back Button", [call("#menu", back)]),
            button(f"panel{n}Next", f"Panel {n} Next Button", "NEXT  >", (1, 0), (-150, 50), (240, 64), [call("#menu", forward)],
                   colour=GREEN),
        ], extra=[comp("Show_Admob_InterstitialAd")] if n == 2 else []))   # the one step with no placement
    weather = [("clearWeather", "Clear Button", "CLEAR", "The weather changes through the night.", 0, BLUE),
               ("rainWeather", "Rain Button", "RAIN", "A wet night.", 1, (0.2, 0.35, 0.55, 1)),
               ("snowWeather", "Snow Button", "SNOW", "A cold night.", 2, (0.45, 0.5, 0.6, 1))]
    mode2 = screen("modeSelectionPanel2", "Mode Selection Panel 2", "PICK THE WEATHER", [
        *[choice(oid, name, text, note, (-340 + 340 * i, 0), [call("#menu", "GetModeIndex", index),
                                                              call("#menu", "ShowLoadingOnDaySelectionPanel")],
                 colour, size=(300, 200))
          for i, (oid, name, text, note, index, colour) in enumerate(weather)],
        back_button("mode2Back", "Weather Back Button", [call("#menu", "BackMode2ToMode1")]),
    ])
    day = screen("daySelectionPanel", "Day Selection Panel", "CHOOSE THE NIGHT", [
        choice("night1", "Night 1 Button", "NIGHT 1", "Open the stand and start the shift.", (0, 0),
               [call("#menu", "BackyardMode")], GREEN, size=(380, 200)),
        back_button("dayBack", "Day Back Button", [call("#menu", "BackDaySelectionToModeSelection")]),
    ])
    return [mode1, *panels, mode2, day]


def loading_panel():
    """Covers everything and takes every click while a bar fills; the medium rectangle may show
    in its lower left, clear of the bar."""
    return obj("loadingPanel", "Loading Panel", active=False, components=[
        stretch(), comp("Image", color=[0.02, 0.02, 0.04, 1]), comp("ShowMediumRectangle"),
    ], children=[
        label("loadingText", "Loading Text", "LOADING...", 40, "MiddleLeft", components=[
            rect((1, 0.5), (0.5, 0.5), (-300, 50), (440, 60))]),
        obj("loadingBarBack", "Loading Bar Back", components=[
            rect((1, 0.5), (0.5, 0.5), (-300, -10), (440, 30)), comp("Image", color=[1, 1, 1, 0.15])], children=[
            obj("loadingFill", "Loading Fill", components=[
                stretch(6), comp("Image", color=[1.0, 0.62, 0.15, 1], type="Filled", fillMethod="Horizontal",
                                 fillAmount=0)])]),
    ])


def canvas():
    return obj("menuCanvas", "Menu Canvas", components=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
    ], children=[
        main_screen(),
        *shops(),
        *way_to_a_shift(),   # the first mode screen lies under the later ones, which the menu shows beside it
        reward_panel(),
        settings_panel(),
        rate_panel(),
        daily_reward(),
        coin_bar(),          # over the dialogs: the calendar and the reward panel tell of coins
        coin_burst("coinBurst", "Coin Burst", (1, 1, 1, 1), (1, 1), (-150, -150)),
        loading_panel(),
    ])


def hub():
    return obj("menu", "Main Menu", components=[comp(
        "MainMenuManager", CoinsCounter="#coinsText", CoinsParticles="#coinBurst", LoadingPanel="#loadingPanel",
        playerSelection="#characterShop", toolSelection="#toolShop", dailyRewardPanel="#dailyRewardPanel",
        LoadingFill="#loadingFill", rewardPanel="#rewardPanel", panel1="#panel1", panel2="#panel2",
        panel3="#panel3", panel4="#panel4", modeSelectionPanel1="#modeSelectionPanel1",
        modeSelectionPanel2="#modeSelectionPanel2", daySelectionPanel="#daySelectionPanel",
        android_Btns=["#wifiButton"], ios_Btns=[], bgSlider="#bgSlider", sfxSlider="#sfxSlider")])


def sound_manager():
    """The shift's sound manager, so that the menu has its music and live volume sliders on the
    first visit too; it outlives the menu, and the shift's own copy then gives way to it."""
    return audio_and_managers()[0]


def scene():
    return {
        "format": 1,
        "objects": [
            # Level enough that the tallest character (the chef's hat) stays under the shop's title
            # on a 20:9 screen, where the title stands lower in the picture than at 16:9.
            obj("camera", "Main Camera", tag="MainCamera", pos=(0, 1.15, -4.4), rot=(1, 0, 0), components=[
                comp("Camera", fieldOfView=45, nearClipPlane=0.1, farClipPlane=60, clearFlags="Skybox")]),
            obj("environment", "Environment", components=[
                comp("RenderSettings", ambientLight=[0.16, 0.16, 0.22], fog=True, fogColor=[0.05, 0.05, 0.1],
                     fogDensity=0.02, skybox="materials/night_sky.json")]),
            backdrop(),
            *shop_stage(),
            sound_manager(),
            hub(),
            canvas(),
        ],
    }


def main():
    colours = {name: ("Standard", list(rgb), 0.25) for name, rgb in MODELS["colours"].items()}
    write_materials(OUT / "materials" / "menu", {**colours, **STAGE_MATERIALS})
    menu = scene()
    write_scene("MainMenu", menu)


if __name__ == "__main__":
    main()
