"""Counter, tablecloths, currencies, treats and their buttons, the TV and its cool-down overlay."""
import math
import random
from common import *
from cans import treat_stick


def counter(d, cut=False):
    """cut: the front edge's rounded ends lie past the picture's sides, so a continuation of the
    counter (a wider screen's) runs on from it without a notch."""
    W = 1080
    d.rect(0, 0, W, 430, 0, fill=d.lin([(0, "#b9794a"), (1, "#d99a63")]))
    for i, y in enumerate(range(0, 430, 86)):
        d.line(0, y, W, y, stroke="#9a5f37", sw=4, opacity=0.6)
        rnd = random.Random(i)
        for _ in range(5):
            x = rnd.uniform(40, 1000)
            d.path("M%s %s q40 -8 90 0" % (f(x), f(y + rnd.uniform(25, 60))), stroke="#f0b985", sw=4, opacity=0.5)
    if cut:
        d.rect(-60, 410, W + 120, 60, 30, fill=d.lin([(0, "#e8ad76"), (1, "#a86a3d")]), stroke=OUT, sw=OUT_W)
    else:
        d.rect(0, 410, W, 60, 30, fill=d.lin([(0, "#e8ad76"), (1, "#a86a3d")]), stroke=OUT, sw=OUT_W)
    d.rect(0, 466, W, 254, 0, fill=d.lin([(0, "#8f5532"), (1, "#a86a3d")]))
    for x in range(0, W, 135):
        d.rect(x + 10, 486, 115, 180, 18, fill="#b57645", stroke="#7a4526", sw=5)
        d.path("M%d 500 L%d 650" % (x + 36, x + 36), stroke="#d09466", sw=5, opacity=0.5)
    d.rect(0, 680, W, 40, 0, fill="#6e3f24")
    d.line(0, 0, W, 0, stroke=OUT, sw=4)


# The three tablecloths' cloth and hem colours.
CLOTHS = [("#fff6ec", "#e85d5d"), ("#c9f0e1", "#7ccfb2"), ("#7b5cc9", "#ffc93c")]


