"""Interface kit: menu bar and icons, panels, rows, dialogs, buttons, toggles, sliders and badges."""
import math
from common import *
from items import coin, diamond, heart


def frame(d, x, y, w, h, r, face=CREAM, rim="#f4b26b", header=None, hh=0):
    d.rect(x, y + 10, w, h, r, fill="#000000", opacity=0.18)
    d.rect(x, y, w, h, r, fill=rim, stroke=OUT, sw=OUT_W)
    d.rect(x + 18, y + 18 + hh, w - 36, h - 36 - hh, r - 12, fill=face, stroke=shade(rim, 0.3), sw=4)
    if header:
        d.rect(x + 18, y + 14, w - 36, hh - 8, r - 14, fill=header, stroke=OUT, sw=5)
        d.rect(x + 40, y + 24, w - 80, 14, 7, fill=WHITE, opacity=0.35)
    d.path("M%d %d Q%d %d %d %d" % (x + 20, y + r + 10, x + 20, y + 20, x + r + 10, y + 14), stroke=WHITE, sw=7, opacity=0.6)


def pill(d, x, y, w, h, col, pressed=False):
    off = 8 if pressed else 0
    if not pressed:
        d.rect(x, y + 12, w, h - 12, (h - 12) / 2, fill=shade(col, 0.35), stroke=OUT, sw=OUT_W)
    d.rect(x, y + off, w, h - 12, (h - 12) / 2, fill=d.lin([(0, shade(col, -0.25)), (1, col)]), stroke=OUT, sw=OUT_W)
    d.rect(x + h * 0.3, y + off + 12, w - h * 0.6, (h - 12) * 0.22, (h - 12) * 0.11, fill=WHITE, opacity=0.5)


def icon_quest(d, cx, cy):
    d.rect(cx - 46, cy - 58, 92, 116, 12, fill=CREAM, stroke=OUT, sw=OUT_W)
    d.rect(cx - 26, cy - 68, 52, 22, 8, fill=CORAL, stroke=OUT, sw=5)
    for k in range(3):
        y = cy - 22 + k * 30
        d.rect(cx - 30, y - 10, 20, 20, 5, fill=WHITE, stroke=OUT, sw=4)
        d.line(cx - 2, y, cx + 30, y, stroke="#c9a88a", sw=7)
    d.path("M%d %d l8 9 l16 -20" % (cx - 32, cy - 22), stroke=GREEN, sw=7)
    d.path("M%d %d l8 9 l16 -20" % (cx - 32, cy + 8), stroke=GREEN, sw=7)


def icon_enhance(d, cx, cy):
    d.ellipse(cx - 6, cy + 36, 44, 16, fill="#aab4c0", stroke=OUT, sw=5)
    d.rect(cx - 50, cy - 4, 88, 40, 0, fill=CORAL)
    d.path("M%d %d L%d %d A44 16 0 0 0 %d %d L%d %d" % (cx - 50, cy - 4, cx - 50, cy + 36, cx + 38, cy + 36, cx + 38, cy - 4),
           stroke=OUT, sw=5)
    d.ellipse(cx - 6, cy - 4, 44, 16, fill="#e9eef4", stroke=OUT, sw=5)
    d.poly([(cx + 40, cy - 64), (cx + 70, cy - 28), (cx + 52, cy - 28), (cx + 52, cy + 6), (cx + 28, cy + 6),
            (cx + 28, cy - 28), (cx + 10, cy - 28)], fill=GREEN, stroke=OUT, sw=5)


def icon_book(d, cx, cy):
    d.rect(cx - 52, cy - 56, 104, 116, 14, fill="#8f5532", stroke=OUT, sw=OUT_W)
    d.rect(cx - 40, cy - 52, 88, 104, 10, fill=TEAL, stroke=OUT, sw=5)
    paw_print(d, cx + 4, cy - 2, 0.9, fill=WHITE)
    d.rect(cx + 20, cy + 40, 14, 30, 3, fill=RED)


def icon_store(d, cx, cy):
    d.rect(cx - 52, cy - 20, 104, 76, 10, fill=CREAM, stroke=OUT, sw=OUT_W)
    for k in range(4):
        d.path("M%d %d L%d %d Q%d %d %d %d Z" % (cx - 58 + k * 29, cy - 50, cx - 29 + k * 29, cy - 50,
                                                 cx - 29 + k * 29, cy - 8, cx - 43 + k * 29, cy - 8) if False else
               "M%d %d h29 v30 a14.5 14.5 0 0 1 -29 0 Z" % (cx - 58 + k * 29, cy - 52),
               fill=CORAL if k % 2 == 0 else WHITE, stroke=OUT, sw=5)
    d.rect(cx - 18, cy + 10, 36, 46, 8, fill="#a86a3d", stroke=OUT, sw=4)
    coin(d, cx + 36, cy + 34, 20)


