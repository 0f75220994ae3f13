"""Six background maps at four times of day (morning, afternoon, evening, night), 1080 x 1920.

Each map is drawn once per time: the scene with the time's sky, then a tint for the hour, then the lights
(windows, lamps, lanterns) above the tint so they glow at night."""
import math
import random
from common import *

W, H = 1080, 1920
TIMES = [
    # sky top, sky bottom, tint colour, tint opacity, light on
    dict(name="morning", top="#8fd3f7", bot="#fff0d2", tint=None, ta=0, lit=False, sun=(230, 420, "#fff3b0")),
    dict(name="afternoon", top="#5fb8ef", bot="#d6f1ff", tint=None, ta=0, lit=False, sun=(800, 240, "#fff8d8")),
    dict(name="evening", top="#f0877a", bot="#ffd59a", tint="#ff8a4c", ta=0.16, lit=True, sun=(760, 760, "#ffb15c")),
    dict(name="night", top="#1d2452", bot="#4a4f8f", tint="#1a2050", ta=0.42, lit=True, sun=None),
]


def sky(d, T, y0=0, y1=1300, x0=0, x1=W):
    d.rect(x0, y0, x1 - x0, y1 - y0, 0, fill=d.lin([(0, T["top"]), (1, T["bot"])]))
    if T["sun"]:
        x, y, c = T["sun"]
        d.circle(x, y, 150, fill=d.rad([(0, c, 0.9), (1, c, 0)]))
        d.circle(x, y, 70, fill=c, stroke=mix(c, "#ff9a3c", 0.5), sw=5)
    else:
        rnd = random.Random(5)
        for _ in range(40):
            sx, sy = rnd.uniform(x0, x1), rnd.uniform(y0, y0 + (y1 - y0) * 0.7)
            d.circle(sx, sy, rnd.uniform(2, 5), fill="#fff8d0", opacity=rnd.uniform(0.5, 1))
        sparkle(d, 220, 180, 0.6, fill="#fff8d0")
        sparkle(d, 880, 320, 0.5, fill="#fff8d0")
        d.circle(800, 260, 64, fill="#fff6c8", stroke="#e8d890", sw=5)
        d.circle(830, 240, 58, fill=T["top"])


def cloud(d, x, y, s, col="#ffffff", op=0.9):
    with d.group(tr(x, y, s), op):
        d.path("M-120 30 Q-130 -20 -80 -24 Q-70 -70 -20 -60 Q10 -100 60 -64 Q120 -70 118 -14 Q150 10 120 30 Z",
               fill=col)


def tint(d, T):
    if T["tint"]:
        d.rect(0, 0, W, H, 0, fill=T["tint"], opacity=T["ta"])


def glow(d, x, y, r, col="#ffd77a", op=0.75):
    d.circle(x, y, r, fill=d.rad([(0, col, op), (1, col, 0)]))


# ---------------------------------------------------------------- 00 cosy cafe
def shelf(d, sx, y, k, flip):
    """A shelf of three jars, its left end at sx, its board at y."""
    d.rect(sx, y, 180, 22, 8, fill="#c98a55", stroke=OUT, sw=5)
    cols = [MINT, PINK, BUTTER, SKY]
    for j in range(3):
        cx = sx + 30 + j * 60
        c = cols[(j + k + flip) % 4]
        d.rect(cx - 22, y - 70, 44, 70, 12, fill=c, stroke=OUT, sw=5)
        d.rect(cx - 24, y - 84, 48, 18, 6, fill="#e8ad76", stroke=OUT, sw=4)
        d.rect(cx - 12, y - 50, 24, 24, 6, fill=WHITE, opacity=0.6)


def plant(d, x, y):
    """A potted plant, its pot's rim centred at (x, y)."""
    d.rect(x - 60, y, 120, 130, 20, fill="#e07a5a", stroke=OUT, sw=OUT_W)
    for a in (-50, -20, 10, 40):
        with d.group(tr(x, y, None, a)):
            d.path("M0 0 Q-40 -90 0 -170 Q40 -90 0 0Z", fill=GREEN, stroke=OUT, sw=5)