def tablecloth(d, k):
    W, H = 1080, 540
    base, hem = CLOTHS[k]
    # draped front edge with a scalloped hem
    hem_y = 470
    pts = "M0 0 L%d 0 L%d %d " % (W, W, hem_y)
    n = 12
    w = W / n
    for i in range(n):
        x0 = W - i * w
        pts += "Q%s %s %s %s " % (f(x0 - w / 2), f(hem_y + 70), f(x0 - w), f(hem_y))
    pts += "Z"
    d.path(pts, fill=base, stroke=OUT, sw=OUT_W)
    if k == 0:
        for x in range(0, W, 72):
            d.rect(x, 0, 36, 470, 0, fill="#e85d5d", opacity=0.45)
        for y in range(0, 470, 72):
            d.rect(0, y, W, 36, 0, fill="#e85d5d", opacity=0.45)
    elif k == 1:
        base, hem = "#c9f0e1", "#7ccfb2"
    else:
        base, hem = "#7b5cc9", "#ffc93c"
    # draped front edge with a scalloped hem
    hem_y = 470
    pts = "M0 0 L%d 0 L%d %d " % (W, W, hem_y)
    n = 12
    w = W / n
    for i in range(n):
        x0 = W - i * w
        pts += "Q%s %s %s %s " % (f(x0 - w / 2), f(hem_y + 70), f(x0 - w), f(hem_y))
    pts += "Z"
    d.path(pts, fill=base, stroke=OUT, sw=OUT_W)
    if k == 0:
        for x in range(0, W, 72):
            d.rect(x, 0, 36, 470, 0, fill="#e85d5d", opacity=0.45)
        for y in range(0, 470, 72):
            d.rect(0, y, W, 36, 0, fill="#e85d5d", opacity=0.45)
        # wipe the gingham outside the hem by redrawing the scallop gaps in transparent-free way:
        # the gaps are filled by the counter, so repaint them with nothing (they stay under the hem line)
        for i in range(n):
            x0 = W - i * w
            d.path("M%s %s Q%s %s %s %s L%s 540 L%s 540 Z" % (f(x0), f(hem_y), f(x0 - w / 2), f(hem_y + 70),
                                                           f(x0 - w), f(hem_y), f(x0 - w), f(x0)),
                   fill="#fff6ec", opacity=0)
    elif k == 1:
        rnd = random.Random(1)
        for y in range(40, 460, 90):
            for x in range(40 + (y // 90 % 2) * 60, W, 120):
                d.circle(x, y, 16, fill=WHITE, opacity=0.85)
        for i in range(n):
            x = w / 2 + i * w
            d.circle(x, hem_y + 22, 12, fill=WHITE, stroke=hem, sw=4)
    else:
        for y in range(60, 460, 110):
            for x in range(60 + (y // 110 % 2) * 90, W, 180):
                fish(d, x, y, 0.7, fill="#ffd86b")
        d.rect(0, 430, W, 18, 0, fill=hem)
    d.path("M0 418 L%d 418" % W, stroke=WHITE, sw=6, opacity=0.35)
    d.path(pts, stroke=OUT, sw=OUT_W)
    if k == 2:
        for i in range(n + 1):
            x = i * w
            d.line(x, hem_y, x, hem_y + 40, stroke=hem, sw=6)
            d.circle(x, hem_y + 50, 12, fill=hem, stroke=OUT, sw=4)


def heart(d, cx, cy, s, full=True):
    if full:
        d.path(heart_path(cx, cy + 4 * s / 50, s), fill=d.lin([(0, "#ff8f8f"), (1, "#e8434e")]), stroke=OUT, sw=OUT_W)
        d.ellipse(cx - s * 0.45, cy - s * 0.32, s * 0.2, s * 0.13, fill=WHITE, opacity=0.8)
    else:
        d.path(heart_path(cx, cy + 4 * s / 50, s), fill="#d8cfc8", stroke=OUT, sw=OUT_W)
        d.path(heart_path(cx, cy + 4 * s / 50, s * 0.62), fill="#c2b6ad")


def coin(d, cx, cy, r):
    d.circle(cx, cy + r * 0.08, r, fill="#d08a1c", stroke=OUT, sw=OUT_W)
    d.circle(cx, cy, r, fill=d.lin([(0, "#ffe88a"), (1, "#f4b328")]), stroke=OUT, sw=OUT_W)
    d.circle(cx, cy, r * 0.72, stroke="#d9961f", sw=5)
    paw_print(d, cx, cy + r * 0.05, r / 70.0, fill="#d9961f")
    d.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - r * 0.6), f(cy - r * 0.45), f(r * 0.75), f(r * 0.75), f(cx), f(cy - r * 0.78)),
           stroke=WHITE, sw=6, opacity=0.8)


def diamond(d, cx, cy, s):
    top, mid, bot = cy - 0.62 * s, cy - 0.2 * s, cy + 0.8 * s
    L, R = cx - s, cx + s
    d.poly([(cx - 0.55 * s, top), (cx + 0.55 * s, top), (R, mid), (cx, bot), (L, mid)], fill="#5fc8f5", stroke=OUT, sw=OUT_W)
    d.poly([(cx - 0.55 * s, top), (cx - 0.2 * s, mid), (L, mid)], fill="#b6ecff")
    d.poly([(cx - 0.2 * s, mid), (cx + 0.2 * s, mid), (cx, bot)], fill="#8fdcff")
    d.poly([(cx + 0.55 * s, top), (R, mid), (cx + 0.2 * s, mid)], fill="#3aa7e0")
    d.poly([(cx - 0.55 * s, top), (cx + 0.55 * s, top), (cx + 0.2 * s, mid), (cx - 0.2 * s, mid)], fill="#dff7ff")
    d.poly([(cx + 0.2 * s, mid), (R, mid), (cx, bot)], fill="#2f93cf")
    d.poly([(cx - 0.55 * s, top), (cx + 0.55 * s, top), (R, mid), (cx, bot), (L, mid)], stroke=OUT, sw=OUT_W)
    sparkle(d, cx - 0.45 * s, cy - 0.45 * s, s / 90.0, fill=WHITE)


def toy(d, cx, cy, s=1.0):
    with d.group(tr(cx, cy, s)):
        d.path("M-70 80 Q-10 -20 40 -60", stroke="#a86a3d", sw=12)
        d.path("M-70 80 Q-10 -20 40 -60", stroke="#e0a060", sw=5)
        d.path("M40 -60 Q70 -40 60 10", stroke=OUT, sw=4)
        with d.group(tr(58, 22, 0.9, 100)):
            fish(d, 0, 0, 1.0, fill=PINK)
        for a, c in ((-30, SKY), (0, BUTTER), (30, MINT)):
            with d.group(tr(40, -60, None, a - 60)):
                d.path("M0 0 Q12 -30 0 -62 Q-12 -30 0 0Z", fill=c, stroke=OUT, sw=4)
        d.circle(40, -60, 9, fill=CORAL, stroke=OUT, sw=4)


def tv(d, asleep):
    d.line(100, 60, 70, 14, stroke=OUT, sw=7)
    d.line(160, 60, 196, 10, stroke=OUT, sw=7)
    d.circle(70, 14, 10, fill=CORAL, stroke=OUT, sw=5)
    d.circle(196, 10, 10, fill=CORAL, stroke=OUT, sw=5)
    d.path("M40 64 L64 30 L92 60Z", fill="#e79a6a", stroke=OUT, sw=5)
    d.path("M220 64 L196 30 L168 60Z", fill="#e79a6a", stroke=OUT, sw=5)
    d.rect(12, 56, 236, 170, 40, fill=d.lin([(0, "#ffcf8a"), (1, "#f39c57")]), stroke=OUT, sw=OUT_W)
    scr = "#3a4a5a" if asleep else None
    d.rect(34, 76, 150, 124, 28, fill=scr or d.lin([(0, "#bff0ff"), (1, "#74c9ec")]), stroke=OUT, sw=OUT_W)
    d.circle(214, 106, 12, fill=CREAM, stroke=OUT, sw=4)
    d.circle(214, 146, 12, fill=CREAM, stroke=OUT, sw=4)
    d.rect(204, 172, 22, 10, 4, fill=OUT, opacity=0.6)
    d.rect(50, 222, 30, 16, 6, fill=OUT)
    d.rect(180, 222, 30, 16, 6, fill=OUT)
    if asleep:
        d.path("M62 142 Q80 130 96 142", stroke="#9fb4c8", sw=6)
        d.path("M120 142 Q138 130 154 142", stroke="#9fb4c8", sw=6)
        for (x, y, s) in ((150, 96, 22), (176, 66, 15)):
            d.poly([(x, y), (x + s, y), (x, y + s), (x + s, y + s)], stroke="#ffffff", sw=5, closed=False)
    else:
        d.circle(109, 138, 40, fill=WHITE, opacity=0.85)
        d.path("M96 114 L134 138 L96 162Z", fill=CORAL, stroke=OUT, sw=5)
        d.path("M48 96 Q60 84 80 86", stroke=WHITE, sw=6, opacity=0.8)
        sparkle(d, 236, 40, 0.6, fill="#fff39a")


def item_button(d, ring, inner):
    d.circle(100, 106, 92, fill="#000000", opacity=0.18)
    d.circle(100, 98, 92, fill=ring, stroke=OUT, sw=OUT_W)
    d.circle(100, 98, 74, fill=inner, stroke=shade(ring, 0.25), sw=4)
    d.path("M44 68 A70 70 0 0 1 110 30", stroke=WHITE, sw=8, opacity=0.7)


def make(save_):
    d = Doc(1080, 720)
    counter(d)
    save(d, "Images/Table/Counter", "the counter in front of the cats: wood top (upper 430 px) and front panel",
         "bottom centre; it stands on the bottom edge of the screen, its top edge at reference y 1200 from the top")
    for k in range(3):
        d = Doc(1080, 540)
        tablecloth(d, k)
        desc = ["red gingham (the starting cloth, '기본 식탁보')", "mint with white dots and a bobble hem",
                "royal purple with gold fish and tassels"][k]
        save(d, "Images/Table/Tablecloth%d" % k, "tablecloth %d on the counter top ('tablebo'), also the store "
             "picture: %s" % (k, desc), "top centre; its top edge on the counter's top edge (it hangs 110 px over "
             "the front)")
    d = Doc(120, 120)
    heart(d, 60, 58, 50)
    save(d, "Images/Item/Heart", "a full heart", "centre; shown at 60-120 px")
    d = Doc(120, 120)
    heart(d, 60, 58, 50, False)
    save(d, "Images/Item/HeartEmpty", "an empty (lost) heart", "centre")
    d = Doc(120, 120)
    coin(d, 60, 58, 50)
    save(d, "Images/Item/Gold", "gold coin ('냥') with a paw", "centre; shown at 60-120 px")
    d = Doc(120, 120)
    diamond(d, 60, 58, 50)
    save(d, "Images/Item/Diamond", "a blue diamond", "centre; shown at 60-120 px")
    d = Doc(200, 200)
    toy(d, 100, 110, 0.92)
    save(d, "Images/Item/catToy", "'catToy': a teaser wand with feathers and a fish", "centre; about 140 px on a button")
    d = Doc(200, 200)
    treat_stick(d, 100, 104, 0.95, 12, GOLD)
    save(d, "Images/Item/GoldChuhr", "'GoldChuhr': one golden lickable treat stick", "centre")
    d = Doc(200, 200)
    treat_stick(d, 62, 112, 0.78, -22, "#ff9f43")
    treat_stick(d, 138, 112, 0.78, 22, "#ff9f43")
    treat_stick(d, 100, 100, 0.84, 0, GOLD)
    d.path("M40 150 Q100 176 160 150", stroke=CORAL, sw=14)
    d.circle(100, 160, 12, fill=CORAL, stroke=OUT, sw=4)
    save(d, "Images/Item/GoldChuhr2", "'GoldChuhr2': a bundle of three treat sticks tied with a ribbon", "centre")
    d = Doc(200, 200)
    for i, a in enumerate((-40, -20, 0, 20, 40)):
        treat_stick(d, 100 + a * 1.25, 104 + abs(a) // 3, 0.6, a, ["#b58cff", GOLD, "#ff7aa8", GOLD, "#b58cff"][i], rich=1)
    d.rect(34, 132, 132, 60, 16, fill="#7b5cc9", stroke=OUT, sw=OUT_W)
    d.rect(34, 132, 132, 18, 8, fill="#9d82e0")
    diamond(d, 100, 164, 20)
    sparkle(d, 30, 40, 0.8, fill="#fff39a")
    sparkle(d, 176, 54, 0.6, fill=WHITE)
    save(d, "Images/Item/GreatChuhr", "'GreatChuhr': the deluxe box of five sparkling treat sticks with a diamond",
         "centre")
    d = Doc(200, 200)
    item_button(d, "#ffb25c", CREAM)
    save(d, "Images/Item/ItemButton", "round play-screen button face for the toy and the treats (icon on top, "
         "count badge at its lower right)", "centre; shown at 180-200 px")
    d = Doc(200, 200)
    item_button(d, "#a88be8", "#f3eeff")
    save(d, "Images/Item/ItemButtonDia", "round button face for the deluxe treat ('ItemButtonDiaCh')", "centre")
    d = Doc(200, 200)
    item_button(d, "#c8bdb5", "#eee8e4")
    save(d, "Images/Item/ItemButtonOff", "round button face when the button is not interactable (count 0)", "centre")
    d = Doc(90, 64)
    d.rect(4, 4, 82, 56, 28, fill=RED, stroke=OUT, sw=5)
    d.rect(14, 10, 50, 12, 6, fill=WHITE, opacity=0.4)
    save(d, "Images/Item/CountBadge", "small red pill behind a button's count text ('Text' child)",
         "centre; at the button's lower right, text white 36-40 px")
    d = Doc(260, 240)
    tv(d, False)
    save(d, "Images/Item/광고보기", "the rewarded-video TV: a cat-eared TV with a play symbol (inviting)",
         "centre; shown at about 200x185 px")
    d = Doc(260, 240)
    tv(d, True)
    save(d, "Images/Item/광고보기_z", "the same TV switched off and asleep, with 'z' marks", "centre; same place and size")
    d = Doc(200, 200)
    d.circle(100, 100, 96, fill="#2b1d18", opacity=0.55)
    save(d, "Images/UI/CoolDown", "ad cool-down overlay: a dark translucent disc for the radial fill over the TV",
         "centre; over the TV's centre, about 190 px")