def gear(d, cx, cy, r):
    pts = []
    for i in range(32):
        a = math.radians(i * 360 / 32.0)
        rr = r if (i // 2) % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.poly(pts, fill="#9aa6b4", stroke=OUT, sw=OUT_W)
    d.circle(cx, cy, r * 0.55, fill="#dfe5ec", stroke=OUT, sw=5)
    d.circle(cx, cy, r * 0.22, fill="#9aa6b4", stroke=OUT, sw=5)


def round_base(d, cx, cy, r, col):
    d.circle(cx, cy + 8, r, fill=shade(col, 0.35), stroke=OUT, sw=OUT_W)
    d.circle(cx, cy, r, fill=d.lin([(0, shade(col, -0.3)), (1, col)]), stroke=OUT, sw=OUT_W)
    d.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - r * 0.65), f(cy - r * 0.3), f(r * 0.7), f(r * 0.7), f(cx), f(cy - r * 0.72)),
           stroke=WHITE, sw=7, opacity=0.6)


def ribbon(d, w, h, col):
    d.poly([(0, 40), (90, 40), (90, h - 10), (0, h - 10), (40, (h + 30) / 2)], fill=shade(col, 0.2), stroke=OUT, sw=OUT_W)
    d.poly([(w, 40), (w - 90, 40), (w - 90, h - 10), (w, h - 10), (w - 40, (h + 30) / 2)], fill=shade(col, 0.2), stroke=OUT, sw=OUT_W)
    d.path("M60 20 Q%d -10 %d 20 L%d %d Q%d %d 60 %d Z" % (w / 2, w - 60, w - 60, h - 40, w / 2, h - 70, h - 40),
           fill=d.lin([(0, shade(col, -0.25)), (1, col)]), stroke=OUT, sw=OUT_W)
    d.path("M90 40 Q%d 14 %d 40" % (w / 2, w - 90), stroke=WHITE, sw=6, opacity=0.6)


