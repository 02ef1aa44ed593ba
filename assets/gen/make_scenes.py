#!/usr/bin/env python3
"""Writes the game's scene files, assets/scenes/Menu.json, GamePlay.json and GamePlay1.json.

The scenes are data; this script only saves typing where they repeat themselves (the two race scenes share their
screens, every rider has a path round the same centre line, markers and coins sit at fractions of a lap). Edit the
tables at the top (the race tuning) or the builders below, run

    python3 assets/gen/make_scenes.py

and commit the script together with the JSON it wrote. The game reads only the JSON files.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "scenes")

# ---- race tuning (the balance table in README.md is made from these with `cadence balance`) ----

# Path fractions per second of smoothed frame time, as the rider components count them: at 30 frames and 50 fixed
# steps a second, a speed of 0.006 rides 1% of a lap a second (a lap in 100 s).
PLAYER_SPEED = 0.0057
# The player's start on its path, and each opponent's start and quick-race speed; all just past the finish line
# (parameter 0), so no crossing counts at the start. Lanes are metres to the left of the centre line.
PLAYER_START = 0.012
PLAYER_LANE = 0.0
OPPONENTS = [
    # name, lane, start, quick-race speed, tint
    # No opponent wears a colour a player's rider can wear (RIDER_CLOTHES: red, blue, green, yellow).
    ("Cycle 2", 2.4, 0.020, 0.00602, "RiderOrange"),
    ("Cycle 3", -2.4, 0.016, 0.0064, "#20b0a8"),
    ("Cycle 4", 1.2, 0.020, 0.0066, "RiderWhite"),
    ("Cycle 5", -1.2, 0.020, 0.0070, "#e060a0"),
    ("Cycle 6", 3.2, 0.024, 0.0092, "RiderPurple"),
]
# Seconds on the clock by "SelectLevel" (0 to 7; 8 uses the last entry). The count starts with the scene, so it
# includes the 4 s countdown.
TIME_LIMITS = [240, 240, 240, 240, 240, 240, 165, 151]

WRAP_LOOP = 2  # the riders go on round the closed path lap after lap

# ---- the two tracks' looks: what the cameras clear to (the sky and the fog take their colours from it), the
# ground's and the hills' variants in the mesh catalogue, and the grass ----

THEMES = {
    "Stadium Oval": {"sky": [0.5, 0.7, 0.9, 1], "ground": 0, "hills": 0, "grass": "Grass"},
    # Late in the day in hill country: a warmer, paler sky over mountains, and browner heath.
    "Hill Circuit": {"sky": [0.62, 0.68, 0.82, 1], "ground": 1, "hills": 1, "grass": "#6f9a3a"},
}

# ---- the two tracks: a closed centre line sampled at equal distances, node 0 on the finish line ----


def stadium(t):
    """An oval of two 120 m straights and two half circles of 45 m, flat."""
    straight, radius = 120.0, 45.0
    total = 2 * straight + 2 * math.pi * radius
    d = (t % 1.0) * total
    if d < straight:
        return (radius, 0.0, -straight / 2 + d)
    d -= straight
    if d < math.pi * radius:
        a = d / radius
        return (radius * math.cos(a), 0.0, straight / 2 + radius * math.sin(a))
    d -= math.pi * radius
    if d < straight:
        return (-radius, 0.0, straight / 2 - d)
    d -= straight
    a = d / radius
    return (-radius * math.cos(a), 0.0, -straight / 2 - radius * math.sin(a))


def hills(t):
    """A kidney-shaped circuit with a climb on the far side."""
    a = 2 * math.pi * (t % 1.0)
    r = 80.0 * (1 + 0.22 * math.cos(2 * a) + 0.12 * math.sin(3 * a))
    return (r * math.cos(a), 6.0 * (1 - math.cos(a)) * 0.5, r * math.sin(a))


class Track:
    def __init__(self, curve, nodes):
        samples = 4000
        pts = [curve(i / samples) for i in range(samples + 1)]
        cum = [0.0]
        for i in range(1, len(pts)):
            cum.append(cum[-1] + dist(pts[i - 1], pts[i]))
        self.length = cum[-1]
        self._pts, self._cum = pts, cum
        self.nodes = [self.at(i / nodes) for i in range(nodes)]

    def at(self, f):
        """The centre line at fraction f of the length."""
        target = (f % 1.0) * self.length
        lo, hi = 0, len(self._cum) - 1
        while lo + 1 < hi:
            mid = (lo + hi) // 2
            if self._cum[mid] <= target:
                lo = mid
            else:
                hi = mid
        span = self._cum[hi] - self._cum[lo] or 1.0
        u = (target - self._cum[lo]) / span
        a, b = self._pts[lo], self._pts[hi]
        return tuple(a[k] + (b[k] - a[k]) * u for k in range(3))

    def forward(self, f):
        a, b = self.at(f - 0.0005), self.at(f + 0.0005)
        d = [b[k] - a[k] for k in range(3)]
        n = math.sqrt(sum(x * x for x in d)) or 1.0
        return [x / n for x in d]

    def heading(self, f):
        """Yaw in degrees that turns +Z onto the direction of travel."""
        fw = self.forward(f)
        return math.degrees(math.atan2(fw[0], fw[2]))

    def place(self, f, left=0.0, up=0.0):
        """A point `left` metres to the left of the centre line (right = up x forward)."""
        fw = self.forward(f)
        right = (fw[2], 0.0, -fw[0])
        n = math.sqrt(right[0] ** 2 + right[2] ** 2) or 1.0
        p = self.at(f)
        return [r6(p[0] - right[0] / n * left), r6(p[1] + up), r6(p[2] - right[2] / n * left)]


def look_at(eye, target):
    """Euler angles (pitch down positive, yaw) that turn +Z from `eye` towards `target`."""
    d = [target[k] - eye[k] for k in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [r6(pitch), r6(yaw), 0]


def dist(a, b):
    return math.sqrt(sum((a[k] - b[k]) ** 2 for k in range(3)))


def r6(x):
    return round(x, 3)


# ---- object builders ----


def obj(name, components=(), children=(), tag=None, active=True, pos=None, rot=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = [r6(v) for v in pos]
    if rot is not None:
        t["rotation"] = [r6(v) for v in rot]
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, enabled=True, **settings):
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    if settings:
        c["settings"] = settings
    return c


def mesh(name, material="Default", size=None, color=None):
    s = {"mesh": name, "material": material}
    if size:
        s["size"] = list(size)
    if color:
        s["color"] = list(color)
    return comp("MeshRenderer", **s)


# UI: a reference screen 720 units high, scaled to the screen's height, so a screen wider than 16:9 (a phone held
# sideways) has more room at the sides. rect(x, y, w, h, side) places a box in its parent's, x given as on a
# 1280-wide screen and kept from the parent's left edge ("l"), centre ("c") or right edge ("r").
#
# A banner strip (50 pixels, at the top or the bottom edge) takes 92 units of a phone's 390 pixels: every button and
# text of a screen stays between SAFE_TOP and SAFE_BOTTOM (tests/scenes/layout_test.cpp checks every screen).
SAFE_TOP, SAFE_BOTTOM = 96, 624


def rect(x, y, w, h, side="l"):
    ax = {"l": 0, "c": 0.5, "r": 1}[side]
    ox = x - 1280 * ax
    return comp("UIRect", anchorMin=[ax, 0], anchorMax=[ax, 0], offsetMin=[ox, y], offsetMax=[ox + w, y + h])


def full():
    return comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0])


def image(sprite="", color=(1, 1, 1, 1), hit=True, on_press=(), on_release=()):
    """A picture; `on_press` runs when a press lands on it, `on_release` when that press's pointer goes up."""
    s = {"sprite": sprite, "color": list(color)}
    if not hit:
        s["raycastTarget"] = False
    if on_press:
        s["onPress"] = list(on_press)
    if on_release:
        s["onRelease"] = list(on_release)
    return comp("Image", **s)


