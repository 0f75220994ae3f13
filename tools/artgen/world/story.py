"""Title picture, the intro story frames and the nineteen tutorial page illustrations.

They are built from the same drawings as the play pictures (cans, treats, icons), plus a simple
storybook cat and a sleeping human that only these pictures use."""
import math
import random
from common import *
import cans
import items
import ui
import maps
import wide


def place(d, x, y, s, w, h):
    """Group that draws a w x h picture centred at (x, y) scaled by s."""
    return d.group(tr(x - w * s / 2.0, y - h * s / 2.0, s))


def cat(d, x, y, s=1.0, body="#f7b26a", mark=None, eyes="open", mood="smile", tail=1, look=0):
    """Storybook cat sitting, (x, y) is the middle of its feet."""
    inner = "#ffc9c9"
    dark = shade(body, 0.35)
    with d.group(tr(x, y, s)):
        d.ellipse(0, 0, 120, 22, fill="#000000", opacity=0.12)
        d.path("M%d -40 Q%d -60 %d -150 Q%d -200 %d -170" % (80 * tail, 170 * tail, 150 * tail, 130 * tail, 110 * tail),
               stroke=OUT, sw=40)
        d.path("M%d -40 Q%d -60 %d -150 Q%d -200 %d -170" % (80 * tail, 170 * tail, 150 * tail, 130 * tail, 110 * tail),
               stroke=body, sw=28)
        d.path("M-100 0 Q-120 -170 0 -190 Q120 -170 100 0 Z", fill=body, stroke=OUT, sw=OUT_W)
        d.ellipse(0, -70, 56, 70, fill=CREAM if body != CREAM else WHITE)
        d.ellipse(-40, -6, 30, 18, fill=body, stroke=OUT, sw=5)
        d.ellipse(40, -6, 30, 18, fill=body, stroke=OUT, sw=5)
        with d.group(tr(look, 0)):
            d.path("M-112 -250 L-100 -370 L-30 -300 Z", fill=body, stroke=OUT, sw=OUT_W)
            d.path("M112 -250 L100 -370 L30 -300 Z", fill=body, stroke=OUT, sw=OUT_W)
            d.path("M-96 -280 L-92 -340 L-56 -304 Z", fill=inner)
            d.path("M96 -280 L92 -340 L56 -304 Z", fill=inner)
            d.ellipse(0, -250, 130, 105, fill=body, stroke=OUT, sw=OUT_W)
            if mark == "stripes":
                for k in (-30, 0, 30):
                    d.path("M%d -350 L%d -310" % (k, k * 0.8), stroke=dark, sw=12)
                d.path("M-128 -250 L-96 -244 M-126 -220 L-98 -224 M128 -250 L96 -244 M126 -220 L98 -224", stroke=dark, sw=10)
            elif mark == "patch":
                d.path("M20 -352 Q110 -350 124 -260 Q90 -230 40 -270 Z", fill="#5b4a44")
            d.ellipse(0, -205, 58, 36, fill=CREAM if body != CREAM else WHITE)
            if eyes == "open":
                for ex in (-50, 50):
                    d.ellipse(ex, -255, 17, 21, fill=OUT)
                    d.circle(ex + 6, -263, 7, fill=WHITE)
            elif eyes == "closed":
                d.path("M-68 -250 Q-50 -236 -32 -250 M32 -250 Q50 -236 68 -250", stroke=OUT, sw=7)
            elif eyes == "happy":
                d.path("M-68 -248 Q-50 -268 -32 -248 M32 -248 Q50 -268 68 -248", stroke=OUT, sw=7)
            elif eyes == "big":
                for ex in (-50, 50):
                    d.ellipse(ex, -255, 24, 28, fill=OUT)
                    d.circle(ex + 8, -265, 10, fill=WHITE)
                    d.circle(ex - 8, -246, 5, fill=WHITE)
            d.path("M-10 -222 L10 -222 L0 -210 Z", fill=PINK, stroke=OUT, sw=4)
            if mood == "smile":
                d.path("M-22 -198 Q-11 -186 0 -200 Q11 -186 22 -198", stroke=OUT, sw=5)
            elif mood == "open":
                d.path("M-20 -200 Q0 -170 20 -200 Z", fill="#e0605a", stroke=OUT, sw=5)
            elif mood == "sad":
                d.path("M-18 -190 Q0 -204 18 -190", stroke=OUT, sw=5)
            d.ellipse(-80, -212, 20, 11, fill=PINK, opacity=0.8)
            d.ellipse(80, -212, 20, 11, fill=PINK, opacity=0.8)
            d.path("M-70 -222 L-130 -232 M-70 -212 L-128 -206 M70 -222 L130 -232 M70 -212 L128 -206", stroke=OUT, sw=3)


