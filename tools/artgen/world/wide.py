"""Continuations of the world art past the 1080 x 1920 reference screen, for taller and wider windows.

Each is drawn behind its picture, in the picture's own coordinates, and carries on what the picture
shows at its edges: the maps' sky or wall above the screen and their scenery to the sides, the counter
and its tablecloth to the sides, and the shop's floor in front of the counter below the screen. They
reach EX past each side (a 16:9 landscape window) and EY above and below (a 9:22 portrait one); the
part under the picture itself is covered by it and kept plain."""
import math
import random
from common import *
import items
import maps
from maps import TIMES, cloud, flower, glow, house, lamp, pine, plant, shelf, tree, W

EX, EY = 1200, 360            # the game's kMaxExtendX and kMaxExtendY
X0, X1 = -EX, W + EX
MAP_BOTTOM = 1400             # the maps' continuation ends under the counter's top (y 1200)


def sides(step, phase, lo=X0, hi=X1):
    """x positions phase + k * step from lo to hi, left of 0 or right of W (the picture's own part
    is drawn by the picture)."""
    k = math.floor((lo - phase) / step)
    out = []
    while phase + k * step <= hi:
        x = phase + k * step
        if x < 0 or x > W - 1:
            out.append(x)
        k += 1
    return out


def every(step, phase, lo=X0, hi=X1):
    k = math.floor((lo - phase) / step)
    out = []
    while phase + k * step <= hi:
        out.append(phase + k * step)
        k += 1
    return out


def sky_wide(d, T, y1):
    """The sky above the screen (the top colour: the picture's gradient starts there) and beside it
    (the picture's own gradient over the same rows)."""
    d.rect(X0, -EY, X1 - X0, EY + 2, 0, fill=T["top"])
    d.rect(X0, 0, X1 - X0, y1, 0, fill=d.lin([(0, T["top"]), (1, T["bot"])]))
    if not T["sun"]:
        rnd = random.Random(51)
        for _ in range(140):
            sx, sy = rnd.uniform(X0, X1), rnd.uniform(-EY, y1 * 0.7)
            if 0 <= sx <= W and sy >= 0:
                continue
            d.circle(sx, sy, rnd.uniform(2, 5), fill="#fff8d0", opacity=rnd.uniform(0.5, 1))
        for (x, y) in ((-520, 120), (1500, -180), (-980, -220), (1900, 260), (400, -240)):
            sparkle(d, x, y, 0.5, fill="#fff8d0")


def tint_wide(d, T, y0=-EY, y1=MAP_BOTTOM):
    if T["tint"]:
        d.rect(X0, y0, X1 - X0, y1 - y0, 0, fill=T["tint"], opacity=T["ta"])