def text(name, x, y, w, h, value="", size=28, active=True, extra=(), side="l"):
    return obj(name, [rect(x, y, w, h, side), comp("Text", text=value, fontSize=size)] + list(extra), active=active)


def icon(name, x, y, w, h, sprite, side="l", active=True):
    return obj(name, [rect(x, y, w, h, side), image(sprite, hit=False)], active=active)


def panel(name, children, active=True, color=(0.05, 0.08, 0.16, 0.92), extra=(), hit=True, box=None):
    """A screen, or a pop-up: a box (x, y, w, h, centred) on a dim backdrop over the whole screen. Either takes the
    presses that land on it, so nothing beneath is pressed while it is up."""
    if not box:
        return obj(name, [full(), image("", color, hit)] + list(extra), children, active=active)
    return obj(name, [full(), image("", (0, 0, 0, 0.45))] + list(extra),
               [obj("Box", [rect(*box, side="c"), image("rounded", color)], children)], active=active)


def handler(target, component, method, argument=None):
    """One entry of a button's "onClick" or an element's "onPress"/"onRelease": the handlers run in list order."""
    h = {"target": target, "component": component, "method": method}
    if argument is not None:
        h["argument"] = argument
    return h


def button(name, x, y, w, h, target, component, method, argument=None, label=None, color=(0.16, 0.45, 0.85, 1),
           active=True, extra=(), size=26, sprite="rounded", then=(), side="l"):
    """A button whose click runs target.component.method(argument), then each handler in `then`."""
    handlers = [handler(target, component, method, argument)] + list(then)
    return obj(name, [rect(x, y, w, h, side), image(sprite, color), comp("Button", onClick=handlers)] + list(extra),
               [obj("Label", [full(), comp("Text", text=label if label is not None else name, fontSize=size)])],
               active=active)


def canvas(name, children, order=0):
    return obj(name, [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=1, sortOrder=order)],
               children)


def ad_object():
    """The ad components every scene carries on "AddCall"; their ids come from the settings."""
    return obj("AddCall", [comp("AddCallManager2019"), comp("BannerAddsAll", addCall="AddCall")])


def loading_screen(extra_children=()):
    return panel("Loading", [
        text("LoadingText", 440, 290, 400, 60, "Loading...", 40, side="c"),
        text("ModeLabel", 440, 360, 400, 40, "", 26, extra=[comp("showLevelName")], side="c"),
    ] + list(extra_children), active=False, color=(0.02, 0.03, 0.08, 1), extra=[comp("Loading")])


# ---- the menu scene ----

RIDER_CLOTHES = ["RiderRed", "RiderBlue", "RiderGreen", "RiderYellow"]
BIKE_TINTS = ["BikeChrome", "BikeBlue", "BikeRed", "BikeBlack"]


# The shops' catalogues as the shop components show them once browsed; the cards stand in for those labels until
# then, and the purchase notes name the model and its price.
SPEEDS = ["Slow", "Moderate", "Fast", "Faster"]
PRICES = [0, 1000, 3000, 5000]