def qmark(d, x, y, s=1.0, col=WHITE):
    with d.group(tr(x, y, s)):
        d.path("M-34 -40 Q-34 -80 0 -80 Q36 -80 36 -46 Q36 -22 8 -10 L8 14", stroke=OUT, sw=34)
        d.path("M-34 -40 Q-34 -80 0 -80 Q36 -80 36 -46 Q36 -22 8 -10 L8 14", stroke=col, sw=20)
        d.circle(8, 48, 16, fill=col, stroke=OUT, sw=6)


def zz(d, x, y, s, col=WHITE):
    d.poly([(x, y), (x + s, y), (x, y + s), (x + s, y + s)], stroke=OUT, sw=s * 0.3, closed=False)
    d.poly([(x, y), (x + s, y), (x, y + s), (x + s, y + s)], stroke=col, sw=s * 0.16, closed=False)


def bubble(d, x, y, r):
    d.circle(x, y, r, fill=WHITE, stroke=OUT, sw=OUT_W)
    d.circle(x - r * 0.9, y + r * 1.1, r * 0.18, fill=WHITE, stroke=OUT, sw=5)
    d.circle(x - r * 1.2, y + r * 1.45, r * 0.1, fill=WHITE, stroke=OUT, sw=4)


def can_at(d, x, y, s, kind="Touch", opened=False):
    with place(d, x, y, s, cans.CW, cans.CH):
        if opened:
            cans.open_can(d, *cans.LABELS[kind])
        elif kind == "Gauge":
            cans.gauge_can(d)
        else:
            cans.can_body(d, *cans.LABELS[kind])
            if kind == "Touch":
                cans.ring_tab(d, *cans.TOUCH_RING)
            if kind == "Slice":
                cans.slice_groove(d)


def paw_arm(d, x, y, s=1.0, col="#f7b26a"):
    """A cat's front leg reaching down from above; the pad is at (x, y)."""
    with d.group(tr(x, y, s)):
        d.path("M-50 -600 L-50 -40 Q-50 40 0 40 Q50 40 50 -40 L50 -600 Z", fill=col, stroke=OUT, sw=OUT_W)
        for k in (-24, 0, 24):
            d.line(k, 10, k, 36, stroke=OUT, sw=5)
        d.ellipse(0, -10, 22, 16, fill=PINK)


