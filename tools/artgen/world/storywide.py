"""Continuations of the title and the story pictures past the 1080 x 1920 screen, for taller and wider
windows (wide.py continues the play pictures).

Each is drawn behind its picture, in the picture's own coordinates, and carries on what the picture
shows at its edges: the title's sky and the street of little shops beside the cafe, with the counter
running on in front; the story's rooms (their walls, floors and the furniture beside the picture's),
its rays of light and the dark fade at the foot of every story page, which the text boxes sit on. They
reach EX past each side and EY above and below, as the play pictures' do."""
import math
import random
from common import *
import items
import maps
import story
import wide
from wide import EX, EY, X0, X1, every

W, H = 1080, 1920
Y0, Y1 = -EY, H + EY


def fill_all(d, col, opacity=None):
    d.rect(X0, Y0, X1 - X0, Y1 - Y0, 0, fill=col, opacity=opacity)


def fade_wide(d):
    """story.bottom_fade on past the sides, and its last shade on below the screen: one shape whose
    gradient runs over the picture's own rows with the picture's own stops (and holds its last shade
    below them), so no seam shows at the picture's edges or under it."""
    top = 1380
    d.rect(X0, top, X1 - X0, Y1 - top, 0, fill=d.lin(story.FADE_STOPS, 0, 0, 0, (H - top) / float(Y1 - top)))


def room(d, wall, floor, floor_y):
    fill_all(d, wall)
    d.rect(X0, floor_y, X1 - X0, Y1 - floor_y, 0, fill=floor)