def shop(name, component, heading, models, extra_buttons, kind):
    """A shop screen; the rider and bike shops are twins that differ in their buttons and catalogue."""
    own = name
    call = lambda n, x, y, w, h, label=None, **kw: button(n, x, y, w, h, own, component, "BtnController", n,
                                                          label, **kw)

    def label(n, x, y, w, h, size, stand_in):
        # The shop's own label, and the card's text in it that shows while the label is still blank.
        return obj(n, [rect(x, y, w, h), comp("Text", text="", fontSize=size, alignment="MiddleLeft")],
                   [obj(stand_in, [full(), comp("Text", text="", fontSize=size, alignment="MiddleLeft")])])

    def badge(n, x, label_text, colour):
        return obj(n, [rect(x, 146, 118, 44), image("pill", colour, hit=False)],
                   [obj(n + "Label", [full(), comp("Text", text=label_text, fontSize=26)])], active=False)

    return panel(name, [
        text("Title", 40, 100, 560, 56, heading, 40),
        icon("CoinIcon", 930, 106, 44, 44, "coin", side="r"),
        text("totalScore", 980, 104, 260, 48, "0", 32, side="r"),
        # The card: name, speed and price of the model on show, and whether it is owned.
        obj("Card", [rect(30, 160, 260, 200), image("rounded", (0.03, 0.05, 0.12, 0.6), hit=False)], [
            # Sized to stay readable on a phone held sideways, where the reference screen shrinks to about half.
            label("headingText", 14, 4, 236, 46, 36, "CardName"),
            text("SpeedLabel", 14, 52, 84, 40, "Speed", 26),
            label("infoText", 100, 52, 150, 40, 28, "CardSpeed"),
            label("BIKEPriceDisplayText", 14, 96, 236, 40, 28, "CardPrice"),
            badge("OwnedBadge", 10, "Owned", (0.15, 0.55, 0.3, 1)),
            badge("SelectedBadge", 132, "Selected", (0.85, 0.6, 0.1, 1)),
        ]),
        call("Previous", 300, 300, 80, 80, "", sprite="arrow_left", side="c"),
        call("Next", 900, 300, 80, 80, "", sprite="arrow_right", side="c"),
        text("Shortfall", 390, 496, 500, 40, "", 30, side="c"),
        call("Buy", 540, 540, 200, 70, "Buy", color=(0.95, 0.6, 0.1, 1), active=False, side="c"),
        call("Play", 540, 540, 200, 70, "Play", color=(0.15, 0.7, 0.3, 1), side="c"),
        call("Back", 40, 560, 160, 56, "Back", color=(0.5, 0.5, 0.55, 1)),
    ] + [call(*b[:6], side=b[6]) for b in extra_buttons], active=False, color=(0.05, 0.08, 0.16, 0.35), extra=[comp(
        component,
        buyButton=f"{own}/Buy", playButton=f"{own}/Play", dogSelection=own,
        buyPopUpSuccess="RiderBuyPopUp" if own == "PlayerSelection" else "BikeBuyPopUp",
        buyPopUpFailed="RiderBuyFailed" if own == "PlayerSelection" else "BikeBuyFailed",
        levelSelection="LevelSelection", BIKEMeshObjs=models, selectionbikes="selectionbikes", Menu="MainMenu",
        BIKEPriceDisplayText=f"{own}/BIKEPriceDisplayText", headingText=f"{own}/headingText",
        totalScore=f"{own}/totalScore", infoText=f"{own}/infoText",
        PlayerSelection="PlayerSelection", BikeSelection="BikeSelection"),
        comp("ShopCard", kind=kind, names=models, speeds=SPEEDS, prices=PRICES,
             heading=f"{own}/headingText", info=f"{own}/infoText", price=f"{own}/BIKEPriceDisplayText",
             nameText=f"{own}/CardName", speedText=f"{own}/CardSpeed", priceText=f"{own}/CardPrice",
             ownedBadge=f"{own}/OwnedBadge", selectedBadge=f"{own}/SelectedBadge", shortfallText=f"{own}/Shortfall",
             buyImage=f"{own}/Buy")])


def buy_popup(name, yes, shop_screen, kind, models):
    return panel(name, [
        text("Question", 30, 30, 540, 90, "Buy it?", 32),
        button(yes, 70, 170, 200, 70, name, "buyPopUP", "BtnController", yes, "Yes",
               color=(0.15, 0.7, 0.3, 1)),
        button("No", 330, 170, 200, 70, name, "buyPopUP", "BtnController", "No", "No", color=(0.7, 0.2, 0.2, 1)),
    ], active=False, box=(340, 190, 600, 300), extra=[comp(
        "buyPopUP", showCase="selectionbikes", dogSelection=shop_screen, showCaseCycle="selectionbikes",
        dogSelectionCycle="BikeSelection"),
        comp("PurchaseNote", kind=kind, names=models, prices=PRICES, format="Buy {name} for {price} coins?",
             note=f"{name}/Question")])


def failed_popup(name, shop_screen, component, kind, models):
    return panel(name, [
        text("Message", 30, 30, 540, 56, "Not enough coins!", 36),
        text("Shortfall", 10, 90, 580, 56, "", 28),
        button("buyBack", 200, 170, 200, 70, shop_screen, component, "BtnController", "buyBack", "OK"),
    ], active=False, box=(340, 190, 600, 300), extra=[
        comp("PurchaseNote", kind=kind, names=models, prices=PRICES,
             format="{name} costs {price}: you have {balance}, {short} short.", note=f"{name}/Shortfall")])