def small_window(d, cx, T, t):
    """A small arched window of the cafe's, beside the big one."""
    d.rect(cx - 170, 300, 340, 460, 170, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    d.rect(cx - 145, 325, 290, 410, 145, fill=d.lin([(0, T["top"]), (1, T["bot"])]))
    hill = "#8fcf8a" if not T["lit"] else ("#d79a6a" if t == 2 else "#34406a")
    d.path("M%d 640 Q%d 580 %d 630 Q%d 590 %d 620 L%d 735 L%d 735 Z" % (cx - 145, cx - 70, cx, cx + 80, cx + 145, cx + 145,
                                                                       cx - 145), fill=hill)
    if not T["sun"]:
        rnd = random.Random(int(cx))
        for _ in range(6):
            d.circle(rnd.uniform(cx - 110, cx + 110), rnd.uniform(380, 600), 3, fill="#fff8d0")
    d.rect(cx - 145, 325, 290, 410, 145, stroke=OUT, sw=OUT_W)
    d.line(cx, 325, cx, 735, stroke="#a86a3d", sw=12)
    d.line(cx - 145, 540, cx + 145, 540, stroke="#a86a3d", sw=12)
    d.rect(cx - 190, 750, 380, 30, 12, fill="#c98a55", stroke=OUT, sw=OUT_W)


# ---------------------------------------------------------------- 00 cosy cafe
def cafe(d, T, t):
    d.rect(X0, -EY, X1 - X0, MAP_BOTTOM + EY, 0, fill="#f6dcc0")
    for x in every(90, 0):
        d.rect(x, -EY, 45, 1250 + EY, 0, fill="#f0cfae")
    for cx in (-560, 1640):
        small_window(d, cx, T, t)
    for (sx, flip) in ((-1060, 1), (-280, 0), (1180, 1), (1960, 0)):
        for k, y in enumerate((420, 700)):
            shelf(d, sx, y, k, flip)
    plant(d, -940, 1020)
    plant(d, 2020, 1020)
    # a second clock's worth of wall: framed paw pictures
    for (x, y) in ((-140, 930), (1220, 930)):
        d.rect(x - 70, y - 80, 140, 160, 16, fill=CREAM, stroke=OUT, sw=OUT_W)
        paw_print(d, x, y, 0.9, fill=CORAL)
    d.rect(X0, 1180, X1 - X0, MAP_BOTTOM - 1180, 0, fill="#b9794a")
    for y in range(1180, MAP_BOTTOM, 90):
        d.line(X0, y, X1, y, stroke="#9a5f37", sw=4)
    d.rect(X0, 1160, X1 - X0, 30, 0, fill="#8f5532")
    tint_wide(d, T)
    # the two lamps' cords reach up past the top of the screen, and their glow with them; more
    # lamps hang beside
    for x in (140, 940):
        d.line(x, -EY, x, 2, stroke=OUT, sw=5)
        if T["lit"]:
            glow(d, x, 170, 230)
    for x in (-560, -1060, 1640, 2140):
        lamp(d, x, T, -EY)


# ---------------------------------------------------------------- 01 garden
def garden(d, T, t):
    sky_wide(d, T, 1300)
    if T["sun"]:
        for (x, y, s) in ((-400, 380, 0.9), (-950, 160, 0.7), (1400, 300, 0.8), (1950, 520, 1.0), (300, -180, 0.7),
                          (900, -260, 0.6)):
            cloud(d, x, y, s)
    # the hills carry on from where the picture's meet its edges (y 900 and 870; 1000 and 990)
    d.path("M%d 930 Q-900 780 -600 880 Q-300 760 0 900 L0 1300 L%d 1300Z" % (X0, X0), fill="#a6dc8e")
    d.path("M1080 870 Q1380 770 1680 880 Q1980 780 %d 900 L%d 1300 L1080 1300Z" % (X1, X1), fill="#a6dc8e")
    d.path("M%d 990 Q-800 900 -500 1000 Q-250 930 0 1000 L0 1400 L%d 1400Z" % (X0, X0), fill="#7fc66e")
    d.path("M1080 990 Q1330 920 1600 1010 Q1900 930 %d 1000 L%d 1400 L1080 1400Z" % (X1, X1), fill="#7fc66e")
    for (x, y, s) in ((-300, 900, 1.1), (-820, 920, 0.9), (-1120, 880, 1.2), (1330, 890, 1.1), (1800, 930, 0.8),
                      (2180, 900, 1.0)):
        tree(d, x, y, s)
    d.rect(X0, 1060, X1 - X0, 24, 0, fill="#f1e2cc", stroke=OUT, sw=4)
    d.rect(X0, 1130, X1 - X0, 24, 0, fill="#f1e2cc", stroke=OUT, sw=4)
    for x in sides(80, 20):
        d.path("M%d 1200 L%d 1030 L%d 1005 L%d 1030 L%d 1200Z" % (x, x, x + 25, x + 50, x + 50), fill="#fff6ea", stroke=OUT, sw=5)
    rnd = random.Random(13)
    for _ in range(40):
        x = rnd.uniform(X0 + 20, X1 - 20)
        if -20 < x < W + 20:
            continue
        y = rnd.uniform(1170, 1260)
        c = rnd.choice([PINK, BUTTER, WHITE, LAV])
        flower(d, x, y, c)
    d.rect(X0, 1260, X1 - X0, MAP_BOTTOM - 1260, 0, fill="#6ab35c")
    tint_wide(d, T)
    if T["lit"]:
        rnd = random.Random(14)
        for _ in range(30):
            x, y = rnd.uniform(X0, X1), rnd.uniform(600, 1150)
            if 0 <= x <= W:
                continue
            glow(d, x, y, 26, "#fff39a", 0.9)
            d.circle(x, y, 5, fill="#fff8c0")
        # the string of lights runs on at the picture's slope
        d.line(X0, 980 - 40 * X0 / W, 0, 980, stroke=OUT, sw=3)
        d.line(W, 940, X1, 980 - 40 * X1 / W, stroke=OUT, sw=3)
        for x in sides(120, 60):
            y = 980 - 40 * x / W + 18
            glow(d, x, y, 44, "#ffd77a", 0.8)
            d.circle(x, y, 10, fill="#fff1a8", stroke=OUT, sw=3)


# ---------------------------------------------------------------- 02 seaside
def seaside(d, T, t):
    sky_wide(d, T, 900)
    if T["sun"]:
        for (x, y, s) in ((-500, 420, 0.8), (-1000, 620, 0.6), (1450, 500, 0.9), (2000, 300, 0.7), (500, -200, 0.7)):
            cloud(d, x, y, s)
    sea = ["#5cc2e0", "#3faad8", "#e08a7a", "#243a6a"][t]
    d.rect(X0, 860, X1 - X0, 400, 0, fill=d.lin([(0, sea), (1, shade(sea, -0.35))]))
    for y in range(900, 1180, 60):
        for x in sides(140, (y // 60 % 2) * 70, X0 - 140):
            d.path("M%d %d q20 -14 40 0 q20 14 40 0" % (x, y), stroke=WHITE, sw=5, opacity=0.6)
    # a second boat far out and gulls
    d.path("M1700 850 L1810 850 L1794 874 L1716 874Z", fill=SKY, stroke=OUT, sw=5)
    d.poly([(1756, 846), (1756, 740), (1802, 840)], fill=WHITE, stroke=OUT, sw=5)
    for (x, y) in ((-420, 260), (-340, 320), (1500, 200), (-900, -120), (1300, -200)):
        d.path("M%d %d q20 -20 40 0 q20 -20 40 0" % (x, y), stroke=OUT, sw=5)
    # the beach carries on from the picture's edges (y 1080 and 1090)
    d.path("M%d 1060 Q-600 1040 0 1080 L0 %d L%d %dZ" % (X0, MAP_BOTTOM, X0, MAP_BOTTOM), fill="#f4d9a4")
    d.path("M1080 1090 Q1600 1120 %d 1070 L%d %d L1080 %dZ" % (X1, X1, MAP_BOTTOM, MAP_BOTTOM), fill="#f4d9a4")
    # rocks, shells and a second umbrella
    for (x, y, r) in ((-700, 1150, 50), (-640, 1170, 34), (1900, 1160, 46)):
        d.ellipse(x, y, r, r * 0.6, fill="#c9b79a", stroke=OUT, sw=5)
    d.line(1480, 1190, 1420, 930, stroke=OUT, sw=8)
    d.path("M1600 980 Q1430 830 1260 960 Z", fill=SKY, stroke=OUT, sw=OUT_W)
    for (x, y) in ((-300, 1160), (1250, 1190), (2150, 1150)):
        d.path("M%d %d q12 -30 24 0 q12 -30 24 0" % (x, y), fill=PINK, stroke=OUT, sw=4)
    star(d, -1000, 1140, 24, fill=ORANGE, sw=4)
    tint_wide(d, T)


# ---------------------------------------------------------------- 03 snowy village
def snowy(d, T, t):
    sky_wide(d, T, 1000)
    # the range goes on: the picture's meets its left edge at y 900 (x -40) and its right at 600 (x 1120)
    d.path("M%d 1000 L%d 760 L-860 540 L-620 820 L-380 500 L-40 900 L0 841 L0 1000Z" % (X0, X0), fill="#c8d8ef", stroke=OUT, sw=5)
    d.path("M1080 1000 L1080 651 L1120 600 L1380 470 L1640 820 L1900 560 L%d 780 L%d 1000Z" % (X1, X1), fill="#c8d8ef", stroke=OUT, sw=5)
    d.path("M-920 626 L-860 540 L-800 620 L-830 600 Z M-440 586 L-380 500 L-320 580 L-350 566 Z "
           "M1320 556 L1380 470 L1440 550 L1410 536 Z M1840 646 L1900 560 L1960 640 L1930 626 Z", fill=WHITE)
    d.path("M%d 990 Q-600 900 0 980 L0 %d L%d %dZ" % (X0, MAP_BOTTOM, X0, MAP_BOTTOM), fill="#f4f8ff")
    d.path("M1080 980 Q1680 900 %d 990 L%d %d L1080 %dZ" % (X1, X1, MAP_BOTTOM, MAP_BOTTOM), fill="#f4f8ff")
    houses = [(-420, 950, LAV), (-900, 930, PINK), (1250, 930, ORANGE), (1760, 950, SKY)]
    for (x, y, c) in houses:
        house(d, x, y, c, T)
    for (x, y, s) in ((-160, 1120, 0.9), (-600, 1100, 1.1), (-1120, 1120, 0.8), (1180, 1110, 0.8), (1600, 1120, 1.0),
                      (2160, 1110, 1.1)):
        pine(d, x, y, s)
    tint_wide(d, T)
    if T["lit"]:
        for (x, y, c) in houses:
            glow(d, x + 122, y + 62, 80, "#ffd77a", 0.7)
    rnd = random.Random(18)
    for _ in range(170):
        x, y = rnd.uniform(X0, X1), rnd.uniform(-EY, 1250)
        if 0 <= x <= W and y >= 0:
            continue
        d.circle(x, y, rnd.uniform(4, 9), fill=WHITE, opacity=0.85)


# ---------------------------------------------------------------- 04 lantern street
def lantern_street(d, T, t):
    sky_wide(d, T, 900)
    d.rect(X0, 640, X1 - X0, 620, 0, fill="#e9c9a4")
    for x in sides(280, -20, X0 - 280):
        maps.shopfront(d, x, maps.SHOP_COLOURS[round((x + 20) / 280) % 4], T)
    for x in (-420, -1000, 1500, 2080):
        maps.cherry_tree(d, x)
    # the strings of lanterns hang on from post to post, one span a screen wide
    for a in (-2160, -1080, 1080, 2160):
        d.path("M%d 300 Q%d 420 %d 300" % (a, a + 540, a + 1080), stroke=OUT, sw=5)
        for k in range(8):
            x = a + 70 + k * 135
            if x < X0 or x > X1:
                continue
            y = 300 + 120 * (1 - ((x - a - 540) / 540.0) ** 2) + 8
            if T["lit"]:
                glow(d, x, y + 40, 110, "#ffb15c", 0.75)
            d.line(x, y - 10, x, y, stroke=OUT, sw=4)
            d.ellipse(x, y + 40, 36, 44, fill=RED if k % 2 else ORANGE, stroke=OUT, sw=5)
            d.rect(x - 20, y - 6, 40, 12, 4, fill=OUT)
            d.rect(x - 20, y + 78, 40, 12, 4, fill=OUT)
            if T["lit"]:
                d.ellipse(x, y + 40, 20, 28, fill="#fff1a8", opacity=0.8)
    d.rect(X0, 1080, X1 - X0, MAP_BOTTOM - 1080, 0, fill="#cfa57e")
    for x in sides(120, 0, X0 - 120):
        d.rect(x, 1100, 110, 50, 8, fill="#d9b28c", stroke="#a07a5a", sw=3)
    rnd = random.Random(19)
    for _ in range(60):
        x, y = rnd.uniform(X0, X1), rnd.uniform(-EY, 1200)
        if 0 <= x <= W and y >= 0:
            continue
        d.ellipse(x, y, 10, 6, fill=PINK, stroke=OUT, sw=2)
    tint_wide(d, T)
    if T["lit"]:
        for x in every(280, -20, X0 - 280):
            glow(d, x + 130, 860, 150, "#ffd77a", 0.45)


# ---------------------------------------------------------------- 05 space station
def porthole(d, cx, cy, t):
    d.circle(cx, cy, 150, fill="#9aa6b4", stroke=OUT, sw=OUT_W)
    d.circle(cx, cy, 120, fill=d.lin([(0, "#0d1030"), (1, "#2a2060")]), stroke=OUT, sw=OUT_W)
    rnd = random.Random(int(cx) + 7)
    for _ in range(16):
        a, r = rnd.uniform(0, 6.283), rnd.uniform(0, 105)
        d.circle(cx + r * math.cos(a), cy + r * math.sin(a), rnd.uniform(2, 4), fill="#fff8d0", opacity=rnd.uniform(0.5, 1))
    for k in range(8):
        a = math.radians(k * 45)
        d.circle(cx + 136 * math.cos(a), cy + 136 * math.sin(a), 6, fill="#dfe5ec", stroke=OUT, sw=3)


def space(d, T, t):
    wall = ["#dfe8f5", "#e8eef8", "#e3d4e8", "#5a5f8f"][t]
    d.rect(X0, -EY, X1 - X0, MAP_BOTTOM + EY, 0, fill=wall)
    for y in range(-320, 1300, 160):
        d.line(X0, y, X1, y, stroke=shade(wall, 0.15), sw=4)
    for cx in (-560, 1640):
        porthole(d, cx, 520, t)
    for x in (-1000, -260, 1220, 1960):
        d.rect(x, 1000, 120, 160, 20, fill="#c3ccd7", stroke=OUT, sw=5)
        for k in range(3):
            d.circle(x + 30 + k * 30, 1040, 10, fill=[GREEN, BUTTER, RED][k], stroke=OUT, sw=3)
        d.rect(x + 20, 1080, 80, 50, 10, fill="#2a3050", stroke=OUT, sw=4)
        d.path("M%d 1110 l15 -15 l15 15 l15 -20 l15 20" % (x + 25), stroke=MINT, sw=4)
    d.rect(X0, 1180, X1 - X0, MAP_BOTTOM - 1180, 0, fill="#9aa6b4")
    for x in every(120, 0):
        d.line(x, 1180, x, MAP_BOTTOM, stroke="#7d8896", sw=4)
    d.rect(X0, 1160, X1 - X0, 30, 0, fill="#6d7886")
    tint_wide(d, T)
    strip = ["#cfefff", "#ffffff", "#ffd0a0", "#c6b5f2"][t]
    for x in (-1100, -20 - 300, 1400, 2180):
        d.rect(x - 14, 100, 28, 860, 14, fill=strip, stroke=OUT, sw=4)
        if T["lit"]:
            d.rect(x - 40, 100, 80, 860, 40, fill=strip, opacity=0.25)
    # the two light strips at the screen's edges run on up past its top
    for x in (40, 1040):
        d.rect(x - 14, -EY, 28, EY + 114, 14, fill=strip, stroke=OUT, sw=4)


MAPS = [cafe, garden, seaside, snowy, lantern_street, space]


# ---------------------------------------------------------------- the counter and its cloths
def counter_wide(d):
    """The counter (its picture's own coordinates: its top edge at 0, the screen's bottom at 720) on to
    the sides, and the shop's floor in front of it below the screen."""
    d.rect(X0, 0, X1 - X0, 430, 0, fill=d.lin([(0, "#b9794a"), (1, "#d99a63")]))
    for i, y in enumerate(range(0, 430, 86)):
        d.line(X0, y, X1, y, stroke="#9a5f37", sw=4, opacity=0.6)
        rnd = random.Random(100 + i)
        for _ in range(12):
            x = rnd.uniform(X0 + 40, X1 - 130)
            if -130 < x < W:
                continue
            d.path("M%s %s q40 -8 90 0" % (f(x), f(y + rnd.uniform(25, 60))), stroke="#f0b985", sw=4, opacity=0.5)
    d.rect(X0, 410, X1 - X0, 60, 30, fill=d.lin([(0, "#e8ad76"), (1, "#a86a3d")]), stroke=OUT, sw=OUT_W)
    d.rect(X0, 466, X1 - X0, 254, 0, fill=d.lin([(0, "#8f5532"), (1, "#a86a3d")]))
    for x in every(135, 0, X0 - 135):
        d.rect(x + 10, 486, 115, 180, 18, fill="#b57645", stroke="#7a4526", sw=5)
        d.path("M%d 500 L%d 650" % (x + 36, x + 36), stroke="#d09466", sw=5, opacity=0.5)
    d.rect(X0, 680, X1 - X0, 40, 0, fill="#6e3f24")
    # below the screen the panels go on down to the counter's foot, then the floor
    d.rect(X0, 720, X1 - X0, 180, 0, fill=d.lin([(0, "#8f5532"), (1, "#a86a3d")]))
    for x in every(135, 0, X0 - 135):
        d.rect(x + 10, 736, 115, 140, 18, fill="#b57645", stroke="#7a4526", sw=5)
        d.path("M%d 750 L%d 860" % (x + 36, x + 36), stroke="#d09466", sw=5, opacity=0.5)
    d.rect(X0, 890, X1 - X0, 28, 0, fill="#6e3f24", stroke=OUT, sw=5)
    d.rect(X0, 918, X1 - X0, 162, 0, fill="#d9a878")
    for y in (960, 1010, 1060):
        d.line(X0, y, X1, y, stroke="#b9875a", sw=4)
    for x in every(260, 60):
        d.line(x, 918, x, 960, stroke="#b9875a", sw=3)
        d.line(x + 130, 960, x + 130, 1010, stroke="#b9875a", sw=3)
        d.line(x, 1010, x, 1060, stroke="#b9875a", sw=3)
    d.line(X0, 0, X1, 0, stroke=OUT, sw=4)


def tablecloth_wide(d, k):
    """The cloth on along the counter: its hem's scallops (90 px each) and its pattern in step with the
    picture's."""
    base, hem = items.CLOTHS[k]
    hem_y, w = 470, 90
    # the scallops' ends fall on multiples of 90, as the picture's do
    right, left = w * math.ceil(X1 / w), w * math.floor(X0 / w)
    pts = "M%d 0 L%d 0 L%d %d " % (left, right, right, hem_y)
    x0 = right
    while x0 > left:
        pts += "Q%s %s %s %s " % (f(x0 - w / 2), f(hem_y + 70), f(x0 - w), f(hem_y))
        x0 -= w
    pts += "Z"
    d.path(pts, fill=base, stroke=OUT, sw=OUT_W)
    if k == 0:
        for x in every(72, 0):
            d.rect(x, 0, 36, 470, 0, fill="#e85d5d", opacity=0.45)
        for y in range(0, 470, 72):
            d.rect(X0, y, X1 - X0, 36, 0, fill="#e85d5d", opacity=0.45)
    elif k == 1:
        for y in range(40, 460, 90):
            for x in every(120, 40 + (y // 90 % 2) * 60):
                d.circle(x, y, 16, fill=WHITE, opacity=0.85)
        for x in every(w, w / 2):
            d.circle(x, hem_y + 22, 12, fill=WHITE, stroke=hem, sw=4)
    else:
        for y in range(60, 460, 110):
            for x in every(180, 60 + (y // 110 % 2) * 90, X0 - 180):
                fish(d, x, y, 0.7, fill="#ffd86b")
        d.rect(X0, 430, X1 - X0, 18, 0, fill=hem)
    d.path("M%d 418 L%d 418" % (X0, X1), stroke=WHITE, sw=6, opacity=0.35)
    d.path(pts, stroke=OUT, sw=OUT_W)
    if k == 2:
        for x in every(w, 0):
            d.line(x, hem_y, x, hem_y + 40, stroke=hem, sw=6)
            d.circle(x, hem_y + 50, 12, fill=hem, stroke=OUT, sw=4)


def make(save_):
    ww = W + 2 * EX
    for m, fn in enumerate(MAPS):
        for t, T in enumerate(TIMES):
            d = Doc(ww, MAP_BOTTOM + EY)
            d.open(tr(EX, EY))
            fn(d, T, t)
            d.close()
            save_(d, "Images/Map/Background%02d_%02dWide" % (m, t),
                  "map %d, %s, continued past the screen: the sky or wall above it and the scenery beside it"
                  % (m, T["name"]),
                  "drawn behind Background%02d_%02d, which sits on it at x %d-%d, y %d-%d" % (m, t, EX, EX + W, EY, EY + 1920))
    d = Doc(ww, 1080)
    d.open(tr(EX, 0))
    counter_wide(d)
    d.close()
    save_(d, "Images/Table/CounterWide", "the counter continued past the screen's sides, and the shop's floor in front "
          "of it below the screen", "drawn behind Counter, which sits on it at x %d-%d, y 0-720" % (EX, EX + W))
    for k in range(3):
        d = Doc(ww, 540)
        d.open(tr(EX, 0))
        tablecloth_wide(d, k)
        d.close()
        save_(d, "Images/Table/Tablecloth%dWide" % k, "tablecloth %d continued along the counter past the screen's sides" % k,
              "drawn behind Tablecloth%d, which sits on it at x %d-%d" % (k, EX, EX + W))