def frame_picture(d, x, y, w, h, inner, draw=None):
    """A framed picture on the wall, centred at (x, y)."""
    d.rect(x - w / 2, y - h / 2, w, h, 14, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    d.rect(x - w / 2 + 18, y - h / 2 + 18, w - 36, h - 36, 8, fill=inner)
    if draw:
        draw(x, y)


def night_window(d, cx, cy, seed):
    """A small window onto the starry night (the bedroom's big one has the moon)."""
    d.rect(cx - 150, cy - 180, 300, 360, 24, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    d.rect(cx - 128, cy - 158, 256, 316, 14, fill=d.lin([(0, "#1d2452"), (1, "#4a4f8f")]))
    rnd = random.Random(seed)
    for _ in range(8):
        d.circle(rnd.uniform(cx - 110, cx + 110), rnd.uniform(cy - 140, cy + 140), rnd.uniform(3, 6), fill="#fff8d0")
    d.line(cx, cy - 158, cx, cy + 158, stroke="#a86a3d", sw=12)
    d.line(cx - 128, cy, cx + 128, cy, stroke="#a86a3d", sw=12)
    d.rect(cx - 170, cy + 170, 340, 26, 10, fill="#c98a55", stroke=OUT, sw=5)


def bookshelf(d, x, top, bottom, seed):
    d.rect(x, top, 300, bottom - top, 16, fill="#8f5532", stroke=OUT, sw=OUT_W)
    rnd = random.Random(seed)
    cols = [CORAL, MINT, BUTTER, SKY, LAV, PINK]
    rows = int((bottom - top - 40) // 170)
    for r in range(rows):
        base = top + 20 + (r + 1) * 170
        bx = x + 24
        while bx < x + 260:
            bw, bh = rnd.uniform(26, 42), rnd.uniform(100, 140)
            d.rect(bx, base - bh, bw, bh, 6, fill=rnd.choice(cols), stroke=OUT, sw=4)
            bx += bw + 4
        d.rect(x + 10, base, 280, 18, 6, fill="#c98a55", stroke=OUT, sw=4)


def rays(d, cx, cy, offset, half, opacity):
    """The picture's sixteen rays on past its edges, as long as the picture's own (their ends draw the
    same circle round the can)."""
    reach = 900
    for k in range(16):
        a = math.radians(k * 22.5 + offset)
        d.poly([(cx, cy), (cx + reach * math.cos(a - half), cy + reach * math.sin(a - half)),
                (cx + reach * math.cos(a + half), cy + reach * math.sin(a + half))], fill="#fff3a0", opacity=opacity)


def outside(x, y, margin=40):
    return not (-margin <= x <= W + margin and -margin <= y <= H + margin)


def scatter_sparkles(d, seed, n, cols, y_hi=1500):
    rnd = random.Random(seed)
    placed = 0
    while placed < n:
        x, y = rnd.uniform(X0 + 60, X1 - 60), rnd.uniform(Y0 + 60, y_hi)
        if not outside(x, y, 80):
            continue
        sparkle(d, x, y, rnd.uniform(0.8, 1.8), fill=rnd.choice(cols), opacity=rnd.uniform(0.6, 1.0))
        placed += 1


def stripes(d, y1):
    """The cafe's striped wallpaper, in step with the picture's stripes (every 90 px from x 0)."""
    for x in every(90, 0):
        d.rect(x, Y0, 45, y1 - Y0, 0, fill="#f0cfae")


def heart(d, x, y, s):
    with d.group(tr(x, y, s)):
        d.path("M0 30 C-60 -10 -40 -60 0 -30 C40 -60 60 -10 0 30 Z", fill=CORAL, stroke=OUT, sw=6)


# ---------------------------------------------------------------- the story's pages
def bedroom(d):
    """Intro00: the bedroom at night, the bed between a nightstand and a wardrobe."""
    room(d, "#2c3466", "#3a3060", 1100)
    night_window(d, -760, 420, 3)
    frame_picture(d, 1560, 380, 240, 200, "#4a4f8f", lambda x, y: fish(d, x, y, 1.3, fill=SKY))
    # the nightstand with the alarm clock that did not wake anyone
    d.rect(-330, 1040, 260, 34, 12, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    d.rect(-310, 1074, 220, 206, 14, fill="#8f5532", stroke=OUT, sw=OUT_W)
    d.rect(-290, 1110, 180, 60, 10, fill="#a86a3d", stroke=OUT, sw=5)
    d.circle(-200, 1140, 10, fill=GOLD, stroke=OUT, sw=3)
    d.circle(-200, 980, 58, fill=CREAM, stroke=OUT, sw=OUT_W)
    d.line(-200, 980, -200, 948, stroke=OUT, sw=6)
    d.line(-200, 980, -176, 992, stroke=OUT, sw=6)
    for sx in (-1, 1):
        d.circle(-200 + sx * 44, 930, 16, fill=GOLD, stroke=OUT, sw=4)
    # the wardrobe and a basket of balls of yarn
    d.rect(1200, 520, 380, 760, 20, fill="#8f5532", stroke=OUT, sw=OUT_W)
    d.line(1390, 540, 1390, 1260, stroke=OUT, sw=5)
    for x in (1360, 1420):
        d.circle(x, 900, 12, fill=GOLD, stroke=OUT, sw=4)
    d.rect(1180, 500, 420, 34, 12, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    d.path("M1700 1160 L1960 1160 L1930 1280 L1730 1280 Z", fill="#c98a55", stroke=OUT, sw=OUT_W)
    for (x, c) in ((1770, PINK), (1840, SKY), (1900, BUTTER)):
        d.circle(x, 1150, 42, fill=c, stroke=OUT, sw=5)
        d.path("M%d 1130 q20 14 40 0" % (x - 20), stroke=OUT, sw=3)
    bookshelf(d, -1160, 600, 1280, 4)
    # a round rug on either side of the bed
    d.ellipse(-560, 1500, 300, 90, fill="#5a4a8a", stroke=OUT, sw=5)
    d.ellipse(1680, 1500, 320, 90, fill="#5a4a8a", stroke=OUT, sw=5)
    fill_all(d, "#0d1030", opacity=0.25)
    fade_wide(d)


def hallway(d):
    """Intro01: the hall by the half-open door."""
    room(d, "#3a3a70", "#4a3c6a", 1180)
    night_window(d, 1560, 560, 5)
    # the coat rack with a hat, the mat and a pair of slippers by the door
    d.line(-200, 420, -200, 1220, stroke=OUT, sw=22)
    d.line(-200, 420, -200, 1220, stroke="#a86a3d", sw=12)
    d.ellipse(-200, 1224, 90, 20, fill="#8f5532", stroke=OUT, sw=5)
    for sx in (-1, 1):
        d.line(-200, 460, -200 + sx * 70, 420, stroke=OUT, sw=10)
    d.path("M-300 470 Q-200 380 -100 470 Z", fill=CORAL, stroke=OUT, sw=5)
    d.rect(-330, 462, 260, 22, 10, fill=CORAL, stroke=OUT, sw=5)
    d.rect(-120, 1230, 330, 60, 24, fill="#c06a5a", stroke=OUT, sw=5)
    for x in (-560, -440):
        d.path("M%d 1270 q0 -40 50 -40 q50 0 50 40 z" % x, fill=PINK, stroke=OUT, sw=5)
    frame_picture(d, -780, 560, 260, 220, "#4a4f8f", lambda x, y: paw_print(d, x, y, 1.0, fill=PINK))
    bookshelf(d, 1820, 640, 1340, 6)
    maps.plant(d, -1020, 1170)
    fade_wide(d)


def pantry(d):
    """Intro02: the kitchen wall with the shelf the can stands on."""
    room(d, "#4a4078", "#5a4a70", 1120)
    # more shelves along the wall, jars and cans on them
    for (sx, flip) in ((1160, 0), (1500, 1), (-420, 1), (-780, 0)):
        for k, y in enumerate((520, 820)):
            maps.shelf(d, sx, y, k, flip)
    night_window(d, -1020, 420, 7)
    maps.plant(d, 1900, 1050)
    d.rect(-300, 1000, 200, 200, 20, fill="#c98a55", stroke=OUT, sw=OUT_W)
    d.rect(-300, 1000, 200, 40, 12, fill="#a86a3d", stroke=OUT, sw=5)
    d.ellipse(-200, 1210, 130, 18, fill="#000000", opacity=0.15)
    fade_wide(d)


def rays_page(outer, cx, cy, offset, half, opacity, seed):
    """A page of the can in its rays (Intro03, IntroCanOpened): the picture's radial glow ends in
    `outer` at its edges, and the rays and sparkles carry on into it."""
    def draw(d):
        fill_all(d, outer)
        rays(d, cx, cy, offset, half, opacity)
        scatter_sparkles(d, seed, 14, [WHITE, "#fff6a8"])
        fade_wide(d)
    return draw


def asking(d):
    """Intro04: the striped wall the cat asks in front of."""
    fill_all(d, "#f6dcc0")
    stripes(d, Y1)
    frame_picture(d, -420, 520, 260, 300, CREAM, lambda x, y: fish(d, x, y, 1.6, fill=SKY))
    frame_picture(d, 1500, 700, 240, 240, CREAM, lambda x, y: paw_print(d, x, y, 1.1, fill=CORAL))
    d.circle(-900, 300, 80, fill=CREAM, stroke=OUT, sw=OUT_W)
    d.line(-900, 300, -900, 246, stroke=OUT, sw=7)
    d.line(-900, 300, -860, 320, stroke=OUT, sw=7)
    d.circle(-900, 300, 9, fill=OUT)
    for (sx, flip) in ((1800, 0), (-1100, 1)):
        maps.shelf(d, sx, 1000, 0, flip)
    for (x, y, s) in ((-200, 1000, 1.2), (1300, 260, 1.0), (1980, 420, 1.4)):
        story.qmark(d, x, y, s * 0.6, col=BUTTER)
    fade_wide(d)


def cafe_floor(d, y0):
    """The cafe's floorboards from y0 down, their lines in step with the map's (every 90 px from
    y 1180)."""
    d.rect(X0, y0, X1 - X0, Y1 - y0, 0, fill="#b9794a")
    for y in range(1180, Y1, 90):
        if y > y0:
            d.line(X0, y, X1, y, stroke="#9a5f37", sw=4)


def cafe_morning(d):
    """Intro05: the cafe's first morning, as the play map's morning continues, and the counter on to
    the sides with two more cats come for a can."""
    wide.cafe(d, maps.TIMES[0], 0)
    cafe_floor(d, wide.MAP_BOTTOM - 2)
    for (x, c, m) in ((-240, "#3a3030", None), (1320, "#f4c7a0", "stripes")):
        story.cat(d, x, 1250, 1.0, body=c, mark=m, eyes="happy", tail=-1 if x > W else 1)
    with d.group(tr(0, 1120)):
        wide.counter_wide(d)
    # under the counter's foot (at y 1840 here) the cafe's floor, as in the picture
    cafe_floor(d, 1840)
    for (x, y) in ((-640, 520), (1700, 200), (-1000, -120), (1500, -200)):
        sparkle(d, x, y, 1.4, fill="#fff6a8")
    fade_wide(d)


def eating(d):
    """IntroCatEating: the striped wall and the wooden floor the cat eats on."""
    fill_all(d, "#f6dcc0")
    stripes(d, 1280)
    d.rect(X0, 1280, X1 - X0, Y1 - 1280, 0, fill="#c98a55")
    d.rect(X0, 1270, X1 - X0, 24, 0, fill="#a86a3d")
    for y in range(1380, Y1, 110):
        d.line(X0, y, X1, y, stroke="#a86a3d", sw=4, opacity=0.6)
    for (x, y, s) in ((-300, 420, 1.3), (-820, 760, 1.0), (1400, 380, 1.1), (1860, 820, 1.4), (300, -200, 0.9),
                      (900, -120, 1.1), (-1060, 200, 0.8), (2140, 300, 0.9)):
        heart(d, x, y, s)
    for (x, y) in ((-560, 1010), (1330, 620), (1700, 1080)):
        d.path("M%d %d q30 -30 60 0 q30 30 60 0" % (x, y), stroke=OUT, sw=8)
    maps.plant(d, -700, 1190)
    fade_wide(d)


# ---------------------------------------------------------------- the title
def shop(d, x, w, wall, awning, top=640):
    """A little shop beside the cafe, its front from `top` down behind the counter."""
    d.rect(x, top, w, H - top + 40, 24, fill=wall, stroke=OUT, sw=OUT_W)
    d.rect(x - 20, top - 40, w + 40, 50, 20, fill="#a86a3d", stroke=OUT, sw=OUT_W)
    # an upper window with a flower box
    cx = x + w / 2
    d.rect(cx - 110, top + 60, 220, 160, 80, fill=d.lin([(0, "#8fd3f7"), (1, "#dff3ff")]), stroke=OUT, sw=OUT_W)
    d.line(cx, top + 60, cx, top + 220, stroke=OUT, sw=5)
    d.rect(cx - 130, top + 220, 260, 40, 12, fill="#c98a55", stroke=OUT, sw=5)
    for k in range(5):
        d.circle(cx - 100 + k * 50, top + 214, 16, fill=[PINK, BUTTER, CORAL, LAV, PINK][k], stroke=OUT, sw=3)
    # the awning over the shop window, scalloped as the cafe's
    n = int(w // 120)
    aw = w / n
    ay = top + 320
    for k in range(n):
        d.rect(x + k * aw, ay, aw, 110, 0, fill=awning if k % 2 == 0 else WHITE)
    pts = "M%s %d " % (f(x), ay + 110)
    for k in range(n):
        pts += "Q%s %d %s %d " % (f(x + k * aw + aw / 2), ay + 160, f(x + (k + 1) * aw), ay + 110)
    d.path(pts, stroke=OUT, sw=OUT_W)
    d.rect(x, ay, w, 110, 0, stroke=OUT, sw=OUT_W)
    d.rect(x + 40, ay + 150, w - 80, 300, 18, fill="#ffe9a8", stroke=OUT, sw=OUT_W)


def street_tree(d, x, y):
    d.rect(x - 18, y - 220, 36, 260, 12, fill="#a86a3d", stroke=OUT, sw=5)
    for (dx, dy, r) in ((0, -320, 130), (-90, -250, 90), (90, -250, 90)):
        d.circle(x + dx, y + dy, r, fill="#7fc66e", stroke=OUT, sw=5)
    for (dx, dy) in ((-40, -360), (50, -300), (-80, -240)):
        d.circle(x + dx, y + dy, 14, fill=CORAL, stroke=OUT, sw=3)


def title_back_wide(d):
    d.rect(X0, Y0, X1 - X0, EY + 2, 0, fill="#8fd3f7")
    d.rect(X0, 0, X1 - X0, H, 0, fill=d.lin([(0, "#8fd3f7"), (0.5, "#dff3ff"), (1, "#fff0d2")]))
    for (x, y, s) in ((-400, 200, 1.0), (-1000, 420, 0.8), (1400, 300, 1.1), (2000, 140, 0.8), (500, -220, 0.9),
                      (-700, -160, 0.7), (1700, -240, 0.8)):
        maps.cloud(d, x, y, s)
    # the picture's row of sparkles above the awning runs on along the street
    for k in list(range(-16, 0)) + list(range(14, 30)):
        sparkle(d, 60 + k * 75, 760 + (k % 3) * 20, 0.5, fill=WHITE, opacity=0.8)
    shop(d, -620, 520, "#d9f2e6", MINT)
    shop(d, -1240, 540, "#efe6fb", LAV, top=700)
    shop(d, 1160, 520, "#fff1c9", BUTTER)
    shop(d, 1780, 540, "#ffe3e8", PINK, top=700)
    for x in (-660, 1720):
        street_tree(d, x, 1220)


def title_front_wide(d):
    with d.group(tr(0, 1200)):
        wide.counter_wide(d)
    with d.group(tr(0, 1195)):
        wide.tablecloth_wide(d, 0)
    story.can_at(d, -300, 1400, 0.55, "Gauge")
    story.can_at(d, 1400, 1400, 0.55, "Touch")
    with story.place(d, -700, 1340, 0.8, 200, 200):
        items.treat_stick(d, 100, 104, 0.95, -12, GOLD)
    for (x, y) in ((-980, 1300), (1760, 1260)):
        sparkle(d, x, y, 1.2, fill="#fff6a8")


def make(save_):
    def one(path, desc, draw, *more):
        d = Doc(W + 2 * EX, H + 2 * EY)
        d.open(tr(EX, EY))
        draw(d)
        for m in more:
            m(d)
        d.close()
        name = path.split("/")[-1]
        save_(d, path + "Wide", desc, "drawn behind %s, which sits on it at x %d-%d, y %d-%d" % (name, EX, EX + W, EY, EY + H))

    one("Images/Title/TitleBack", "the title's sky and the street of little shops beside the cafe, past the screen",
        title_back_wide)
    one("Images/Title/TitleFront", "the title's counter, its tablecloth and a few cans on along the street, past the "
        "screen (transparent above the counter)", title_front_wide)
    one("Images/Title/Title", "the whole title picture past the screen: sky, shops, the counter on along the street",
        title_back_wide, title_front_wide)
    one("Images/Intro/Intro00", "intro 1 past the screen: the dark bedroom, a nightstand, a wardrobe, a bookshelf",
        bedroom)
    one("Images/Intro/Intro01", "intro 2 past the screen: the hall by the door, a coat rack, slippers, a window", hallway)
    one("Images/Intro/Intro02", "intro 3 past the screen: the kitchen wall with more shelves of jars", pantry)
    one("Images/Intro/Intro03", "intro 4 past the screen: the can's rays and sparkles on into the dark",
        rays_page("#2c2a58", 540, 700, 0, 0.06, 0.12, 21))
    one("Images/Intro/Intro04", "intro 5 past the screen: the striped wall with pictures and question marks", asking)
    one("Images/Intro/Intro05", "intro 6 past the screen: the cafe's morning, two more cats at the counter",
        cafe_morning)
    one("Images/Intro/IntroCanOpened", "intro 4b past the screen: the warm rays on into the dusk",
        rays_page("#5a3a58", 540, 720, 11, 0.07, 0.16, 22))
    one("Images/Intro/IntroCatEating", "intro 4c past the screen: the striped wall with hearts, the wooden floor",
        eating)