def menu_scene():
    riders = [obj(f"Rider {i + 1}", [mesh("cyclist", RIDER_CLOTHES[i])], active=(i == 0),
                  pos=[-1.2, 0.3, 0], rot=[0, 150, 0]) for i in range(4)]
    bikes = [obj(f"Deer {i + 1}", [mesh("bike", BIKE_TINTS[i])], active=(i == 0),
                 pos=[1.4, 0.3, 0], rot=[0, 210, 0]) for i in range(4)]
    showcase = obj("selectionbikes", [], [
        obj("Turntable", [mesh("turntable", "Metal")], riders + bikes),
    ], active=False, pos=[0, 0, 6])

    main_menu = panel("MainMenu", [
        text("Title", 340, 100, 600, 76, "CADENCE", 64, side="c"),
        text("Subtitle", 340, 176, 600, 36, "tap to pedal", 26, side="c"),
        icon("CoinIcon", 950, 104, 44, 44, "coin", side="r"),
        text("CoinsText", 1000, 102, 240, 48, "0", 34, side="r"),
        button("Play", 490, 230, 300, 84, "MainMenu", "MainMenu_Script", "BtnController", "Play", "Play",
               color=(0.15, 0.7, 0.3, 1), size=40, side="c"),
        button("ControlOpen", 490, 328, 300, 60, "MainMenu", "ControllSelection", "ControlOpen", None, "Controls",
               side="c"),
        button("VeltoRewardedVedioOnly", 490, 402, 300, 60, "RewardedVideo", "VeltoRewardedVedio2019",
               "VeltoRewardedVedioOnly", None, "Watch a video: +100", color=(0.85, 0.55, 0.1, 1), side="c"),
        button("Rate", 490, 476, 140, 56, "MainMenu", "MainMenu_Script", "BtnController", "Rate", "Rate", side="c"),
        button("More", 650, 476, 140, 56, "MainMenu", "MainMenu_Script", "BtnController", "More", "More", side="c"),
        text("ControlNote", 440, 540, 400, 34, "", 24, active=False, side="c"),
        button("Back", 40, 560, 160, 56, "MainMenu", "MainMenu_Script", "BtnController", "Back", "Back",
               color=(0.5, 0.5, 0.55, 1)),
        text("StatusVelto", 40, 230, 360, 32, "", 22),
        text("StatusApLovin", 40, 266, 360, 32, "", 22),
        text("StatusAddColony", 40, 302, 360, 32, "", 22),
        text("StatusChartboost", 40, 338, 360, 32, "", 22),
        obj("AddBtnCall", [rect(960, 400, 280, 180, "r"), image("promo_BMXRush"),
                           comp("Button", onClick=[handler("AddBtnCall", "AddNativeShowMy", "AddBtnCall")]),
                           comp("AddNativeShowMy", sprites=["promo_BMXRush", "promo_Downhill", "promo_TrialBike"],
                                time=5.0)]),
        panel("RateUs", [
            text("Question", 40, 30, 520, 60, "Enjoying Cadence? Rate us!", 32),
            button("RateMe", 70, 150, 200, 70, "MainMenu", "RateUs_Script", "RateMe", None, "Rate now",
                   color=(0.15, 0.7, 0.3, 1)),
            button("Later", 330, 150, 200, 70, "MainMenu", "RateUs_Script", "Later", None, "Later",
                   color=(0.5, 0.5, 0.55, 1)),
        ], active=False, box=(340, 190, 600, 280)),
    ], color=(0.05, 0.08, 0.16, 0.6), extra=[
        comp("MainMenu_Script", Bi_CycleSelection="PlayerSelection", Menu="MainMenu", selectionbikes="selectionbikes",
             CoinsText="MainMenu/CoinsText"),
        comp("RateUs_Script", gos_RateUs="MainMenu/RateUs"),
        comp("ControllSelection", ControlPanel="ControlPanel"),
        comp("ControlChoiceNote", panel="ControlPanel", note="MainMenu/ControlNote"),
    ])

    # The arrows browse; a second "next" button would do the same, so the shops offer only the arrows.
    riders = [f"Rider {i + 1}" for i in range(4)]
    bikes = [f"Deer {i + 1}" for i in range(4)]
    rider_shop = shop("PlayerSelection", "PlayerSelection_Script", "Choose your rider", riders,
                      [("PlayToBike", 1040, 560, 200, 56, "Bikes >", "r")], "rider")
    bike_shop = shop("BikeSelection", "BikeSelectionScript", "Choose your bike", bikes,
                     [("BackBike", 220, 560, 200, 56, "< Riders", "l")], "bike")

    # A quick race shows the loading screen at once; its second button also picks the second track, by running
    # SelectSceneMyNew.Scen2 after QuickRace, so the mode is always set before a race starts.
    level_selection = obj("LevelSelection", [full(), comp(
        "LevelSelection_Script", loading="Loading", Tourni="LevelSelection/Tourni",
        DogSelection="BikeSelection", SelectMode="LevelSelection/SelectMode", selectionbikes="selectionbikes"),
        comp("SelectSceneMyNew", loading="Loading")], [
        panel("SelectMode", [
            text("Title", 340, 100, 600, 70, "Choose a mode", 48, side="c"),
            button("QuickRace", 390, 185, 500, 84, "LevelSelection", "LevelSelection_Script", "QuickRace", None,
                   "Quick Race", color=(0.15, 0.7, 0.3, 1), size=34, side="c"),
            button("QuickRaceTrack2", 390, 283, 500, 84, "LevelSelection", "LevelSelection_Script", "QuickRace",
                   None, "Quick Race: Track 2", color=(0.15, 0.6, 0.45, 1), size=34, side="c",
                   then=[handler("LevelSelection", "SelectSceneMyNew", "Scen2")]),
            button("Tournament", 390, 381, 500, 84, "LevelSelection", "LevelSelection_Script", "Tournament", None,
                   "Tournament", color=(0.85, 0.55, 0.1, 1), size=34, side="c"),
            button("Back", 40, 560, 160, 56, "LevelSelection", "LevelSelection_Script", "Back", None, "Back",
                   color=(0.5, 0.5, 0.55, 1)),
        ]),
        panel("Tourni", [
            text("Title", 340, 100, 600, 70, "Tournament", 48, side="c"),
        ] + [button(n, 440, 180 + 86 * i, 400, 72, "LevelSelection/Tourni", "Tournament_Rounds", h, None, n,
                    extra=[comp("Animator")], side="c")
             for i, (n, h) in enumerate([("Round1", "Round1"), ("Round2", "Round2"), ("Quater Final", "QuarerFinal"),
                                         ("Semi Final", "SemiFinal"), ("Final", "Final")])],
            active=False, extra=[comp("Tournament_Rounds", loading="Loading")]),
    ], active=False)

    note = lambda choice: [handler("MainMenu", "ControlChoiceNote", "Chosen", choice)]
    control_panel = panel("ControlPanel", [
        text("Question", 40, 24, 560, 56, "How do you steer?", 36),
        button("tilt", 60, 96, 240, 70, "MainMenu", "ControllSelection", "tilt", None, "Tilt",
               then=note("Tilt")),
        text("TiltExplained", 30, 172, 280, 56, "Tilt the phone and hold it to earn coins", 20),
        button("swap", 340, 96, 240, 70, "MainMenu", "ControllSelection", "swap", None, "Swipe",
               then=note("Swipe")),
        text("SwipeExplained", 330, 172, 280, 56, "Hold the pedal button to ride harder", 20),
        button("ControlCancel", 220, 250, 200, 56, "MainMenu", "ControlChoiceNote", "Cancel", None, "Cancel",
               color=(0.5, 0.5, 0.55, 1)),
    ], active=False, color=(0.07, 0.1, 0.2, 1), box=(320, 170, 640, 330))

    ui = canvas("Canvas", [
        main_menu, rider_shop, bike_shop, level_selection, control_panel,
        buy_popup("RiderBuyPopUp", "Yes", "PlayerSelection", "rider", riders),
        failed_popup("RiderBuyFailed", "PlayerSelection", "PlayerSelection_Script", "rider", riders),
        buy_popup("BikeBuyPopUp", "YesCycle", "BikeSelection", "bike", bikes),
        failed_popup("BikeBuyFailed", "BikeSelection", "BikeSelectionScript", "bike", bikes),
        loading_screen(),
    ])
    rewarded = obj("RewardedVideo", [
        comp("VeltoRewardedVedio2019", DB_Key="TotalCoins", IsRewardedValueInt=True, RewardedValueInt=100,
             RewardedValueFloat=0, appLovinRewardedVedioScriptRef="RewardedVideo"),
        comp("AppLovinRewardedVedio2019", addColonyRewardedVedioScriptRef="RewardedVideo"),
        comp("AddColonyRewardVedio2019", CBRewardedVedioScriptRef="RewardedVideo"),
        comp("ChartboostRewadedVedio2019"),
    ])
    return {"objects": [
        obj("Main Camera", [comp("Camera", depth=0, fieldOfView=50)], pos=[0, 2.2, 0], rot=[8, 0, 0]),
        obj("Ground", [mesh("ground", "Grass")]),
        obj("Sky", [mesh("sky")]),
        showcase,
        ad_object(),
        rewarded,
        ui,
    ]}