def make(save_):
    S = save
    d = Doc(1080, 220)
    d.rect(0, 30, 1080, 200, 40, fill="#000000", opacity=0.15)
    d.rect(-10, 20, 1100, 210, 44, fill="#f4b26b", stroke=OUT, sw=OUT_W)
    d.rect(10, 36, 1060, 170, 34, fill=CREAM, stroke="#d9964f", sw=4)
    for k in range(3):
        d.line(270 * (k + 1), 60, 270 * (k + 1), 180, stroke="#e8c9a4", sw=5)
    S(d, "Images/UI/MenuBar", "menu bar along the bottom edge: four slots of 270 px for the four menu icons and "
      "their labels", "bottom centre; on the bottom edge of the screen")
    icons = [("IconQuest", icon_quest, "quests: a checklist clipboard"),
             ("IconEnhance", icon_enhance, "enhancement: a can with a green up arrow"),
             ("IconCatBook", icon_book, "cat book: a book with a paw"),
             ("IconStore", icon_store, "store: a shop with a striped awning and a coin")]
    for name, fn, desc in icons:
        d = Doc(160, 160)
        fn(d, 80, 80)
        S(d, "Images/UI/" + name, "menu icon, " + desc, "centre; in its menu-bar slot, 40 px above the label")
    d = Doc(960, 1440)
    frame(d, 6, 6, 948, 1420, 60, header="#ff9f6b", hh=150)
    S(d, "Images/UI/Panel", "menu panel frame (quests, enhancement, cat book, store): orange header strip for "
      "the title (text at y 40..150), cream body for the list", "centre; shown at 960 x 1440, the screen centre")
    d = Doc(900, 200)
    d.rect(4, 10, 892, 184, 34, fill="#000000", opacity=0.12)
    d.rect(4, 4, 892, 184, 34, fill=WHITE, stroke="#d9964f", sw=5)
    d.rect(24, 24, 152, 144, 26, fill="#fde7cf", stroke="#e8c9a4", sw=4)
    S(d, "Images/UI/Row", "list row: a picture well at the left (152 x 144), room for two text lines and a "
      "button at the right", "centre; rows are 200 px apart")
    d = Doc(820, 600)
    frame(d, 6, 6, 808, 580, 56, header=None)
    paw_print(d, 740, 520, 0.6, fill="#f4d3ae")
    S(d, "Images/UI/Dialog", "dialog box (questions such as the tutorial's 'SkipPopup', confirmations)", "centre")
    d = Doc(820, 400)
    frame(d, 6, 6, 808, 380, 50, face=WHITE, rim=SKY)
    S(d, "Images/UI/Popup", "small pop-up message box (a line or two of text)", "centre")
    d = Doc(900, 1150)
    frame(d, 6, 6, 888, 1130, 64, header="#8c7ae0", hh=170, rim="#b7a6f0")
    for (x, y) in ((120, 100), (780, 100)):
        heart(d, x, y, 40, False)
    S(d, "Images/UI/GameOverFrame", "game-over dialog frame: purple header for the title, body for the summary "
      "and the continue buttons", "centre")
    d = Doc(760, 220)
    ribbon(d, 760, 220, CORAL)
    star(d, 110, 30, 26, fill=BUTTER, sw=5)
    star(d, 650, 30, 26, fill=BUTTER, sw=5)
    S(d, "Images/UI/StageRibbon", "ribbon banner for the 'STAGE n' text (text centred at y 95)", "centre; near the top")
    d = Doc(540, 120)
    d.rect(6, 14, 528, 100, 50, fill="#000000", opacity=0.15)
    d.rect(6, 6, 528, 100, 50, fill=d.lin([(0, "#ffe27a"), (1, GOLD)]), stroke=OUT, sw=OUT_W)
    d.rect(26, 22, 488, 68, 34, stroke="#d9961f", sw=4)
    paw_print(d, 60, 56, 0.5, fill="#d9961f")
    paw_print(d, 480, 56, 0.5, fill="#d9961f")
    S(d, "Images/UI/NamePlate", "name plate for a cat's name in the cat book", "centre")
    for name, col, pressed in (("ButtonLong", GREEN, False), ("ButtonLongPressed", GREEN, True),
                               ("ButtonLongOrange", ORANGE, False), ("ButtonLongOrangePressed", ORANGE, True),
                               ("ButtonLongBlue", BLUE, False), ("ButtonLongGrey", "#c8bdb5", False)):
        d = Doc(440, 140)
        pill(d, 6, 6, 428, 128, col, pressed)
        S(d, "Images/UI/" + name, "long button (%s%s); its label is text" % ({GREEN: "green", ORANGE: "orange",
          BLUE: "blue"}.get(col, "grey, disabled"), ", pressed" if pressed else ""), "centre")
    for name, col in (("ButtonRound", ORANGE), ("ButtonRoundPressed", ORANGE), ("ButtonRoundGreen", GREEN)):
        d = Doc(180, 180)
        if name.endswith("Pressed"):
            d.circle(90, 96, 80, fill=d.lin([(0, shade(col, -0.3)), (1, col)]), stroke=OUT, sw=OUT_W)
        else:
            round_base(d, 90, 86, 80, col)
        S(d, "Images/UI/" + name, "round button face (%s)" % name[11:].lower().replace("pressed", "pressed") if name != "ButtonRound" else "round button face (orange)", "centre")
    d = Doc(110, 110)
    round_base(d, 55, 51, 46, RED)
    d.path("M38 34 L72 68 M72 34 L38 68", stroke=WHITE, sw=12)
    S(d, "Images/UI/Close", "close button (a white cross on red)", "centre; at a panel's top right corner")
    for name, up in (("ArrowUp", True), ("ArrowDown", False)):
        d = Doc(100, 100)
        round_base(d, 50, 46, 42, TEAL)
        if up:
            d.poly([(50, 22), (74, 58), (26, 58)], fill=WHITE, stroke=OUT, sw=4)
        else:
            d.poly([(50, 66), (74, 30), (26, 30)], fill=WHITE, stroke=OUT, sw=4)
        S(d, "Images/UI/" + name, "quantity %s button" % ("up" if up else "down"), "centre")
    d = Doc(120, 140)
    d.path("M30 64 L30 44 A30 30 0 0 1 90 44 L90 64", stroke=OUT, sw=22)
    d.path("M30 64 L30 44 A30 30 0 0 1 90 44 L90 64", stroke="#b6c0cc", sw=12)
    d.rect(12, 60, 96, 72, 18, fill=GOLD, stroke=OUT, sw=OUT_W)
    d.circle(60, 90, 11, fill=OUT)
    d.rect(55, 92, 10, 24, 4, fill=OUT)
    S(d, "Images/UI/Lock", "padlock (locked can type, locked row)", "centre")
    d = Doc(240, 240)
    with d.group(tr(120, 120, None, -14)):
        d.circle(0, 0, 108, fill="#fff1c9", stroke=ORANGE, sw=12)
        d.circle(0, 0, 88, stroke=ORANGE, sw=5)
        star(d, 0, -8, 52, fill=GOLD, sw=5)
        d.rect(-70, 40, 140, 40, 12, fill=ORANGE, stroke=OUT, sw=5)
    S(d, "Images/UI/ClearStamp", "clear stamp for a finished quest (a star seal with a band for a word)", "centre")
    d = Doc(600, 44)
    d.rect(4, 4, 592, 36, 18, fill="#e8d6c4", stroke=OUT, sw=5)
    S(d, "Images/UI/SliderTrack", "slider track (volumes)", "centre")
    d = Doc(600, 44)
    d.rect(4, 4, 592, 36, 18, fill=d.lin([(0, "#ffc48a"), (1, ORANGE)]), stroke=OUT, sw=5)
    S(d, "Images/UI/SliderFill", "slider fill, horizontal fill amount from the left", "centre; same place as the track")
    d = Doc(90, 90)
    round_base(d, 45, 41, 36, WHITE)
    paw_print(d, 45, 42, 0.55, fill=PINK)
    S(d, "Images/UI/SliderHandle", "slider handle: a white knob with a paw", "centre; on the fill's end")
    for name, on in (("ToggleOn", True), ("ToggleOff", False)):
        d = Doc(170, 94)
        d.rect(6, 6, 158, 82, 41, fill=GREEN if on else "#c8bdb5", stroke=OUT, sw=OUT_W)
        d.circle(123 if on else 47, 47, 32, fill=WHITE, stroke=OUT, sw=5)
        S(d, "Images/UI/" + name, "toggle switch, %s" % ("on (green, knob right)" if on else "off (grey, knob left)"), "centre")
    d = Doc(720, 120)
    d.rect(6, 6, 708, 108, 30, fill=WHITE, stroke=OUT, sw=OUT_W)
    d.rect(20, 20, 680, 80, 22, fill="#fbf6ef", stroke="#e8d6c4", sw=4)
    S(d, "Images/UI/InputBox", "text input box (the coupon field); text at the left, 40 px", "centre")
    d = Doc(140, 140)
    round_base(d, 70, 64, 58, SKY)
    d.poly([(70, 30), (104, 62), (94, 62), (94, 96), (46, 96), (46, 62), (36, 62)], fill=WHITE, stroke=OUT, sw=5)
    d.rect(62, 72, 16, 24, 4, fill=CORAL)
    S(d, "Images/UI/Home", "home button (a little house)", "centre")
    d = Doc(140, 140)
    round_base(d, 70, 64, 58, "#c8bdb5")
    gear(d, 70, 64, 40)
    S(d, "Images/UI/Gear", "options button (a gear)", "centre; top corner of the play screen")
    d = Doc(140, 140)
    round_base(d, 70, 64, 58, TEAL)
    for k, hgt in enumerate((36, 56, 26)):
        x = 40 + k * 22
        d.rect(x, 92 - hgt, 20, hgt, 4, fill=[WHITE, GOLD, WHITE][k], stroke=OUT, sw=4)
    S(d, "Images/UI/Leaderboard", "leaderboard button (three bars, the middle one gold)", "centre")
    d = Doc(140, 140)
    round_base(d, 70, 64, 58, LAV)
    d.path("M52 80 L42 108 L56 102 L64 114 L70 84Z", fill=CORAL, stroke=OUT, sw=4)
    d.path("M88 80 L98 108 L84 102 L76 114 L70 84Z", fill=CORAL, stroke=OUT, sw=4)
    d.circle(70, 58, 30, fill=GOLD, stroke=OUT, sw=5)
    star(d, 70, 58, 16, fill=WHITE, sw=3)
    S(d, "Images/UI/Achievement", "achievements button (a medal)", "centre")
    d = Doc(260, 110)
    d.rect(6, 6, 248, 98, 49, fill="#fff4e0", stroke=OUT, sw=OUT_W, opacity=0.95)
    S(d, "Images/UI/HudPill", "heads-up pill behind hearts, gold or diamonds (icon at the left, text right of it)",
      "centre; top of the play screen")
    d = Doc(1000, 1300)
    frame(d, 6, 6, 988, 1280, 60, face=WHITE, rim=BUTTER)
    S(d, "Images/UI/TutorialFrame", "frame behind a tutorial page: the 960 x 960 page picture sits at the top "
      "(offset 20, 20), the caption text below it", "centre")