def lamp(d, x, T, top):
    """A pendant lamp whose cord hangs from y = top; lit (and glowing) at evening and night."""
    d.line(x, top, x, 110, stroke=OUT, sw=5)
    if T["lit"]:
        glow(d, x, 170, 230)
    d.path("M%d 110 L%d 110 L%d 170 L%d 170 Z" % (x - 20, x + 20, x + 60, x - 60), fill=BUTTER if T["lit"] else "#f4c27a",
           stroke=OUT, sw=5)
    d.circle(x, 178, 14, fill="#fff6c8" if T["lit"] else "#f4e3c0", stroke=OUT, sw=4)


def cafe(d, T, t):
    d.rect(0, 0, W, H, 0, fill="#f6dcc0")
    for x in range(0, W, 90):
        d.rect(x, 0, 45, 1250, 0, fill="#f0cfae")
    # window
    d.rect(250, 190, 580, 720, 290, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    wx0, wy0, ww, wh = 280, 220, 520, 670
    d.rect(wx0, wy0, ww, wh, 260, fill=d.lin([(0, T["top"]), (1, T["bot"])]))
    if T["sun"]:
        x, y, c = T["sun"]
        x = 300 + (x / W) * 480
        y = 260 + (y / 900.0) * 500
        d.circle(x, y, 90, fill=d.rad([(0, c, 0.9), (1, c, 0)]))
        d.circle(x, y, 42, fill=c)
        cloud(d, 420, 420, 0.6)
        cloud(d, 690, 330, 0.5)
    else:
        d.circle(650, 380, 46, fill="#fff6c8")
        d.circle(672, 366, 42, fill=T["top"])
        rnd = random.Random(2)
        for _ in range(14):
            d.circle(rnd.uniform(320, 760), rnd.uniform(280, 700), rnd.uniform(2, 4), fill="#fff8d0")
    hill = "#8fcf8a" if not T["lit"] else ("#d79a6a" if t == 2 else "#34406a")
    d.path("M280 760 Q400 650 540 740 Q680 640 800 730 L800 890 L280 890 Z", fill=hill)
    d.rect(wx0, wy0, ww, wh, 260, stroke=OUT, sw=OUT_W)
    d.line(540, 220, 540, 890, stroke="#a86a3d", sw=16)
    d.line(280, 560, 800, 560, stroke="#a86a3d", sw=16)
    d.rect(230, 890, 620, 40, 14, fill="#c98a55", stroke=OUT, sw=OUT_W)
    # curtains
    for sx in (1, -1):
        x = 250 if sx == 1 else 830
        d.path("M%d 170 Q%d 500 %d 900 L%d 900 Q%d 520 %d 170 Z" % (x, x + sx * 40, x + sx * 110, x - sx * 20, x - sx * 60,
                                                                      x - sx * 60), fill=CORAL, stroke=OUT, sw=OUT_W)
    d.rect(200, 160, 680, 26, 13, fill="#a86a3d", stroke=OUT, sw=5)
    for (sx, flip) in ((20, 0), (880, 1)):
        for k, y in enumerate((420, 700)):
            shelf(d, sx, y, k, flip)
    plant(d, 130, 1020)
    # clock, hands follow the hour
    d.circle(960, 230, 70, fill=CREAM, stroke=OUT, sw=OUT_W)
    hr = [8, 14, 18, 22][t]
    a = math.radians(hr * 30 - 90)
    d.line(960, 230, 960 + 34 * math.cos(a), 230 + 34 * math.sin(a), stroke=OUT, sw=8)
    d.line(960, 230, 960, 180, stroke=OUT, sw=6)
    d.circle(960, 230, 8, fill=OUT)
    # floor
    d.rect(0, 1180, W, 740, 0, fill="#b9794a")
    for y in range(1180, H, 90):
        d.line(0, y, W, y, stroke="#9a5f37", sw=4)
    d.rect(0, 1160, W, 30, 0, fill="#8f5532")
    tint(d, T)
    for x in (140, 940):
        lamp(d, x, T, 0)


# ---------------------------------------------------------------- 01 garden
def tree(d, x, y, s):
    """A round fruit tree standing at (x, y), s its size."""
    d.rect(x - 16 * s, y - 10 * s, 32 * s, 120 * s, 10, fill="#a86a3d", stroke=OUT, sw=5)
    d.circle(x, y - 60 * s, 90 * s, fill="#5fb35a", stroke=OUT, sw=5)
    d.circle(x - 50 * s, y - 20 * s, 60 * s, fill="#5fb35a", stroke=OUT, sw=5)
    d.circle(x + 50 * s, y - 20 * s, 60 * s, fill="#5fb35a", stroke=OUT, sw=5)
    for k in range(4):
        d.circle(x + (k - 1.5) * 40 * s, y - (60 + (k % 2) * 40) * s, 12 * s, fill=CORAL, stroke=OUT, sw=3)


def flower(d, x, y, c):
    """A five-petalled flower of colour c, its middle at (x, y)."""
    d.line(x, y, x, y + 50, stroke="#4f9a4a", sw=5)
    for k in range(5):
        a = math.radians(k * 72)
        d.circle(x + 12 * math.cos(a), y + 12 * math.sin(a), 10, fill=c, stroke=OUT, sw=3)
    d.circle(x, y, 7, fill=ORANGE)


def garden(d, T, t):
    sky(d, T)
    if T["sun"]:
        cloud(d, 200, 600, 1.0)
        cloud(d, 860, 520, 0.8)
    d.path("M0 900 Q270 760 540 880 Q810 760 1080 870 L1080 1300 L0 1300Z", fill="#a6dc8e")
    d.path("M0 1000 Q300 900 620 1010 Q880 930 1080 990 L1080 1400 L0 1400Z", fill="#7fc66e")
    for (x, y, s) in ((140, 900, 1.2), (940, 880, 1.0), (780, 960, 0.7)):
        tree(d, x, y, s)
    # fence
    d.rect(0, 1060, W, 24, 0, fill="#f1e2cc", stroke=OUT, sw=4)
    d.rect(0, 1130, W, 24, 0, fill="#f1e2cc", stroke=OUT, sw=4)
    for x in range(20, W, 80):
        d.path("M%d 1200 L%d 1030 L%d 1005 L%d 1030 L%d 1200Z" % (x, x, x + 25, x + 50, x + 50), fill="#fff6ea", stroke=OUT, sw=5)
    # birdhouse
    d.rect(520, 700, 12, 340, 4, fill="#a86a3d", stroke=OUT, sw=4)
    d.rect(480, 620, 92, 100, 12, fill=SKY, stroke=OUT, sw=5)
    d.poly([(466, 630), (526, 566), (586, 630)], fill=CORAL, stroke=OUT, sw=5)
    d.circle(526, 668, 18, fill=OUT)
    # flowers
    rnd = random.Random(11)
    for _ in range(18):
        x, y = rnd.uniform(20, 1060), rnd.uniform(1170, 1260)
        c = rnd.choice([PINK, BUTTER, WHITE, LAV])
        flower(d, x, y, c)
    d.rect(0, 1260, W, 660, 0, fill="#6ab35c")
    tint(d, T)
    if T["lit"]:
        rnd = random.Random(4)
        for _ in range(12):
            x, y = rnd.uniform(40, 1040), rnd.uniform(700, 1150)
            glow(d, x, y, 26, "#fff39a", 0.9)
            d.circle(x, y, 5, fill="#fff8c0")
        d.line(0, 980, W, 940, stroke=OUT, sw=3)
        for k in range(9):
            x = 60 + k * 120
            y = 980 - 40 * x / W + 18
            glow(d, x, y, 44, "#ffd77a", 0.8)
            d.circle(x, y, 10, fill="#fff1a8", stroke=OUT, sw=3)


# ---------------------------------------------------------------- 02 seaside
def seaside(d, T, t):
    sky(d, T, 0, 900)
    if T["sun"]:
        cloud(d, 260, 560, 0.9)
        cloud(d, 820, 420, 0.7)
    sea = ["#5cc2e0", "#3faad8", "#e08a7a", "#243a6a"][t]
    d.rect(0, 860, W, 400, 0, fill=d.lin([(0, sea), (1, shade(sea, -0.35))]))
    for y in range(900, 1180, 60):
        for x in range((y // 60 % 2) * 70, W, 140):
            d.path("M%d %d q20 -14 40 0 q20 14 40 0" % (x, y), stroke=WHITE, sw=5, opacity=0.6)
    if T["sun"] and t == 2:
        for k in range(6):
            d.rect(700 + k * 6, 880 + k * 40, 120 - k * 12, 12, 6, fill="#ffe0a0", opacity=0.7)
    # boat
    d.path("M200 840 L340 840 L320 872 L220 872Z", fill=CORAL, stroke=OUT, sw=5)
    d.poly([(270, 836), (270, 700), (330, 830)], fill=WHITE, stroke=OUT, sw=5)
    # lighthouse
    d.path("M850 1080 L880 650 L960 650 L990 1080Z", fill=WHITE, stroke=OUT, sw=OUT_W)
    for y in (740, 860, 980):
        d.path("M%d %d L%d %d L%d %d L%d %d Z" % (880 - (y - 650) * 0.07, y, 960 + (y - 650) * 0.07, y,
                                                  962 + (y + 50 - 650) * 0.07, y + 50, 878 - (y + 50 - 650) * 0.07, y + 50),
               fill=RED)
    d.rect(870, 590, 100, 66, 10, fill="#bfe8ff" if not T["lit"] else "#fff3a0", stroke=OUT, sw=5)
    d.poly([(860, 596), (920, 536), (980, 596)], fill=RED, stroke=OUT, sw=5)
    # gulls
    for (x, y) in ((420, 300), (500, 360), (640, 260)):
        d.path("M%d %d q20 -20 40 0 q20 -20 40 0" % (x, y), stroke=OUT, sw=5)
    # sand and umbrella
    d.path("M0 1080 Q540 1020 1080 1090 L1080 1920 L0 1920Z", fill="#f4d9a4")
    d.line(180, 1180, 240, 900, stroke=OUT, sw=8)
    d.path("M70 960 Q240 800 410 940 Z", fill=CORAL, stroke=OUT, sw=OUT_W)
    d.path("M180 880 Q200 900 240 920 L240 880 Z", fill=WHITE)
    for (x, y) in ((520, 1150), (760, 1180)):
        d.path("M%d %d q12 -30 24 0 q12 -30 24 0" % (x, y), fill=PINK, stroke=OUT, sw=4)
    star(d, 640, 1130, 24, fill=ORANGE, sw=4)
    tint(d, T)
    if T["lit"]:
        d.path("M920 620 L360 460 L360 720 Z", fill="#fff3a0", opacity=0.25)
        glow(d, 920, 620, 140, "#fff3a0", 0.8)


# ---------------------------------------------------------------- 03 snowy village
def house(d, x, y, c, T):
    """A snowy house, its front's top left corner at (x, y); its window lit at evening and night."""
    d.rect(x, y, 170, 150, 10, fill=c, stroke=OUT, sw=OUT_W)
    d.path("M%d %d L%d %d L%d %d Z" % (x - 24, y + 6, x + 85, y - 90, x + 194, y + 6), fill="#a86a3d", stroke=OUT, sw=OUT_W)
    d.path("M%d %d Q%d %d %d %d L%d %d Z" % (x - 30, y + 8, x + 85, y - 110, x + 200, y + 8, x + 85, y - 70),
           fill=WHITE, stroke=OUT, sw=5)
    d.rect(x + 110, y - 80, 28, 50, 4, fill="#a86a3d", stroke=OUT, sw=4)
    d.rect(x + 40, y + 80, 40, 70, 12, fill="#8f5532", stroke=OUT, sw=4)
    d.rect(x + 100, y + 40, 44, 44, 8, fill="#ffe9a8" if T["lit"] else "#cfefff", stroke=OUT, sw=4)


def pine(d, x, y, s):
    """A snowy pine standing at (x, y)."""
    d.poly([(x, y - 220 * s), (x - 80 * s, y), (x + 80 * s, y)], fill="#4f9a6a", stroke=OUT, sw=5)
    d.path("M%s %s L%s %s L%s %s Z" % (f(x - 40 * s), f(y - 110 * s), f(x), f(y - 220 * s), f(x + 40 * s), f(y - 110 * s)),
           fill=WHITE)


def snowy(d, T, t):
    sky(d, T, 0, 1000)
    d.path("M-40 900 L220 520 L420 860 L620 480 L900 880 L1120 600 L1120 1000 L-40 1000Z", fill="#c8d8ef", stroke=OUT, sw=5)
    d.path("M160 606 L220 520 L270 600 L240 580 L210 620 Z M560 566 L620 480 L690 580 L650 560 L610 600Z", fill=WHITE)
    d.path("M0 980 Q540 880 1080 980 L1080 1920 L0 1920Z", fill="#f4f8ff")
    houses = [(90, 930, CORAL), (330, 890, SKY), (600, 910, BUTTER), (850, 940, MINT)]
    for (x, y, c) in houses:
        house(d, x, y, c, T)
    for (x, y, s) in ((40, 1110, 1.0), (1010, 1120, 1.1), (520, 1080, 0.7)):
        pine(d, x, y, s)
    # snowman
    d.circle(760, 1170, 60, fill=WHITE, stroke=OUT, sw=5)
    d.circle(760, 1090, 40, fill=WHITE, stroke=OUT, sw=5)
    d.circle(748, 1082, 5, fill=OUT)
    d.circle(772, 1082, 5, fill=OUT)
    d.poly([(760, 1092), (790, 1098), (760, 1102)], fill=ORANGE)
    d.rect(730, 1112, 60, 14, 6, fill=RED)
    tint(d, T)
    if T["lit"]:
        for (x, y, c) in houses:
            glow(d, x + 122, y + 62, 80, "#ffd77a", 0.7)
    rnd = random.Random(8)
    for _ in range(60):
        d.circle(rnd.uniform(0, W), rnd.uniform(0, 1250), rnd.uniform(4, 9), fill=WHITE, opacity=0.85)


# ---------------------------------------------------------------- 04 lantern street
SHOP_COLOURS = [CORAL, TEAL, BUTTER, LAV]


def shopfront(d, x, c, T):
    """A shop of the lantern street, 260 px wide from x, with a striped awning of colour c."""
    d.rect(x, 560, 260, 520, 10, fill="#f6e2c6", stroke=OUT, sw=OUT_W)
    d.rect(x + 30, 760, 200, 200, 12, fill="#8f5532" if not T["lit"] else "#ffe1a0", stroke=OUT, sw=5)
    for k in range(5):
        d.rect(x + k * 52, 660, 52, 70, 0, fill=c if k % 2 == 0 else WHITE)
    pts = "M%d 730 " % x
    for k in range(5):
        pts += "Q%d 770 %d 730 " % (x + k * 52 + 26, x + (k + 1) * 52)
    d.path(pts, stroke=OUT, sw=5)
    d.rect(x, 660, 260, 70, 0, stroke=OUT, sw=5)
    for k in range(3):
        d.circle(x + 70 + k * 60, 940, 22, fill=[ORANGE, RED, GREEN][k], stroke=OUT, sw=4)


def cherry_tree(d, x):
    d.rect(x - 14, 380, 28, 300, 10, fill="#8f5532", stroke=OUT, sw=5)
    for (dx, dy, r) in ((0, 0, 110), (-80, 50, 80), (80, 50, 80), (0, 80, 90)):
        d.circle(x + dx, 360 + dy, r, fill=PINK, stroke=OUT, sw=5)


def lantern_street(d, T, t):
    sky(d, T, 0, 900)
    d.rect(0, 640, W, 620, 0, fill="#e9c9a4")
    for i, x in enumerate(range(-20, W, 280)):
        shopfront(d, x, SHOP_COLOURS[i % 4], T)
    for x in (120, 960):
        cherry_tree(d, x)
    # string of lanterns
    d.path("M0 300 Q540 420 1080 300", stroke=OUT, sw=5)
    for k in range(8):
        x = 70 + k * 135
        y = 300 + 120 * (1 - ((x - 540) / 540.0) ** 2) + 8
        if T["lit"]:
            glow(d, x, y + 40, 110, "#ffb15c", 0.75)
        d.line(x, y - 10, x, y, stroke=OUT, sw=4)
        d.ellipse(x, y + 40, 36, 44, fill=RED if k % 2 else ORANGE, stroke=OUT, sw=5)
        d.rect(x - 20, y - 6, 40, 12, 4, fill=OUT)
        d.rect(x - 20, y + 78, 40, 12, 4, fill=OUT)
        d.path("M%d %d L%d %d" % (x, y + 4, x, y + 78), stroke=OUT, sw=3, opacity=0.5)
    d.rect(0, 1080, W, 840, 0, fill="#cfa57e")
    for x in range(0, W, 120):
        d.rect(x, 1100, 110, 50, 8, fill="#d9b28c", stroke="#a07a5a", sw=3)
    rnd = random.Random(9)
    for _ in range(24):
        x, y = rnd.uniform(0, W), rnd.uniform(200, 1200)
        d.ellipse(x, y, 10, 6, fill=PINK, stroke=OUT, sw=2)
    tint(d, T)
    if T["lit"]:
        for k in range(8):
            x = 70 + k * 135
            y = 300 + 120 * (1 - ((x - 540) / 540.0) ** 2) + 8
            d.ellipse(x, y + 40, 20, 28, fill="#fff1a8", opacity=0.8)
        for i, x in enumerate(range(-20, W, 280)):
            glow(d, x + 130, 860, 150, "#ffd77a", 0.45)


# ---------------------------------------------------------------- 05 space station
def planet_shadow(d, cx, cy, R, p, op):
    """Night side of a planet lit from the left, p = lit fraction of the disc's width."""
    if p >= 0.99:
        return
    rx = abs(R * (2 * p - 1))
    sweep = 0 if p > 0.5 else 1
    d.path("M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 %d %s %s Z" % (
        f(cx), f(cy - R), f(R), f(R), f(cx), f(cy + R), f(max(rx, 0.5)), f(R), sweep, f(cx), f(cy - R)),
        fill="#0d1030", opacity=op)


def space(d, T, t):
    wall = ["#dfe8f5", "#e8eef8", "#e3d4e8", "#5a5f8f"][t]
    d.rect(0, 0, W, H, 0, fill=wall)
    for y in range(0, 1300, 160):
        d.line(0, y, W, y, stroke=shade(wall, 0.15), sw=4)
    # big round window
    d.circle(540, 560, 430, fill="#9aa6b4", stroke=OUT, sw=OUT_W)
    d.circle(540, 560, 390, fill=d.lin([(0, "#0d1030"), (1, "#2a2060")]), stroke=OUT, sw=OUT_W)
    rnd = random.Random(12)
    for _ in range(50):
        a, r = rnd.uniform(0, 6.283), rnd.uniform(0, 370)
        d.circle(540 + r * math.cos(a), 560 + r * math.sin(a), rnd.uniform(2, 5), fill="#fff8d0", opacity=rnd.uniform(0.5, 1))
    # the planet turns: its lit side follows the hour
    lit = [0.85, 1.0, 0.55, 0.15][t]
    k = 190 / 260.0
    d.open(tr(520 - 480 * k, 740 - 780 * k, k))
    d.circle(480, 780, 260, fill="#3b6fd0")
    d.path("M300 700 Q380 640 460 700 Q520 740 600 700 L640 760 Q540 820 420 800 Q340 790 300 760Z", fill=GREEN)
    d.path("M360 900 Q440 860 520 900 Q580 930 660 900 L640 960 Q520 990 400 960Z", fill=GREEN)
    planet_shadow(d, 480, 780, 260, lit, 0.65 if t < 3 else 0.8)
    if t == 3:
        rnd2 = random.Random(3)
        for _ in range(20):
            d.circle(rnd2.uniform(330, 620), rnd2.uniform(640, 960), 4, fill="#ffd77a")
    d.close()
    if T["sun"]:
        d.circle(820, 330, 70, fill=d.rad([(0, "#fff8d0", 1), (1, "#fff8d0", 0)]))
        d.circle(820, 330, 30, fill="#fffbe8")
    # ring planet
    d.circle(320, 330, 50, fill=LAV, stroke=OUT, sw=4)
    d.ellipse(320, 330, 90, 20, stroke=BUTTER, sw=7)
    d.circle(540, 560, 390, stroke=OUT, sw=OUT_W)
    for k in range(12):
        a = math.radians(k * 30)
        d.circle(540 + 410 * math.cos(a), 560 + 410 * math.sin(a), 8, fill="#dfe5ec", stroke=OUT, sw=3)
    # panels and plants in pots
    for x in (60, 900):
        d.rect(x, 1000, 120, 160, 20, fill="#c3ccd7", stroke=OUT, sw=5)
        for k in range(3):
            d.circle(x + 30 + k * 30, 1040, 10, fill=[GREEN, BUTTER, RED][k], stroke=OUT, sw=3)
        d.rect(x + 20, 1080, 80, 50, 10, fill="#2a3050", stroke=OUT, sw=4)
        d.path("M%d 1110 l15 -15 l15 15 l15 -20 l15 20" % (x + 25), stroke=MINT, sw=4)
    d.rect(0, 1180, W, 740, 0, fill="#9aa6b4")
    for x in range(0, W, 120):
        d.line(x, 1180, x, H, stroke="#7d8896", sw=4)
    d.rect(0, 1160, W, 30, 0, fill="#6d7886")
    tint(d, T)
    strip = ["#cfefff", "#ffffff", "#ffd0a0", "#c6b5f2"][t]
    for x in (40, 1040):
        d.rect(x - 14, 100, 28, 860, 14, fill=strip, stroke=OUT, sw=4)
        if T["lit"]:
            d.rect(x - 40, 100, 80, 860, 40, fill=strip, opacity=0.25)


MAPS = [
    (cafe, "the cosy cat cafe: a big arched window, curtains, jar shelves, lamps and a clock"),
    (garden, "the garden: hills, blossom trees, a picket fence, a birdhouse and flowers"),
    (seaside, "the seaside: sea, a lighthouse, a sailboat, gulls and a beach umbrella"),
    (snowy, "the snowy village: mountains, snow-roofed houses, pines, a snowman and falling snow"),
    (lantern_street, "the lantern street: market stalls with striped awnings, cherry trees and paper lanterns"),
    (space, "the space station: a round window onto a turning planet, consoles and light strips"),
]


def make(save_):
    for m, (fn, desc) in enumerate(MAPS):
        for t, T in enumerate(TIMES):
            d = Doc(W, H)
            fn(d, T, t)
            save(d, "Images/Map/Background%02d_%02d" % (m, t), "map %d (%s), %s" % (m, desc, T["name"]),
                 "centre; fills the screen (the lower 720 px are behind the counter); map %d's _00 picture is "
                 "also its store picture" % m)