# ---- the race scenes ----


def race_ui():
    gc = "GameController"
    call = lambda n, x, y, w, h, label, **kw: button(n, x, y, w, h, gc, "GuiController", "BtnController", n, label,
                                                     **kw)
    # Each segment of the pedal meter sits in a slot of its own, which the meter's look colours: lit up to the
    # segment the meter shows, dimmed above it, so the five read as one bar.
    slots = [obj(f"Slot {i + 1}", [rect(44 * i, 0, 40, 40), image("rounded", (0.12, 0.13, 0.18, 0.75), hit=False)],
                 [obj(f"Segment {i + 1}", [full(), image("rounded", (0.2 + 0.2 * i, 0.9 - 0.15 * i, 0.2, 1), hit=False)])])
             for i in range(5)]
    def hud_text(name, x, y, w, h, value="", size=28, side="l", align=None, active=True):
        settings = {"text": value, "fontSize": size, "outline": True}
        if align:
            settings["alignment"] = align
        return obj(name, [rect(x, y, w, h, side), comp("Text", **settings)], active=active)

    # The race panel is up from the scene's start so that the countdown can be paused; the rest of the race's
    # interface ("Hud") is revealed with the player at "GO".
    swap = "GamePlayPanel/Swap"
    hud = obj("Hud", [full()], [
        # Top left: the place, the gaps and the coins.
        obj("PlacePlate", [rect(20, 100, 220, 64), image("rounded", (0.03, 0.05, 0.12, 0.55), hit=False)], [
            hud_text("PlaceText", 8, 0, 120, 64, "", 52, align="MiddleRight"),
            hud_text("FieldText", 132, 14, 84, 44, "", 28, align="MiddleLeft"),
        ]),
        hud_text("GapAhead", 24, 168, 300, 30, "", 26, align="MiddleLeft"),
        hud_text("GapBehind", 24, 198, 300, 30, "", 26, align="MiddleLeft"),
        icon("CoinIcon", 24, 234, 36, 36, "coin"),
        hud_text("Text_Coin", 66, 230, 180, 44, "0", 32, align="MiddleLeft"),
        # Top middle: the race's distance with a dot per rider, the lap, the finish trigger's own counter.
        obj("RaceStrip", [rect(390, 104, 500, 22, "c"), comp("ProgressStrip", color=[0.05, 0.06, 0.12, 0.7])]),
        hud_text("LapText", 490, 128, 300, 38, "", 32, side="c"),
        hud_text("LapsDoneLabel", 400, 166, 230, 24, "laps done", 22, side="c", align="MiddleRight"),
        hud_text("Lapcounter", 640, 166, 120, 24, "0/0", 22, side="c", align="MiddleLeft"),
        hud_text("ModeLabel", 440, 190, 400, 24, "", 20, side="c"),
        # Top right, left of Pause: the clock as m:ss, and the time limit's own seconds under it.
        hud_text("ClockText", 1010, 100, 160, 48, "", 38, side="r", align="MiddleRight"),
        hud_text("countdownTotalText", 1010, 150, 160, 30, "", 26, side="r", align="MiddleRight"),
        # Bottom left: the pedal meter.
        hud_text("PowerLabel", 20, 536, 220, 30, "POWER", 24, align="MiddleLeft"),
        obj("PedalBar", [rect(20, 570, 216, 40), comp("PedalMeterLook", slots=[f"PedalBar/Slot {i + 1}" for i in range(5)],
                                                         label="PowerLabel")], slots),
        # Bottom right: the tilt hint, or the pedal button under swipe control.
        obj("Tilt", [rect(900, 560, 360, 50, "r")], [obj("Hint", [full(), comp("Text", text="Tilt to earn coins",
                                                                              fontSize=28, outline=True),
                                                              comp("KeyHint", keyboardText="Arrow keys tilt: coins")])]),
        # The pedal button: held, its effort climbs; let go, it falls.
        obj("Swap", [rect(960, 540, 300, 70, "r"),
                     image("rounded", (0.16, 0.45, 0.85, 0.9),
                           on_press=[handler(swap, "TouchButtonlogic", "SpeedButtonDown")],
                           on_release=[handler(swap, "TouchButtonlogic", "SpeedButtonUp")]),
                     comp("TouchButtonlogic")],
            [obj("Hint", [full(), comp("Text", text="Hold to pedal", fontSize=22)])], active=False),
        icon("GestureLeft", 300, 300, 120, 120, "arrow_left", side="c", active=False),
        icon("GestureRight", 860, 300, 120, 120, "arrow_right", side="c", active=False),
        icon("GestureUp", 580, 200, 120, 120, "arrow_right", side="c", active=False),
    ], active=False)
    # The countdown's big echo sits above its own label (the label's box ends at the middle of the screen); the
    # finish banner takes the same place once the echo has gone.
    echo = obj("CountdownEcho", [rect(440, 216, 400, 92, "c"), comp("Text", text="", fontSize=84, outline=True),
                                 comp("CountdownEcho", echo="GamePlayPanel/CountdownEcho",
                                      sound="GamePlayPanel/CountdownEcho", tickSound="tick", goSound="Go"),
                                 comp("AudioSource")])
    gameplay = obj("GamePlayPanel", [full()], [
        # Drawn first, under everything else of the race's interface.
        obj("SpeedLines", [full(), image("speedlines", (1, 1, 1, 0), hit=False)]),
        call("Pause", 1180, 100, 80, 80, "II", color=(0.3, 0.3, 0.35, 0.9), side="r"),
        hud,
        echo,
    ])
    pause = panel("PausePanel", [
        obj("fad", [full(), image("", (0, 0, 0, 0.4), hit=False)], active=False),
        # The middle of the screen stays clear: a pause during " GO!! " keeps that label up (see Start_timer).
        text("Title", 340, 150, 600, 80, "Paused", 56, side="c"),
        call("Resume", 220, 400, 260, 80, "Resume", color=(0.15, 0.7, 0.3, 1), side="c"),
        call("Restart", 510, 400, 260, 80, "Restart", side="c"),
        call("Menu", 800, 400, 260, 80, "Menu", color=(0.5, 0.5, 0.55, 1), side="c"),
    ], active=False, extra=[comp("PanelFadeOut", fade="PausePanel/fad")])
    over = panel("GameOverPanel", [
        text("Title", 340, 100, 600, 80, "Game Over", 56, side="c"),
        text("gameOverReasonText", 240, 186, 800, 56, "", 28, side="c"),
        text("LostPlace", 240, 246, 800, 44, "", 30, side="c"),
        call("Restart", 490, 310, 300, 80, "Restart", color=(0.15, 0.7, 0.3, 1), side="c"),
        call("Menu", 490, 406, 300, 80, "Menu", color=(0.5, 0.5, 0.55, 1), side="c"),
    ], active=False)
    won = panel("MissionCompletePanel", [
        text("Title", 340, 96, 600, 66, "Race Won!", 52, side="c"),
        text("WonResult", 240, 164, 800, 40, "", 28, side="c"),
        text("BonusLabel", 300, 212, 330, 40, "Win bonus", 28, side="c"),
        text("missionBonusText", 650, 212, 330, 40, "0", 28, side="c"),
        text("TimeBonusLabel", 300, 254, 330, 40, "Time bonus", 28, side="c"),
        text("TimeBonusLine", 650, 254, 330, 40, "", 28, side="c"),
        text("CoinsLabel", 300, 296, 330, 40, "Coins", 28, side="c"),
        text("timeBonusText", 650, 296, 330, 40, "0", 28, side="c"),
        text("winText", 240, 340, 800, 50, "You won the tournament!", 38, active=False, side="c"),
        icon("BalanceCoin", 520, 398, 44, 44, "coin", side="c"),
        text("BalanceCount", 570, 394, 200, 52, "", 40, side="c"),
        text("SavedLabel", 440, 448, 200, 30, "saved:", 20, side="c"),
        text("totalScoreText", 640, 448, 200, 30, "0", 20, side="c"),
        call("Menu", 330, 500, 300, 76, "Menu", color=(0.5, 0.5, 0.55, 1), side="c"),
        call("Next", 650, 500, 300, 76, "Next", color=(0.15, 0.7, 0.3, 1), side="c"),
    ], active=False, extra=[comp("MissionComplete"),
                            comp("RaceWonDetails", standing="Canvas/RaceHud",
                                 resultText="MissionCompletePanel/WonResult",
                                 timeBonusLine="MissionCompletePanel/TimeBonusLine",
                                 balanceText="MissionCompletePanel/BalanceCount", sound="MissionCompletePanel",
                                 coinSound="coin"),
                            comp("AudioSource")])
    # The moment of the finish, over the race: the place or "Time Over!", where the countdown's echo was.
    banner = obj("FinishBanner", [rect(340, 216, 600, 92, "c"), comp("Text", text="", fontSize=84, outline=True)],
                 active=False)
    # The presentation that outlives the race panel: the standing (frozen at the finish), the pace effects and
    # the finish moment.
    moment = obj("RaceHud", [
        comp("RaceStanding", player="Player", lapCounter="GamePlayPanel/Lapcounter",
             placeText="PlacePlate/PlaceText", fieldText="PlacePlate/FieldText", strip="RaceStrip",
             gapAheadText="GapAhead", gapBehindText="GapBehind", lapText="LapText", clockText="ClockText"),
        comp("PaceFeel", standing="Canvas/RaceHud", chaseCamera="Player/cameraMain", speedLines="GamePlayPanel/SpeedLines",
             crowd=["Crowd"], wind="Wind"),
        comp("FinishBanner", standing="Canvas/RaceHud", banner="Canvas/FinishBanner",
             resultPanels=["MissionCompletePanel", "GameOverPanel"],
             lostPlaceText="GameOverPanel/LostPlace", chaseCamera="Player/cameraMain", sound="Canvas/RaceHud",
             winSound="victory"),
        comp("AudioSource")])
    return canvas("Canvas", [
        gameplay, banner, pause, over, won,
        obj("btntexture", [rect(440, 540, 400, 60, "c"), image("pill", (0.1, 0.1, 0.1, 0.6), hit=False)],
            [obj("Hint", [full(), comp("Text", text="Tap fast to pedal!", fontSize=28),
                          comp("KeyHint", keyboardText="Tap, click or Space to pedal!")])]),
        loading_screen(),
        moment,
    ])