def bed_scene(d):
    d.rect(0, 0, 1080, 1920, 0, fill="#2c3466")
    d.rect(300, 160, 480, 420, 30, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    d.rect(324, 184, 432, 372, 20, fill=d.lin([(0, "#1d2452"), (1, "#4a4f8f")]))
    d.circle(640, 300, 60, fill="#fff6c8")
    d.circle(668, 284, 54, fill="#2a3470")
    rnd = random.Random(1)
    for _ in range(12):
        d.circle(rnd.uniform(340, 740), rnd.uniform(200, 540), rnd.uniform(3, 6), fill="#fff8d0")
    d.line(540, 184, 540, 556, stroke="#a86a3d", sw=14)
    d.line(324, 370, 756, 370, stroke="#a86a3d", sw=14)
    d.rect(0, 1100, 1080, 820, 0, fill="#3a3060")
    # bed
    d.rect(120, 760, 70, 520, 20, fill="#8f5532", stroke=OUT, sw=OUT_W)
    d.rect(190, 920, 760, 260, 30, fill="#f4f0ff", stroke=OUT, sw=OUT_W)
    d.rect(230, 860, 220, 110, 50, fill=WHITE, stroke=OUT, sw=OUT_W)
    d.circle(330, 880, 80, fill="#ffd9b8", stroke=OUT, sw=OUT_W)
    d.path("M250 860 Q270 780 340 790 Q420 800 410 870 Q380 830 330 830 Q280 840 250 860Z", fill="#6b4434", stroke=OUT, sw=5)
    d.path("M290 890 Q305 902 320 890 M350 890 Q365 902 380 890", stroke=OUT, sw=6)
    d.path("M260 940 Q600 860 960 930 L960 1190 L240 1190 Z", fill=d.lin([(0, "#8fb0f0"), (1, "#6a88d8")]), stroke=OUT, sw=OUT_W)
    for x in range(320, 940, 120):
        star(d, x, 1060, 18, fill=BUTTER, sw=4)
    d.rect(940, 860, 60, 420, 20, fill="#8f5532", stroke=OUT, sw=OUT_W)
    zz(d, 440, 700, 50)
    zz(d, 520, 610, 70)
    zz(d, 620, 500, 40)


# The dark fade at the foot of every story page, under the narration.
FADE_STOPS = [(0, "#2b1d18", 0), (0.35, "#2b1d18", 0.55), (1, "#2b1d18", 0.8)]


def bottom_fade(d):
    d.rect(0, 1380, 1080, 540, 0, fill=d.lin(FADE_STOPS))


def intro(save_):
    # 0: the human sleeps
    d = Doc(1080, 1920)
    bed_scene(d)
    d.rect(0, 0, 1080, 1920, 0, fill="#0d1030", opacity=0.25)
    bottom_fade(d)
    save(d, "Images/Intro/Intro00", "intro 1: night, the human fast asleep in bed under a starry blanket",
         "centre; full screen, the lower 540 px are kept calm for the story text")
    # 1: hungry cat at the door
    d = Doc(1080, 1920)
    d.rect(0, 0, 1080, 1920, 0, fill="#3a3a70")
    d.rect(0, 1180, 1080, 740, 0, fill="#4a3c6a")
    d.rect(240, 300, 600, 900, 20, fill="#8f5532", stroke=OUT, sw=OUT_W)
    d.rect(280, 340, 520, 860, 10, fill="#1d1a30")
    d.path("M280 340 L560 400 L560 1200 L280 1200 Z", fill="#b57645", stroke=OUT, sw=OUT_W)
    d.circle(520, 800, 16, fill=GOLD, stroke=OUT, sw=4)
    d.path("M560 400 L800 340 L800 1200 L560 1200Z", fill="#fff1a8", opacity=0.25)
    cat(d, 680, 1230, 1.3, eyes="big", mood="sad")
    bubble(d, 760, 420, 130)
    with d.group(tr(760, 420, 1.2)):
        d.path("M-70 0 L50 0 M-40 -26 L-40 26 M-10 -30 L-10 30 M20 -26 L20 26", stroke=OUT, sw=10)
        d.path("M50 0 L80 -26 L80 26 Z", fill=WHITE, stroke=OUT, sw=6)
        d.circle(-80, 0, 16, fill=WHITE, stroke=OUT, sw=6)
    for k in range(3):
        d.path("M%d %d q20 -12 40 0" % (520 + k * 30, 1020 - k * 30), stroke=WHITE, sw=6, opacity=0.8)
    bottom_fade(d)
    save(d, "Images/Intro/Intro01", "intro 2: a hungry cat at the half-open door, dreaming of a fish", "centre; full screen")
    # 2: the cat looks at a can
    d = Doc(1080, 1920)
    d.rect(0, 0, 1080, 1920, 0, fill="#4a4078")
    d.rect(0, 1120, 1080, 800, 0, fill="#5a4a70")
    d.rect(560, 560, 460, 40, 10, fill="#c98a55", stroke=OUT, sw=OUT_W)
    d.rect(580, 600, 30, 520, 8, fill="#a86a3d", stroke=OUT, sw=5)
    d.rect(970, 600, 30, 520, 8, fill="#a86a3d", stroke=OUT, sw=5)
    can_at(d, 790, 470, 0.7, "Touch")
    d.circle(790, 460, 260, fill=d.rad([(0, "#fff3a0", 0.35), (1, "#fff3a0", 0)]))
    cat(d, 330, 1260, 1.4, eyes="big", mood="open", look=30)
    bottom_fade(d)
    save(d, "Images/Intro/Intro02", "intro 3: the cat spots a can on the shelf", "centre; full screen")
    # 3: the can glints
    d = Doc(1080, 1920)
    d.rect(0, 0, 1080, 1920, 0, fill=d.rad([(0, "#6a5aa8"), (1, "#2c2a58")]))
    for k in range(16):
        a = math.radians(k * 22.5)
        d.poly([(540, 700), (540 + 900 * math.cos(a - 0.06), 700 + 900 * math.sin(a - 0.06)),
                (540 + 900 * math.cos(a + 0.06), 700 + 900 * math.sin(a + 0.06))], fill="#fff3a0", opacity=0.12)
    can_at(d, 540, 720, 1.6, "Touch")
    sparkle(d, 300, 440, 2.6, fill=WHITE)
    sparkle(d, 790, 560, 1.8, fill="#fff6a8")
    sparkle(d, 720, 980, 1.2, fill=WHITE)
    bottom_fade(d)
    save(d, "Images/Intro/Intro03", "intro 4: close-up of the can, glinting with sparkles and rays", "centre; full screen")
    # 4: the cat asks
    d = Doc(1080, 1920)
    d.rect(0, 0, 1080, 1920, 0, fill="#f6dcc0")
    for x in range(0, 1080, 90):
        d.rect(x, 0, 45, 1920, 0, fill="#f0cfae")
    cat(d, 540, 1500, 2.6, eyes="big", mood="smile")
    with d.group(tr(540, 1500, 2.6)):
        d.path("M-60 -20 Q-40 -80 -10 -40", stroke=OUT, sw=5)
    can_at(d, 280, 1240, 0.55, "Touch")
    qmark(d, 850, 420, 2.0, col=BUTTER)
    bottom_fade(d)
    save(d, "Images/Intro/Intro04", "intro 5: the cat looks straight at you and asks a question (a big '?' shape)",
         "centre; full screen (the yes/no buttons go in the lower part)")
    # 5: morning, the cafe opens
    d = Doc(1080, 1920)
    maps.cafe(d, maps.TIMES[0], 0)
    for (x, c, m) in ((230, "#f7b26a", "stripes"), (540, WHITE, None), (850, "#9a9aa8", "patch")):
        cat(d, x, 1250, 1.0, body=c, mark=m, eyes="happy")
    with place(d, 540, 1480, 1.0, 1080, 720):
        items.counter(d, cut=True)
    can_at(d, 540, 1260, 0.5, "Touch", opened=True)
    for (x, y) in ((160, 600), (920, 560), (540, 120)):
        sparkle(d, x, y, 1.4, fill="#fff6a8")
    bottom_fade(d)
    save(d, "Images/Intro/Intro05", "intro 6: morning in the cafe, cats lined up at the counter and an open can",
         "centre; full screen")
    # the can, opened: the click of the story, warm steam rising from the food
    d = Doc(1080, 1920)
    d.rect(0, 0, 1080, 1920, 0, fill=d.rad([(0, "#ffd98a"), (0.55, "#c9875a"), (1, "#5a3a58")]))
    for k in range(16):
        a = math.radians(k * 22.5 + 11)
        d.poly([(540, 720), (540 + 900 * math.cos(a - 0.07), 720 + 900 * math.sin(a - 0.07)),
                (540 + 900 * math.cos(a + 0.07), 720 + 900 * math.sin(a + 0.07))], fill="#fff3a0", opacity=0.16)
    can_at(d, 540, 760, 1.6, "Touch", opened=True)
    for (x, k) in ((420, 0), (540, 1), (660, 2)):
        d.path("M%d 420 q-40 -60 0 -120 q40 -60 0 -120" % x, stroke=WHITE, sw=16, opacity=0.55 - 0.1 * k)
    # the click of the pull, still in the air
    for (x, y, a) in ((820, 520, -30), (860, 600, 0), (800, 440, -60)):
        with d.group(tr(x, y, 1.0, a)):
            d.line(0, 0, 44, 0, stroke=WHITE, sw=12)
    sparkle(d, 250, 470, 2.2, fill=WHITE)
    sparkle(d, 850, 620, 1.6, fill="#fff6a8")
    sparkle(d, 300, 1000, 1.2, fill="#fff6a8")
    bottom_fade(d)
    save(d, "Images/Intro/IntroCanOpened", "intro 4b: the same can opened, food inside, steam and sparkles",
         "centre; full screen")
    # a cat eating from the opened can
    d = Doc(1080, 1920)
    d.rect(0, 0, 1080, 1920, 0, fill="#f6dcc0")
    for x in range(0, 1080, 90):
        d.rect(x, 0, 45, 1280, 0, fill="#f0cfae")
    d.rect(0, 1280, 1080, 640, 0, fill="#c98a55")
    d.rect(0, 1270, 1080, 24, 0, fill="#a86a3d")
    cat(d, 540, 1480, 2.3, eyes="happy", mood="open")
    # the head bent to the food: crumbs fly, the cheeks are full
    can_at(d, 540, 1400, 1.0, "Touch", opened=True)
    for (x, y, r) in ((430, 1080, 12), (650, 1060, 10), (600, 1010, 8), (470, 1000, 9)):
        d.circle(x, y, r, fill="#e8956a", stroke=OUT, sw=4)
    for (x, y, sc) in ((210, 560, 1.2), (860, 480, 1.5), (800, 760, 0.9)):
        with d.group(tr(x, y, sc)):
            d.path("M0 30 C-60 -10 -40 -60 0 -30 C40 -60 60 -10 0 30 Z", fill=CORAL, stroke=OUT, sw=6)
    for (x, y) in ((70, 860), (890, 1010)):
        d.path("M%d %d q30 -30 60 0 q30 30 60 0" % (x, y), stroke=OUT, sw=8)
    bottom_fade(d)
    save(d, "Images/Intro/IntroCatEating", "intro 4c: a happy cat eating from the opened can, crumbs and hearts",
         "centre; full screen")


def title_back(d):
    d.rect(0, 0, 1080, 1920, 0, fill=d.lin([(0, "#8fd3f7"), (0.5, "#dff3ff"), (1, "#fff0d2")]))
    for (x, y, s) in ((160, 180, 1.1), (900, 120, 0.9), (760, 560, 0.8), (220, 620, 0.7)):
        maps.cloud(d, x, y, s)
    for k in range(14):
        sparkle(d, 60 + k * 75, 760 + (k % 3) * 20, 0.5, fill=WHITE, opacity=0.8)
    # cafe front
    d.rect(60, 900, 960, 1020, 30, fill="#f6dcc0", stroke=OUT, sw=OUT_W)
    for k in range(8):
        x = 60 + k * 120
        d.rect(x, 820, 120, 130, 0, fill=CORAL if k % 2 == 0 else WHITE)
    pts = "M60 950 "
    for k in range(8):
        pts += "Q%d 1010 %d 950 " % (120 + k * 120, 180 + k * 120)
    d.path(pts + "L1020 820 L60 820 Z", fill="none")
    d.path(pts, stroke=OUT, sw=OUT_W)
    d.rect(60, 820, 960, 130, 0, stroke=OUT, sw=OUT_W)
    d.rect(40, 790, 1000, 40, 20, fill="#a86a3d", stroke=OUT, sw=OUT_W)


def title_cats(d):
    for (x, c, m, e) in ((220, "#f7b26a", "stripes", "happy"), (540, WHITE, None, "open"), (860, "#9a9aa8", "patch", "happy")):
        cat(d, x, 1290, 1.15, body=c, mark=m, eyes=e, tail=-1 if x > 540 else 1)
    cat(d, 380, 1330, 0.8, body="#3a3030", eyes="big")
    cat(d, 700, 1330, 0.8, body="#f4c7a0", eyes="happy", tail=-1)


def title_front(d):
    with place(d, 540, 1560, 1.0, 1080, 720):
        items.counter(d)
    # the cloth as the continuation draws it, cut at the picture's sides without a hem there, so
    # the two meet without a seam on a wider screen
    with d.group(tr(0, 1195)):
        wide.tablecloth_wide(d, 0)
    can_at(d, 300, 1400, 0.55, "Touch")
    can_at(d, 540, 1420, 0.6, "Slice", opened=True)
    can_at(d, 790, 1400, 0.55, "Drag")
    with place(d, 960, 1340, 0.8, 200, 200):
        items.treat_stick(d, 100, 104, 0.95, 12, GOLD)
    for (x, y) in ((110, 1300), (980, 1180)):
        sparkle(d, x, y, 1.2, fill="#fff6a8")


def title(save_):
    d = Doc(1080, 1920)
    title_back(d)
    title_cats(d)
    title_front(d)
    save(d, "Images/Title/Title", "title picture: a sunny sky with a big empty area at the top (the game's title "
         "text goes between y 150 and 700), a cafe awning and five cats at the counter with cans",
         "centre; full screen")
    # The same picture in two layers for the title scene, whose cats are the guests' own rigs
    # (they blink and breathe): the shop behind them, the counter with its cans in front.
    d = Doc(1080, 1920)
    title_back(d)
    save(d, "Images/Title/TitleBack", "title picture without its cats and counter: sky, clouds and the cafe awning",
         "centre; full screen; the title scene's cats stand on it, TitleFront over them")
    d = Doc(1080, 1920)
    title_front(d)
    save(d, "Images/Title/TitleFront", "title picture's front layer: the counter, the tablecloth and the cans "
         "(transparent above)", "centre; full screen, over the title scene's cats")


def page_bg(d, col):
    d.rect(0, 0, 960, 960, 60, fill=col)
    d.rect(0, 0, 960, 960, 60, stroke=shade(col, 0.2), sw=8)
    for (x, y) in ((90, 880), (880, 90), (860, 860)):
        paw_print(d, x, y, 0.8, fill=WHITE, opacity=0.35)


def tutorial(save_):
    P = []

    def page(col, fn, desc):
        P.append((col, fn, desc))

    def touch(d):
        can_at(d, 480, 540, 1.4, "Touch")
        with place(d, 480, 540, 1.4, cans.CW, cans.CH):
            cans.guide_touch(d, cans.TOUCH_RING[0], cans.TOUCH_RING[1] + 40)
    page("#ffe3d6", touch, "touch can: tap the ring")

    def slc(d):
        can_at(d, 480, 520, 1.4, "Slice")
        with place(d, 480, 520, 1.4, cans.CW, cans.CH):
            with d.group(tr(cans.SLICE_X0 - 8, cans.SLICE_Y, 1.0, -90)):
                cans.ring_tab(d, 0, 0, 1.0)
            d.path("M%d %d Q%d %d %d %d" % (cans.SLICE_X0, cans.SLICE_Y + 80, cans.LX, cans.SLICE_Y + 120,
                                            cans.SLICE_X1 - 20, cans.SLICE_Y + 80), stroke="#ff9f43", sw=12)
            arrow_head(d, cans.SLICE_X1 - 10, cans.SLICE_Y + 74, -20, 36, fill="#ff9f43")
            hand(d, cans.SLICE_X0 + 20, cans.SLICE_Y + 6, 0.85, -30)
    page("#d9f6f3", slc, "slice can: press the ring, slide to the star, let go")

    def drg(d):
        can_at(d, 480, 520, 1.4, "Drag")
        with place(d, 480, 520, 1.4, cans.CW, cans.CH):
            cans.drag_path(d)
            for (x, y) in cans.DRAG_PTS[:5]:
                with d.group(tr(x - 40, y - 40)):
                    d.circle(40, 40, 24, fill=PINK, stroke=OUT, sw=5)
                    paw_print(d, 40, 41, 0.42, fill=WHITE)
            x, y = cans.DRAG_PTS[5]
            hand(d, x, y, 0.8, 10)
    page("#f0eaff", drg, "drag can: trace the ten points in order")

    def gau(d):
        can_at(d, 480, 560, 1.4, "Gauge")
        with place(d, 480, 560, 1.4, cans.CW, cans.CH):
            for pc in cans.gauge_cracks()[:6]:
                cans.draw_crack(d, pc)
            cans.ripples(d, cans.LX, cans.LY, 40, 2, col="#ff9f43", sw=8) if hasattr(cans, "ripples") else None
            hand(d, cans.LX + 8, cans.LY + 10, 0.9, -15)
        d.rect(190, 120, 580, 60, 30, fill="#7a5244", stroke=OUT, sw=OUT_W)
        d.rect(200, 130, 330, 40, 20, fill=GOLD)
    page("#fff0d6", gau, "gauge can: tap the lid ten times")

    def pin(d):
        with place(d, 480, 540, 1.25, 560, 620):
            cans.pinata(d)
        hand(d, 340, 470, 0.9, -20)
        hand(d, 630, 560, 0.8, 20)
        d.circle(820, 150, 70, fill=WHITE, stroke=OUT, sw=OUT_W)
        d.line(820, 150, 820, 105, stroke=OUT, sw=8)
        d.line(820, 150, 855, 165, stroke=OUT, sw=8)
        d.rect(805, 62, 30, 20, 4, fill=OUT)
    page("#ffe6f0", pin, "pinata: tap fast before the time runs out")

    def steal(d):
        can_at(d, 480, 640, 1.2, "Touch")
        paw_arm(d, 560, 420, 1.1)
        d.path("M700 200 Q780 320 700 440", stroke=RED, sw=14)
        arrow_head(d, 700, 200, -110, 40, fill=RED)
    page("#ffe9d0", steal, "the paw: left alone it takes the can")

    def hit(d):
        paw_arm(d, 420, 460, 1.1)
        with place(d, 420, 470, 0.9, 400, 400):
            burst = star_pts(200, 200, 190, 110, 12, -90)
            d.poly(burst, fill="#ffe45c", stroke=OUT, sw=OUT_W)
        hand(d, 440, 490, 1.0, -15)
        with place(d, 760, 740, 1.6, 120, 120):
            items.heart(d, 60, 58, 50, False)
        d.path("M740 680 L770 730 L750 745 L780 800", stroke=OUT, sw=8)
    page("#ffe0e0", hit, "hitting the paw costs a heart")

    def ty(d):
        paw_arm(d, 480, 300, 1.0)
        d.path("M650 420 L650 140", stroke=GREEN, sw=18)
        arrow_head(d, 650, 130, -90, 44, fill=GREEN)
        with place(d, 320, 640, 2.2, 200, 200):
            items.toy(d, 100, 110, 0.92)
        cat(d, 700, 900, 0.9, eyes="happy")
    page("#e6f7e0", ty, "the toy sends the paw away")

    def treat(k, name, n):
        def fn(d):
            with place(d, 480, 300, 2.2, 200, 200):
                if k == 0:
                    items.treat_stick(d, 100, 104, 0.95, 12, GOLD)
                elif k == 1:
                    items.treat_stick(d, 62, 112, 0.78, -22, "#ff9f43")
                    items.treat_stick(d, 138, 112, 0.78, 22, "#ff9f43")
                    items.treat_stick(d, 100, 100, 0.84, 0, GOLD)
                else:
                    for i, a in enumerate((-40, -20, 0, 20, 40)):
                        items.treat_stick(d, 100 + a * 1.25, 104 + abs(a) // 3, 0.6, a,
                                          ["#b58cff", GOLD, "#ff7aa8", GOLD, "#b58cff"][i], rich=1)
                    d.rect(34, 132, 132, 60, 16, fill="#7b5cc9", stroke=OUT, sw=OUT_W)
            cols = ["#f7b26a", WHITE, "#9a9aa8", "#3a3030", "#f4c7a0"]
            sc = [0.95, 0.7, 0.5][k]
            for i in range(n):
                x = 480 + (i - (n - 1) / 2.0) * (800.0 / max(n, 2)) * (1 if n > 1 else 0)
                cat(d, x, 900, sc, body=cols[i], eyes="happy", mood="open")
                with d.group(tr(x + 70 * sc, 900 - 330 * sc)):
                    d.path(heart_path(0, 0, 26), fill=RED, stroke=OUT, sw=4)
        page(["#fff3c8", "#ffe8c8", "#efe4ff"][k], fn, name)
    treat(0, "GoldChuhr: one cat is happily fed", 1)
    treat(1, "GoldChuhr2: three cats at once", 3)
    treat(2, "GreatChuhr: five cats at once", 5)

    def hearts(d):
        for i in range(5):
            with place(d, 200 + i * 140, 200, 1.0, 120, 120):
                items.heart(d, 60, 58, 50, i < 3)
        with place(d, 480, 620, 0.5, 900, 1150):
            ui.frame(d, 6, 6, 888, 1130, 64, header="#8c7ae0", hh=170, rim="#b7a6f0")
        cat(d, 480, 860, 0.75, eyes="closed", mood="sad")
    page("#e8e4f4", hearts, "hearts, and game over when none are left")

    def cont(d):
        with place(d, 480, 330, 2.0, 260, 240):
            items.tv(d, False)
        with place(d, 230, 760, 1.6, 120, 120):
            items.coin(d, 60, 58, 50)
        with place(d, 480, 760, 1.6, 120, 120):
            items.diamond(d, 60, 58, 50)
        with place(d, 730, 760, 1.6, 120, 120):
            items.heart(d, 60, 58, 50)
        d.path("M300 620 Q480 560 660 620", stroke=GREEN, sw=12)
        arrow_head(d, 668, 624, 20, 36, fill=GREEN)
    page("#e0f0ff", cont, "continue with gold, diamonds or a video")

    def menu(icon, extra):
        def fn(d):
            with place(d, 480, 330, 3.2, 160, 160):
                icon(d, 80, 80)
            extra(d)
        return fn

    def q_extra(d):
        for i in range(3):
            with place(d, 300 + i * 180, 760, 1.1, 120, 120):
                items.coin(d, 60, 58, 50) if i != 1 else items.diamond(d, 60, 58, 50)
    page("#fff0d6", menu(ui.icon_quest, q_extra), "quests menu")

    def e_extra(d):
        for i in range(5):
            d.rect(220 + i * 110, 820 - i * 50, 80, 60 + i * 50, 12, fill=[MINT, SKY, LAV, PINK, GOLD][i], stroke=OUT, sw=5)
    page("#e6f7e0", menu(ui.icon_enhance, e_extra), "enhancement menu")

    def b_extra(d):
        d.rect(250, 620, 460, 260, 40, fill=WHITE, stroke=OUT, sw=OUT_W)
        cat(d, 360, 860, 0.55, eyes="happy")
        for i in range(3):
            with place(d, 530 + i * 60, 700, 0.5, 120, 120):
                items.heart(d, 60, 58, 50, i < 2)
    page("#d9f6f3", menu(ui.icon_book, b_extra), "cat book")

    def s_extra(d):
        with place(d, 240, 780, 1.2, 200, 200):
            items.treat_stick(d, 100, 104, 0.95, 12, GOLD)
        with place(d, 480, 780, 0.22, 1080, 540):
            items.tablecloth(d, 0)
        with place(d, 720, 780, 1.2, 200, 200):
            items.toy(d, 100, 110, 0.92)
    page("#ffe3d6", menu(ui.icon_store, s_extra), "store")

    def opt(d):
        with place(d, 480, 280, 2.6, 140, 140):
            ui.round_base(d, 70, 64, 58, "#c8bdb5")
            ui.gear(d, 70, 64, 40)
        d.rect(200, 560, 560, 40, 20, fill="#e8d6c4", stroke=OUT, sw=5)
        d.rect(200, 560, 360, 40, 20, fill=ORANGE, stroke=OUT, sw=5)
        d.circle(560, 580, 40, fill=WHITE, stroke=OUT, sw=OUT_W)
        d.rect(330, 700, 300, 160, 80, fill=GREEN, stroke=OUT, sw=OUT_W)
        d.circle(550, 780, 60, fill=WHITE, stroke=OUT, sw=OUT_W)
    page("#eee8e4", opt, "options")

    def go(d):
        rnd = random.Random(5)
        for _ in range(40):
            d.rect(rnd.uniform(40, 900), rnd.uniform(40, 500), 18, 28, 4, fill=rnd.choice([CORAL, BUTTER, MINT, SKY, LAV]),
                   stroke=OUT, sw=3)
        for (x, c, m) in ((230, "#f7b26a", "stripes"), (480, WHITE, None), (730, "#9a9aa8", "patch")):
            cat(d, x, 900, 0.85, body=c, mark=m, eyes="happy", mood="open")
        can_at(d, 480, 420, 0.9, "Touch", opened=True)
        star(d, 160, 260, 50, fill=BUTTER)
        star(d, 800, 240, 60, fill=BUTTER)
    page("#fff3c8", go, "let's start")

    for i, (col, fn, desc) in enumerate(P):
        d = Doc(960, 960)
        page_bg(d, col)
        fn(d)
        save(d, "Images/Tutorial/page%02d" % i, "tutorial page %d: %s" % (i, desc),
             "centre; shown at 960 x 960 with the caption text below it")


def make(save_):
    title(save_)
    intro(save_)
    tutorial(save_)