def rider_model(clothes_list):
    """The player's cycle: the bike chosen in the shop shown, the rider dressed in the chosen clothes."""
    bikes = [obj(f"Bike {i + 1}", [mesh("bike", BIKE_TINTS[i])], active=False) for i in range(4)]
    # The bikes ride inside the rider's model, so a lean or a trick tilts rider and bike together.
    return [
        obj("RiderModel", [mesh("rider", "RiderRed"), comp("Animator"), comp("SkinChanger", Clothes=clothes_list),
                           comp("Animation", clips=["Bicycle_Racing_Animation-003"],
                                clip="Bicycle_Racing_Animation-003"),
                           comp("play_anim")],
            [obj("Bikes", [comp("PlayerCycleActive", PlayerCycle=[f"Player/Bikes/Bike {i + 1}" for i in range(4)])],
                 bikes)]),
    ]


def landmarks(track, title):
    """What tells the tracks apart at a glance, besides their sky, hills and grass: the stadium's floodlights,
    hoardings and mown infield and its park trees; the hill circuit's windmill, pine woods, rocks and hay bales.
    Nothing stands within 15 m of the centre line, clear of the road, its barriers and the chase camera."""
    out = []

    def prop(name, model, material, f, left, size=None, turn=0.0):
        out.append(obj(name, [mesh(model, material, size)], pos=track.place(f, left),
                       rot=[0, r6(track.heading(f) + turn), 0]))

    if title == "Stadium Oval":
        out.append(obj("Infield", [mesh("lawn", "Grass", [64, 6, 116])], pos=[0, 0, 0]))
        # A positive `left` is towards the infield on both tracks (they run anticlockwise seen from above).
        for i, f in enumerate([0.06, 0.44, 0.56, 0.94]):
            # Outside the bends' ends, facing the infield.
            prop(f"Floodlight {i + 1}", "floodlight", "Default", f, -22.0, turn=-90.0)
        boards = ["RiderBlue", "RiderYellow", "#e04040", "RiderWhite", "#20a060", "RiderOrange"]
        for i in range(12):
            f = 0.06 + 0.08 * (i % 6) if i < 6 else 0.56 + 0.08 * (i % 6)
            prop(f"Hoarding {i + 1}", "hoarding", boards[i % len(boards)], f, -15.0, turn=-90.0)
        for i in range(8):
            f = (i + 0.5) / 8
            prop(f"Tree {i + 1}", "tree", "Leaves", f, 16.0 if i % 2 else -16.0, [1.6, 6, 1 + i % 2])
    else:
        prop("Windmill", "windmill", "Default", 0.47, -34.0, turn=-90.0)
        for i in range(16):
            f = (i + 0.5) / 16
            side = 1.0 if i % 2 else -1.0
            prop(f"Tree {i + 1}", "tree", "#2f6a3a", f, side * (17.0 + 4.0 * (i % 3)), [1.4 + 0.2 * (i % 3), 7 + i % 4, 0])
            prop(f"Pine {i + 1}", "tree", "#2a5a30", f + 0.012, side * (22.0 + 3.0 * (i % 2)), [1.3, 8, 0])
        for i in range(10):
            f = 0.05 + 0.095 * i
            prop(f"Rock {i + 1}", "rock", "#8c8a84", f, (16.0 + 2.0 * (i % 3)) * (1 if i % 2 == 0 else -1),
                 [1.2 + 0.4 * (i % 3), 1.0 + 0.3 * (i % 2), i])
        for i in range(6):
            prop(f"Hay Bale {i + 1}", "haybale", "Default", 0.62 + 0.012 * i, 20.0 + 2.5 * (i % 2))
    return out


def camera(depth, fov, theme):
    return comp("Camera", depth=depth, fieldOfView=fov, clearColor=theme["sky"])


def race_scene(track, title):
    theme = THEMES[title]
    paths = [obj("PlayerPath", [comp("SplinePath", closed=True,
                                     nodes=[list(map(r6, n)) + [PLAYER_LANE * 2] for n in track.nodes])])]
    for name, lane, _, _, _ in OPPONENTS:
        paths.append(obj(f"Path {name[-1]}", [comp("SplinePath", closed=True,
                                                   nodes=[list(map(r6, n)) + [lane * 2] for n in track.nodes])]))

    def at(f, left=0.0, up=0.0):
        return {"pos": track.place(f, left, up), "rot": [0, r6(track.heading(f)), 0]}

    player_start = at(PLAYER_START, PLAYER_LANE)
    player = obj("Player", [
        comp("PlayerAnimator1", spline="Paths/PlayerPath", wrapMode=WRAP_LOOP, speed=PLAYER_SPEED,
             speedAdded=0.002, passedTime=PLAYER_START,
             buttonArray=[f"GamePlayPanel/PedalBar/Segment {i + 1}" for i in range(5)]),
        comp("TiltAnimationScript", firstChild="Player/RiderModel"),
        comp("BoxCollider", isTrigger=False, center=[0, 0.8, 0], size=[0.6, 1.6, 1.8]),
    ], rider_model(RIDER_CLOTHES) + [
        obj("CycleBody", [comp("BoxCollider", isTrigger=False, center=[0, 0.5, 0], size=[0.5, 1.0, 1.6])],
            tag="bodies"),
        obj("cameraMain", [camera(0, 60, theme)], active=False, pos=[0, 3.2, -7.5],
            rot=[12, 0, 0]),
    ], tag="Player", **player_start)

    # The knockout component rides with "Cycle 6", the one opponent in every round: it is shown from the first
    # frame (the player is hidden until "GO"), so the riders already knocked out never appear, and the boost
    # pads light up as it passes them.
    knockout = comp("Knockout_Cycle", Dalmatian="Cycle 2", dog1="Cycle 4", Chart="Cycle 3", Dobermann="Cycle 5",
                    P_One="Cycle 6/P_One", P_two="Cycle 6/P_two", P_three="Cycle 6/P_three")
    effects = [obj(n, [mesh("boostfx", "Glow")], active=False) for n in ("P_One", "P_two", "P_three")]
    opponents = []
    for name, lane, start, speed, tint in OPPONENTS:
        last = name == "Cycle 6"
        opponents.append(obj(name, [
            comp("AIAnimator", spline=f"Paths/Path {name[-1]}", wrapMode=WRAP_LOOP, speed=speed, offSet=0,
                 rotationOffset=0, passedTime=start),
            comp("BoxCollider", isTrigger=False, center=[0, 0.8, 0], size=[0.6, 1.6, 1.8]),
        ] + ([knockout] if last else []), [obj("Model", [mesh("cyclist", tint)])] + (effects if last else []),
            tag="AICycle", **at(start, lane)))

    finish = obj("FinishLine", [
        comp("BoxCollider", isTrigger=True, center=[0, 2, 0], size=[14, 4, 1]),
        comp("LapSystem", Lap=1, Lapcounter="GamePlayPanel/Lapcounter"),
        mesh("banner", "Default", [12, 5, 0]),
    ], **at(0.0))
    lap_marker = obj("LapMarker", [comp("BoxCollider", isTrigger=True, center=[0, 2, 0], size=[14, 4, 1]),
                                   comp("detect_collision")], **at(0.985))
    gate = obj("Start_Gate", [mesh("gate", "Default", [12, 5.5, 0]),
                              comp("BoxCollider", isTrigger=True, center=[0, 2, 0], size=[14, 4, 1]),
                              comp("DoorEnter")], **at(0.04))
    pads = [obj(n, [mesh("boostpad", "Glow"), comp("BoxCollider", isTrigger=True, center=[0, 0.5, 0],
                                                   size=[10, 2, 4])], **at(f))
            for n, f in [("Boost", 0.22), ("Boosttwo", 0.52), ("Boostthree", 0.8)]]
    zones = [obj(n, [comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[12, 3, 6])], **at(f))
             for n, f in [("LeftBend 1", 0.3), ("RightBend 1", 0.6), ("Acrobe Jump 1", 0.42),
                          ("LeftBend 2", 0.72), ("Acrobe Jump 2", 0.9)]]
    coins = [obj(f"Coin {i + 1}", [mesh("coin", "Gold"), comp("SphereCollider", radius=0.6),
                                   comp("coinRotate", myRotationSpeed=180, isRotateY=True)],
                 pos=track.place(0.1 + 0.08 * i, (-2.0, 0.0, 2.0)[i % 3], 1.0)) for i in range(10)]

    markers = []
    for level in range(9):
        markers.append(obj(f"PlayerStart {level}", **player_start))
    # Each level's intro camera looks at the grid from its own side, height and distance.
    grid = track.place(0.018, 0.0, 1.0)
    cam_markers = []
    for level in range(9):
        f = 0.05 + 0.012 * level
        side = 10.0 if level % 2 == 0 else -10.0
        p = track.place(f, side, 3.5 + 0.6 * level)
        cam_markers.append(obj(f"CamStart {level}", pos=p, rot=look_at(p, grid)))

    # The intro: the level's own camera (placed by ActiveObjects) for 2 s, then two views of the grid, then the
    # chase camera behind the player.
    intro_cams = []
    # The last intro view is from just behind the player's slot, looking up the grid: at "GO" the player appears
    # there in front of it, where the chase camera then takes over.
    behind_player = track.place(PLAYER_START + 0.03, 0.0, 0.8)
    for i, (f, side, height, target) in enumerate([(0.95, -9.0, 6.0, grid),
                                                   (PLAYER_START - 0.013, 1.5, 3.0, behind_player)]):
        p = track.place(f, side, height)
        intro_cams.append(obj(f"Cam{i + 2}", [camera(1, 55, theme)], active=False, pos=p,
                              rot=look_at(p, target)))
    scenery = [obj("Ground", [mesh("ground", theme["grass"], [1200, theme["ground"], 1200])]),
               obj("Sky", [mesh("sky", "Default", [460, 60, theme["hills"]])]),
               obj("Road", [comp("SplinePath", closed=True, nodes=[list(map(r6, n)) for n in track.nodes]),
                            mesh("track", "Asphalt")])]
    scenery += landmarks(track, title)
    stands = [obj("Stand", [mesh("stand", "Concrete")], pos=track.place(0.02, -14.0),
                  rot=[0, r6(track.heading(0.02) + 90), 0]),
              obj("Crowd", [comp("AudioSource", clip="crowd_cheer", loop=True, playOnAwake=True)], tag="AudioCheer",
                  pos=track.place(0.02, -14.0)),
              obj("Chant", [comp("AudioSource", clip="crowd_chant", loop=True)], tag="AudioFootball",
                  pos=track.place(0.5, 14.0)),
              # Louder with the player's pace (PaceFeel); silent on the grid.
              obj("Wind", [comp("AudioSource", clip="wind", loop=True, playOnAwake=True, volume=0.7)])]

    controller = obj("GameController", [
        comp("GuiController", Tilt="GamePlayPanel/Tilt", Swap="GamePlayPanel/Swap", GamePlayPanel="GamePlayPanel",
             PausePanel="PausePanel", GameOverPanel="GameOverPanel", MissionCompletePanel="MissionCompletePanel",
             loadingPanel="Canvas/Loading", fad="PausePanel/fad", winText="MissionCompletePanel/winText",
             GO_Gesture=["GestureLeft", "GestureRight", "GestureUp"],
             missionBonusText="MissionCompletePanel/missionBonusText",
             timeBonusText="MissionCompletePanel/timeBonusText",
             totalScoreText="MissionCompletePanel/totalScoreText",
             gameOverReasonText="GameOverPanel/gameOverReasonText",
             message=[f"{title}: level {n + 1}" for n in range(9)]),
        comp("Start_timer", originalWidth=1024, originalHeight=768, btntexture="btntexture",
             font={"fontSize": 64, "color": [1, 0.9, 0.2, 1], "alignment": "LowerRight", "bold": True}),
        comp("KnockOutSpeedTornament"),
        comp("ActiveObjects", delayTime=0, startScene=["IntroFlags"],
             playerPos=[f"StartMarkers/PlayerStart {n}" for n in range(9)],
             initCamPos=[f"StartMarkers/CamStart {n}" for n in range(9)], initialCamera="initialCamera",
             gamePlay="GamePlayPanel/Hud", player="Player"),
        comp("IntroEndAtGo"),
        comp("Example", scores="Templates/ScorePopUp"),
    ])
    clock = obj("RaceClock", [
        comp("RaceTimeLimit", secondsByLevel=TIME_LIMITS),
        comp("BombDisposeTimer", countdownTotalText="GamePlayPanel/countdownTotalText", sound="tick",
             hurryUpSound="hurry_up", timeUpSound="time_up"),
        comp("AudioSource"),
    ])
    intro = obj("IntroCameras", [comp("Switch_Cam", Cams=["initialCamera", "IntroCameras/Cam2", "IntroCameras/Cam3"],
                                      cameraMain="Player/cameraMain")], intro_cams)
    # Hidden when the player is revealed.
    # The flags sway slowly; the rider's pedalling clip is left to play_anim, which holds it until "GO".
    flags = obj("IntroFlags", [], [obj(f"Flag {i + 1}", [mesh("flag", RIDER_CLOTHES[i % 4]),
                                                         comp("Animation", clips=["Flag_Bob"], clip="Flag_Bob"),
                                                         comp("SlowAnim", animation=f"IntroFlags/Flag {i + 1}",
                                                              anim="Flag_Bob", Speed=0.5)],
                                       pos=track.place(0.0, side * 6.5)) for i, side in enumerate((-1, 1))])
    intro_sound = obj("IntroSound", [comp("Cam_Pos", Initialcamera="SkyCamera"),
                                     comp("AudioSource", clip="intro_fanfare")])
    templates = obj("Templates", [], [obj("ScorePopUp", [mesh("coin", "Gold", [0.3, 0.06, 0]), comp("DestroyCoin")],
                                          pos=track.place(0.0, 0.0, 2.5))], active=False)
    return {"objects": [
        controller, clock, intro, intro_sound,
        obj("initialCamera", [camera(1, 55, theme)]),
        flags,
        obj("SkyCamera", [camera(-1, 70, theme)], pos=[0, 80, -track.length / 12],
            rot=[70, 0, 0]),
        obj("Paths", [], paths),
        player,
        *opponents,
        finish, lap_marker, gate, *pads, *zones, *coins,
        obj("StartMarkers", [], markers + cam_markers),
        *scenery, *stands, templates,
        ad_object(),
        race_ui(),
    ]}


# ---- writing ----


def dump(value, indent=0, width=118):
    """JSON with small values on one line, so a file reads like the scene it is."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent + 24 <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(name, scene):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(scene) + "\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("Menu", menu_scene())
    write("GamePlay", race_scene(Track(stadium, 24), "Stadium Oval"))
    write("GamePlay1", race_scene(Track(hills, 28), "Hill Circuit"))
