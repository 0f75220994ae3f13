"""The five cans: bodies, open states, rings, marks, crack pieces, guides, plus the shared bar,
stamps and the paw-hit flash."""
import math
import random
from common import *

CW, CH = 480, 500          # every can display and its overlays share this canvas
LX, LY = 240, 230          # lid centre
RX, RY = 200, 125          # lid radii
BH = 120                   # visible wall height
PIV = "centre of the 480x500 canvas; the lid centre is 20 px above it"

# ten drag points on an arc around the lid, clockwise from the left
DRAG_RX, DRAG_RY = 172, 104
DRAG_PTS = []
for _i in range(10):
    _a = math.radians(180 + _i * (300.0 / 9))
    DRAG_PTS.append((LX + DRAG_RX * math.cos(_a), LY + DRAG_RY * math.sin(_a)))

SLICE_Y = LY + 6
SLICE_X0, SLICE_X1 = LX - 150, LX + 150
TOUCH_RING = (LX, LY + 62)
HAND_TIP = (90, 16)         # fingertip of the guide hand inside its 200x200 picture

LABELS = {
    "Touch": (CORAL, "#ffe1d6"),
    "Slice": (TEAL, "#d9f6f3"),
    "Drag": (LAV, "#f0eaff"),
    "Gauge": (ORANGE, "#fff0d6"),
}


def can_body(d, label, band2, lidfill=None):
    d.ellipse(LX, LY + BH + RY - 8, RX + 18, 34, fill="#000000", opacity=0.15)
    metal = d.lin([(0, "#9aa6b4"), (0.25, "#e8eef5"), (0.55, "#c3ccd7"), (1, "#8a95a3")], 0, 0, 1, 0)
    x0, x1 = LX - RX, LX + RX
    d.path("M%d %d L%d %d A%d %d 0 0 0 %d %d L%d %d Z" % (x0, LY, x0, LY + BH, RX, RY, x1, LY + BH, x1, LY),
           fill=metal, stroke=OUT, sw=OUT_W)
    lab = d.lin([(0, shade(label, 0.15)), (0.3, shade(label, -0.25)), (0.7, label), (1, shade(label, 0.25))], 0, 0, 1, 0)
    d.path("M%d %d A%d %d 0 0 0 %d %d L%d %d A%d %d 0 0 1 %d %d Z" % (
        x0, LY + 22, RX, RY, x1, LY + 22, x1, LY + 100, RX, RY, x0, LY + 100), fill=lab)
    d.path("M%d %d A%d %d 0 0 0 %d %d" % (x0, LY + 40, RX, RY, x1, LY + 40), stroke=band2, sw=5, opacity=0.8)
    d.path("M%d %d A%d %d 0 0 0 %d %d" % (x0, LY + 84, RX, RY, x1, LY + 84), stroke=band2, sw=5, opacity=0.8)
    fish(d, LX - 4, LY + RY + 62, 0.9, fill=band2)
    paw_print(d, LX - 120, LY + RY + 34, 0.45, fill=band2)
    paw_print(d, LX + 122, LY + RY + 34, 0.45, fill=band2)
    d.path("M%d %d L%d %d A%d %d 0 0 0 %d %d L%d %d" % (x0, LY, x0, LY + BH, RX, RY, x1, LY + BH, x1, LY),
           stroke=OUT, sw=OUT_W)
    # lid
    rim = d.lin([(0, "#f4f7fb"), (1, "#aab4c0")])
    d.ellipse(LX, LY, RX, RY, fill=rim, stroke=OUT, sw=OUT_W)
    inner = lidfill or d.lin([(0, "#c9d2dc"), (0.6, "#e9eef4"), (1, "#f8fbff")])
    d.ellipse(LX, LY + 4, RX - 22, RY - 16, fill=inner, stroke="#8a95a3", sw=4)
    d.ellipse(LX, LY + 6, RX - 58, RY - 42, stroke="#ffffff", sw=5, opacity=0.7)
    d.ellipse(LX, LY + 8, RX - 60, RY - 44, stroke="#9aa6b4", sw=3, opacity=0.6)
    d.path("M%d %d Q%d %d %d %d" % (LX - 150, LY - 40, LX - 90, LY - 98, LX, LY - 104),
           stroke="#ffffff", sw=8, opacity=0.8)


def open_can(d, label, band2, sparkles=True):
    # peeled lid standing behind the can
    with d.group(tr(LX + 10, LY - 112, None, -6)):
        d.ellipse(0, 0, RX - 30, 62, fill=d.lin([(0, "#f8fbff"), (1, "#b6c0cc")]), stroke=OUT, sw=OUT_W)
        d.ellipse(0, 4, RX - 70, 36, stroke="#9aa6b4", sw=4)
    d.path("M%d %d Q%d %d %d %d" % (LX - 60, LY - 80, LX - 20, LY - 110, LX + 60, LY - 100), stroke=OUT, sw=4, opacity=0.3)
    can_body(d, label, band2, lidfill="#7b4a3a")
    # food
    d.ellipse(LX, LY + 6, RX - 30, RY - 26, fill=d.lin([(0, "#e0705f"), (1, "#ffb49a")]))
    rnd = random.Random(label)
    for _ in range(16):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(0, 0.78)
        x = LX + math.cos(a) * (RX - 60) * r
        y = LY + 10 + math.sin(a) * (RY - 50) * r
        d.ellipse(x, y, rnd.uniform(18, 30), rnd.uniform(10, 16), fill=rnd.choice(["#ffc2ad", "#f79a84", "#ffd8c8"]),
                  stroke="#c85a48", sw=3)
    d.path("M%d %d Q%d %d %d %d" % (LX - 90, LY - 30, LX - 40, LY - 52, LX + 20, LY - 50), stroke="#ffffff", sw=7, opacity=0.6)
    d.ellipse(LX, LY + 6, RX - 30, RY - 26, stroke="#a04a3c", sw=4)
    if sparkles:
        sparkle(d, LX - 150, LY - 60, 1.1, fill="#fff6a8")
        sparkle(d, LX + 168, LY - 30, 0.8, fill="#ffffff")
        sparkle(d, LX + 120, LY - 150, 0.7, fill="#fff6a8")


def ring_tab(d, x, y, s=1.0, rot=0):
    """Pull ring; its rivet is at (x, y), the loop hangs toward +y."""
    with d.group(tr(x, y, s, rot)):
        g = d.lin([(0, "#ffffff"), (1, "#b0bac6")])
        d.path("M-34 -14 Q-40 -30 0 -30 Q40 -30 34 -14 L40 46 Q40 76 0 76 Q-40 76 -40 46 Z", fill=g, stroke=OUT, sw=OUT_W)
        d.rect(-20, 14, 40, 46, 16, fill="#7d8896", stroke=OUT, sw=4)
        d.circle(0, -12, 11, fill="#dfe5ec", stroke=OUT, sw=4)
        d.path("M-26 -20 Q0 -26 24 -20", stroke="#ffffff", sw=4, opacity=0.9)


def guide_touch(d, x, y, with_hand=True):
    ripples(d, x, y, 44, 2, col="#fff3a0", sw=8)
    if with_hand:   # the tutorial's still picture; the play guide animates a hand of its own
        hand(d, x + 10, y + 14, 0.9, -18)


def make(root_save):
    # ---- touch ----
    for kind in ("Touch", "Slice", "Drag", "Gauge"):
        lab, b2 = LABELS[kind]
        d = Doc(CW, CH)
        if kind == "Gauge":
            gauge_can(d)
        else:
            can_body(d, lab, b2)
        if kind == "Slice":
            slice_groove(d)
        if kind == "Touch":
            ring_tab(d, *TOUCH_RING)
        save(d, "Images/Can/%sCan" % kind, "%s can, closed%s" % (kind.lower(),
             " (the touch can includes its ring; the collider 'CanRing' sits on it)" if kind == "Touch" else ""),
             PIV)
        d = Doc(CW, CH)
        open_can(d, lab, b2)
        save(d, "Images/Can/%sCanOpen" % kind, "'OpenCan' child of the %s can display: the opened can with food; "
             "drawn over the closed can at the same place" % kind.lower(), PIV)

    d = Doc(160, 160)
    ring_tab(d, 80, 48, 1.3)
    save(d, "Images/Can/Ring", "ring tab alone (for the slice can's 'SliceCanRing' overlay, or a separate touch ring); "
         "rivet at (80,48)", "centre; place the centre 62 px below the lid centre for the touch can")

    d = Doc(CW, CH)
    guide_touch(d, TOUCH_RING[0], TOUCH_RING[1] + 40, with_hand=False)
    save(d, "Images/Can/TouchGuide", "'TouchUI' of the touch can: ripples round the ring (the game moves "
         "'Images/Can/GuideHand' over it)", PIV)

    # ---- slice ----
    d = Doc(CW, CH)
    with d.group(tr(SLICE_X0 - 8, SLICE_Y, 1.0, -90)):
        ring_tab(d, 0, 0, 1.0)
    save(d, "Images/Can/SliceRing", "'SliceCanRing': the ring at the left end of the slice path (collider 'CanRing' "
         "about 70x70 at x-150,y+6 from the lid centre, i.e. (-158,-14) from the pivot)", PIV)
    d = Doc(120, 120)
    d.circle(60, 60, 48, fill="#fff39a", opacity=0.6)
    d.circle(60, 60, 30, fill=GOLD, stroke=OUT, sw=OUT_W)
    sparkle(d, 60, 60, 0.8, fill=WHITE)
    save(d, "Images/Can/SliceStartMark", "slice start mark (child 0 of 'sliceCanOpenImg'): a glowing dot", 
         "centre; put it at the path start, lid centre + (-150, +6)")
    d = Doc(CW, CH)
    slice_cut(d)
    save(d, "Images/Can/SliceCut", "slice cut (child 1 of 'sliceCanOpenImg', optional): the opened slit along the "
         "path", PIV)
    d = Doc(150, 150)
    d.circle(75, 75, 62, fill="#fff39a", opacity=0.55)
    star(d, 75, 75, 52, fill=GOLD)
    save(d, "Images/Can/SliceEndMark", "slice end mark (child 2 of 'sliceCanOpenImg'): a gold star over the target",
         "centre; put it at the path end, lid centre + (+150, +6); collider 'SliceEndPoint' about 90x90 there")
    d = Doc(CW, CH)
    for i in range(4):
        x = SLICE_X0 + 40 + i * 62
        arrow_head(d, x, SLICE_Y - 2, 0, 22, fill="#fff3a0")
    d.path("M%d %d Q%d %d %d %d" % (SLICE_X0, SLICE_Y + 80, LX, SLICE_Y + 120, SLICE_X1 - 20, SLICE_Y + 80),
           stroke="#fff3a0", sw=12, opacity=0.9)
    arrow_head(d, SLICE_X1 - 10, SLICE_Y + 74, -20, 36, fill="#fff3a0")
    save(d, "Images/Can/SliceGuide", "'TouchUI' of the slice can: arrows left to right along the lid (the "
         "game slides the guide hand along them)", PIV)

    # ---- drag ----
    d = Doc(CW, CH)
    drag_path(d)
    save(d, "Images/Can/DragPath", "drag path printed on the drag can's lid: a track through the ten point sockets "
         "(drawn above the drag can, under the marks)", PIV)
    d = Doc(80, 80)
    d.circle(40, 40, 34, fill="#fff39a", opacity=0.6)
    d.circle(40, 40, 24, fill=PINK, stroke=OUT, sw=5)
    paw_print(d, 40, 41, 0.42, fill=WHITE)
    save(d, "Images/Can/DragMark", "reached drag point (children 0..9 of 'dragCanOpenImg', one per point): "
         "a pink paw badge", "centre; at the drag point (see the point table below)")
    d = Doc(CW, CH)
    pts = DRAG_PTS
    dd = "M%s %s" % (f(pts[0][0]), f(pts[0][1] + 40))
    d.path("M%s %s A%d %d 0 1 1 %s %s" % (f(LX - DRAG_RX - 30), f(LY), DRAG_RX + 30, DRAG_RY + 30,
                                          f(pts[9][0] + 24), f(pts[9][1] + 24)), stroke="#fff3a0", sw=12, opacity=0.9)
    arrow_head(d, pts[9][0] + 24, pts[9][1] + 26, 130, 36, fill="#fff3a0")
    save(d, "Images/Can/DragGuide", "'TouchUI' of the drag can: a big clockwise arrow over the path (the "
         "game walks the guide hand through the points)", PIV)

    # ---- gauge ----
    d = Doc(CW, CH)
    gauge_can(d)
    pieces = gauge_cracks()
    for i, pc in enumerate(pieces):
        d2 = Doc(CW, CH)
        draw_crack(d2, pc)
        save(d2, "Images/Can/GaugeCrack%02d" % i, "crack piece %d of the gauge lid (child of 'gaugeCanOpenImg'); all "
             "twelve together shatter the lid" % i, PIV)
    d = Doc(CW, CH)
    ripples(d, LX, LY, 40, 2, col="#fff3a0", sw=8)
    for a in (200, 250, 290, 340):
        r = math.radians(a)
        d.line(LX + 120 * math.cos(r), LY + 80 * math.sin(r), LX + 160 * math.cos(r), LY + 110 * math.sin(r),
               stroke="#fff3a0", sw=10)
    save(d, "Images/Can/GaugeGuide", "'TouchUI' of the gauge can: impact lines round the lid (the game taps the "
         "guide hand on it)", PIV)

    # ---- pinata ----
    d = Doc(560, 620)
    pinata(d)
    save(d, "Images/Can/PinataCan", "the pinata can: a paper-fringed party can with stars (collider 'PinataBound' "
         "about 440x500 over it)", "centre of the 560x620 canvas")
    for stage in (1, 2):
        d = Doc(560, 620)
        pinata(d, damage=stage)
        save(d, "Images/Can/PinataCanHit%d" % stage, "the pinata can, %s: swapped in by the game as its bar fills"
             % ("dented and torn" if stage == 1 else "battered: torn open, fringe missing, dizzy"),
             "centre of the 560x620 canvas")
    d = Doc(560, 620)
    pinata_open(d)
    save(d, "Images/Can/PinataCanOpen", "'OpenCan' of the pinata: burst open, treats and confetti fly out",
         "centre of the 560x620 canvas")
    d = Doc(100, 100)
    star(d, 50, 52, 44, fill=BUTTER)
    d.circle(38, 40, 6, fill=WHITE, opacity=0.8)
    save(d, "Images/Can/PinataStar", "a star for pinata hits and decorations", "centre")
    d = Doc(560, 620)
    for (x, y, s) in ((180, 250, 1.0), (350, 330, 0.9)):
        ripples(d, x, y, 36, 2, col="#fff3a0", sw=8)
    for a in (-150, -120, -60, -30):
        r = math.radians(a)
        d.line(280 + 200 * math.cos(r), 300 + 240 * math.sin(r), 280 + 250 * math.cos(r), 300 + 290 * math.sin(r),
               stroke="#fff3a0", sw=12)
    save(d, "Images/Can/PinataGuide", "'TouchUI' of the pinata: ripples and impact lines (the game taps the guide "
         "hand on it, fast)", "centre of the 560x620 canvas")
    d = Doc(200, 200)
    hand(d, HAND_TIP[0], HAND_TIP[1], 0.85, -18)
    save(d, "Images/Can/GuideHand", "the guide's pointing hand alone; its fingertip at (%d,%d), i.e. %d px left of "
         "and %d px above the centre" % (HAND_TIP[0], HAND_TIP[1], 100 - HAND_TIP[0], 100 - HAND_TIP[1]), "centre")

    bars_and_stamps()


def slice_groove(d):
    d.path("M%d %d Q%d %d %d %d" % (SLICE_X0, SLICE_Y, LX, SLICE_Y + 14, SLICE_X1, SLICE_Y), stroke="#8a95a3", sw=12)
    for i in range(9):
        t0 = i / 9.0
        x = SLICE_X0 + (SLICE_X1 - SLICE_X0) * (t0 + 0.02)
        x2 = SLICE_X0 + (SLICE_X1 - SLICE_X0) * (t0 + 0.075)
        d.line(x, SLICE_Y + 2 + 12 * (1 - (2 * t0 - 1) ** 2), x2, SLICE_Y + 2 + 12 * (1 - (2 * t0 - 1) ** 2),
               stroke="#ffffff", sw=5)
    d.circle(SLICE_X1, SLICE_Y, 30, fill="#ffe9a8", stroke=OUT, sw=5)
    d.circle(SLICE_X1, SLICE_Y, 14, stroke=ORANGE, sw=5)


def slice_cut(d):
    d.path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (SLICE_X0, SLICE_Y, LX, SLICE_Y + 40, SLICE_X1, SLICE_Y,
                                                   LX, SLICE_Y - 14, SLICE_X0, SLICE_Y),
           fill="#e0705f", stroke=OUT, sw=5)
    d.path("M%d %d Q%d %d %d %d" % (SLICE_X0 + 40, SLICE_Y + 8, LX, SLICE_Y + 30, SLICE_X1 - 40, SLICE_Y + 8),
           stroke="#ffc2ad", sw=6)


def drag_path(d):
    pts = DRAG_PTS
    dd = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    dd += " A%d %d 0 1 1 %s %s" % (DRAG_RX, DRAG_RY, f(pts[9][0]), f(pts[9][1]))
    d.path(dd, stroke="#8a78c8", sw=22, opacity=0.55)
    d.path(dd, stroke="#ffffff", sw=6, opacity=0.8)
    for i, (x, y) in enumerate(pts):
        d.circle(x, y, 20 if i else 24, fill="#f4f0ff", stroke="#8a78c8", sw=5)
        d.circle(x, y, 6, fill="#8a78c8")
    x, y = pts[0]
    d.circle(x, y, 32, stroke=GREEN, sw=6)
    x, y = pts[9]
    star(d, x, y, 26, fill="#ffe9a8", sw=4)


def gauge_can(d):
    lab, b2 = LABELS["Gauge"]
    can_body(d, lab, b2, lidfill=d.lin([(0, "#b7c0cb"), (1, "#dde3ea")]))
    # heavy riveted seal
    for i in range(12):
        a = math.radians(i * 30)
        d.circle(LX + (RX - 12) * math.cos(a), LY + (RY - 9) * math.sin(a), 6, fill="#eef2f6", stroke=OUT, sw=3)
    d.path("M%d %d L%d %d M%d %d L%d %d" % (LX - 60, LY - 36, LX + 60, LY + 44, LX + 60, LY - 36, LX - 60, LY + 44),
           stroke="#9aa6b4", sw=14, opacity=0.7)
    d.circle(LX, LY + 4, 24, fill="#dfe5ec", stroke=OUT, sw=5)


def gauge_cracks():
    rnd = random.Random(7)
    pieces = []
    for i in range(12):
        a = math.radians(i * 30 + rnd.uniform(-8, 8))
        r0 = rnd.uniform(0.05, 0.2)
        r1 = rnd.uniform(0.72, 0.9)
        pts = []
        n = 5
        for k in range(n + 1):
            t = r0 + (r1 - r0) * k / n
            jag = (rnd.uniform(-0.09, 0.09) if 0 < k < n else 0)
            x = LX + (RX - 24) * t * math.cos(a + jag)
            y = LY + 4 + (RY - 18) * t * math.sin(a + jag)
            pts.append((x, y))
        # a side branch for variety
        k = rnd.randint(2, 3)
        bx, by = pts[k]
        ba = a + rnd.choice((-1, 1)) * 0.7
        br = [(bx, by), (bx + 40 * math.cos(ba), by + 26 * math.sin(ba)), (bx + 64 * math.cos(ba + 0.2), by + 40 * math.sin(ba + 0.2))]
        pieces.append((pts, br))
    return pieces


def draw_crack(d, pc):
    pts, br = pc
    d.poly(pts, stroke="#ffffff", sw=15, closed=False, opacity=0.7)
    d.poly(pts, stroke="#3a2a24", sw=8, closed=False)
    d.poly(br, stroke="#ffffff", sw=9, closed=False, opacity=0.7)
    d.poly(br, stroke="#3a2a24", sw=4, closed=False)


def pinata(d, opened=False, damage=0):
    cx, cy = 280, 330
    d.ellipse(cx, 590, 210, 28, fill="#000000", opacity=0.15)
    d.line(cx, 0, cx, 70, stroke=OUT, sw=6)
    d.circle(cx, 74, 12, fill=GOLD, stroke=OUT, sw=5)
    cols = [CORAL, BUTTER, MINT, SKY, LAV, PINK]
    top, bot, half = 110, 560, 200
    d.rect(cx - half, top, half * 2, bot - top, 60, fill=CREAM, stroke=OUT, sw=OUT_W)
    rows = 7
    for r in range(rows):
        y0 = top + 30 + r * (bot - top - 60) / rows
        c = cols[r % len(cols)]
        d.rect(cx - half + 6, y0, half * 2 - 12, (bot - top - 60) / rows + 2, 0, fill=c)
        # fringe
        n = 12
        w = (half * 2 - 12) / n
        pts = [(cx - half + 6, y0)]
        for k in range(n):
            x = cx - half + 6 + k * w
            pts += [(x + w * 0.5, y0 + 22), (x + w, y0)]
        d.poly(pts, fill=shade(c, 0.12))
    d.rect(cx - half, top, half * 2, bot - top, 60, stroke=OUT, sw=OUT_W)
    # lid and eyes/face make it a party can
    d.ellipse(cx, top + 18, half - 10, 42, fill=d.lin([(0, "#ffffff"), (1, "#b6c0cc")]), stroke=OUT, sw=OUT_W)
    d.ellipse(cx, top + 20, half - 50, 24, stroke="#9aa6b4", sw=4)
    if damage:
        pinata_damage(d, cx, top, bot, half, damage)
    if damage < 2:
        d.circle(cx - 60, 320, 16, fill=OUT)
        d.circle(cx + 60, 320, 16, fill=OUT)
        d.circle(cx - 55, 314, 5, fill=WHITE)
        d.circle(cx + 65, 314, 5, fill=WHITE)
    else:
        # dizzy: crossed eyes
        for ex in (cx - 60, cx + 60):
            d.line(ex - 16, 304, ex + 16, 336, stroke=OUT, sw=8)
            d.line(ex - 16, 336, ex + 16, 304, stroke=OUT, sw=8)
    if damage == 0:
        d.path("M%d %d Q%d %d %d %d Q%d %d %d %d" % (cx - 26, 352, cx - 13, 370, cx, 354, cx + 13, 370, cx + 26, 352),
               stroke=OUT, sw=6)
    else:
        # a wobbly, worried mouth
        d.path("M%d %d Q%d %d %d %d Q%d %d %d %d" % (cx - 28, 366, cx - 14, 350, cx, 364, cx + 14, 378, cx + 28, 360),
               stroke=OUT, sw=6)
    d.ellipse(cx - 100, 360, 22, 12, fill=PINK, opacity=0.8)
    d.ellipse(cx + 100, 360, 22, 12, fill=PINK, opacity=0.8)
    stars = ((60, 170, 30, BUTTER), (505, 220, 26, PINK), (40, 440, 22, MINT), (515, 470, 32, BUTTER),
             (120, 560, 18, SKY), (470, 90, 20, MINT))
    for (x, y, r, c) in stars[:len(stars) - 2 * damage]:
        star(d, x, y, r, fill=c, sw=5)


def pinata_damage(d, cx, top, bot, half, stage):
    """Dents, tears and a plaster on the paper; stage 2 adds a torn-open hole with treats peeking out."""
    # a dent on the lid and a bent rim
    d.path("M%d %d Q%d %d %d %d" % (cx + 40, top + 4, cx + 80, top + 34, cx + 130, top + 10), stroke=OUT, sw=6)
    # torn paper flaps: dark slits with a curled lighter edge
    tears = [(cx - 120, 250, 1.0, 20), (cx + 110, 440, 0.9, -25)]
    if stage >= 2:
        tears += [(cx + 130, 230, 0.8, 10), (cx - 90, 470, 1.1, -10), (cx + 10, 520, 0.7, 30)]
    for (x, y, s, rot) in tears:
        with d.group(tr(x, y, s, rot)):
            d.path("M-38 -6 L-20 8 L-6 -8 L10 10 L24 -6 L38 6 L30 20 L-30 22 Z", fill="#5a3b2e", stroke=OUT, sw=4)
            d.path("M-30 22 Q-10 40 10 30 Q24 40 30 20", fill=CREAM, stroke=OUT, sw=4)
    # a plaster across the cheek
    with d.group(tr(cx - 118, 318, 1.0, -28)):
        d.rect(-40, -14, 80, 28, 12, fill="#f7d7b5", stroke=OUT, sw=4)
        d.rect(-12, -10, 24, 20, 4, fill="#e9bf95")
    # a little sweat drop
    d.path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (cx + 150, 262, cx + 166, 290, cx + 150, 300, cx + 134, 290,
                                                cx + 150, 262), fill=SKY, stroke=OUT, sw=4)
    if stage >= 2:
        # torn open at the side: a hole with treats peeking out
        d.path("M%d %d L%d %d L%d %d L%d %d L%d %d L%d %d L%d %d Z" % (
            cx + 40, 400, cx + 80, 382, cx + 120, 398, cx + 150, 380, cx + 160, 430, cx + 120, 470, cx + 50, 460),
            fill="#4a2f25", stroke=OUT, sw=5)
        treat_stick(d, cx + 96, 428, 0.55, -30, GOLD)
        star(d, cx + 140, 420, 16, fill=BUTTER, sw=4)
        # fringe hanging loose
        for k in range(3):
            x = cx - half + 30 + k * 26
            d.path("M%d %d Q%d %d %d %d" % (x, bot - 40, x - 10, bot - 4, x + 6, bot + 24), stroke=CORAL, sw=8)


def pinata_open(d):
    cx = 280
    rnd = random.Random(3)
    for _ in range(30):
        x, y = rnd.uniform(20, 540), rnd.uniform(20, 420)
        c = rnd.choice([CORAL, BUTTER, MINT, SKY, LAV, PINK])
        d.rect(x, y, 16, 26, 4, fill=c, stroke=OUT, sw=3)
    # broken halves
    cols = [CORAL, BUTTER, MINT, SKY]
    d.ellipse(cx, 590, 220, 28, fill="#000000", opacity=0.15)
    d.path("M%d 560 L%d 380 L%d 410 L%d 370 L%d 420 L%d 375 L%d 410 L%d 380 L%d 560 Z" % (
        cx - 200, cx - 200, cx - 140, cx - 80, cx - 10, cx + 60, cx + 130, cx + 200, cx + 200),
        fill=CREAM, stroke=OUT, sw=OUT_W)
    for r in range(4):
        y0 = 420 + r * 35
        d.rect(cx - 194, y0, 388, 30, 0, fill=cols[r])
    d.path("M%d 560 L%d 380 L%d 410 L%d 370 L%d 420 L%d 375 L%d 410 L%d 380 L%d 560 Z" % (
        cx - 200, cx - 200, cx - 140, cx - 80, cx - 10, cx + 60, cx + 130, cx + 200, cx + 200), stroke=OUT, sw=OUT_W)
    # flying treats and fish
    fish(d, 150, 250, 1.1, fill=SKY)
    fish(d, 420, 220, 1.0, fill=PINK, flip=True)
    treat_stick(d, 290, 200, 0.9, -20, GOLD)
    for (x, y, r) in ((90, 120, 30), (470, 110, 34), (280, 70, 40), (40, 330, 22), (520, 330, 26)):
        star(d, x, y, r, fill=BUTTER, sw=5)
    sparkle(d, 200, 130, 1.2, fill="#fff6a8")
    sparkle(d, 370, 300, 1.0, fill=WHITE)


def treat_stick(d, x, y, s, rot, wrap, band=WHITE, rich=0):
    """A lickable treat stick: a soft pouch, torn open at the top with the paste peeking out."""
    with d.group(tr(x, y, s, rot)):
        d.path("M-26 -70 Q-30 -90 -12 -96 L12 -96 Q30 -90 26 -70Z", fill="#ffb48a", stroke=OUT, sw=5)
        d.rect(-30, -76, 60, 170, 18, fill=d.lin([(0, shade(wrap, 0.15)), (0.35, shade(wrap, -0.4)), (1, shade(wrap, 0.2))], 0, 0, 1, 0),
               stroke=OUT, sw=OUT_W)
        d.rect(-30, -10, 60, 34, 0, fill=band)
        d.rect(-30, -76, 60, 170, 18, stroke=OUT, sw=OUT_W)
        paw_print(d, 0, 7, 0.42, fill=wrap)
        d.path("M-30 60 L30 60", stroke=OUT, sw=4, opacity=0.4)
        d.path("M-16 -60 L-16 80", stroke=WHITE, sw=6, opacity=0.55)
        if rich:
            sparkle(d, 24, -60, 0.6, fill=WHITE)


def bars_and_stamps():
    d = Doc(600, 64)
    d.rect(4, 4, 592, 56, 28, fill="#7a5244", stroke=OUT, sw=OUT_W)
    d.rect(14, 14, 572, 36, 18, fill="#5b3a2e")
    save(d, "Images/UI/ProgressBack", "progress bar background (gauge and pinata 'slider')", "centre; shown at 440 x 50 across the can's front near its foot")
    d = Doc(600, 64)
    d.rect(14, 14, 572, 36, 18, fill=d.lin([(0, "#ffe27a"), (0.5, GOLD), (1, ORANGE)]))
    d.rect(24, 18, 552, 10, 5, fill=WHITE, opacity=0.6)
    save(d, "Images/UI/ProgressFill", "progress bar fill (horizontal fill amount, left to right), same size and "
         "place as the background", "centre")
    d = Doc(420, 420)
    stamp(d, GREEN, "#e8ffe0", ok=True)
    save(d, "Images/UI/Success", "'succImg': a round green stamp with a big tick and a paw", "centre; over the can")
    d = Doc(420, 420)
    stamp(d, RED, "#ffe4e0", ok=False)
    save(d, "Images/UI/Failure", "'failImg': a round red stamp with a big cross and a torn fish", "centre; over the can")
    d = Doc(400, 400)
    burst = star_pts(200, 200, 190, 110, 12, -90)
    d.poly(burst, fill="#ffe45c", stroke=OUT, sw=OUT_W)
    d.poly(star_pts(200, 200, 130, 76, 12, -75), fill="#ffffff")
    d.path(heart_path(200, 206, 54), fill=RED, stroke=OUT, sw=5)
    d.path("M170 140 L212 196 L190 206 L232 266", stroke=OUT, sw=8)
    d.path("M170 140 L212 196 L190 206 L232 266", stroke=WHITE, sw=3)
    save(d, "Images/Effect/Attack", "'attack': the paw-hit flash, a yellow burst with a cracked heart",
         "centre; on the paw where it was hit")


def stamp(d, col, light, ok):
    with d.group(tr(210, 210, None, -10)):
        d.circle(0, 0, 196, fill=light, stroke=col, sw=16)
        d.circle(0, 0, 168, stroke=col, sw=6)
        for i in range(16):
            a = math.radians(i * 22.5)
            d.circle(182 * math.cos(a), 182 * math.sin(a), 5, fill=col)
        if ok:
            d.path("M-92 4 L-28 70 L100 -70", stroke=OUT, sw=58)
            d.path("M-92 4 L-28 70 L100 -70", stroke=col, sw=40)
            paw_print(d, 96, 92, 0.6, fill=col)
        else:
            d.path("M-78 -78 L78 78 M78 -78 L-78 78", stroke=OUT, sw=58)
            d.path("M-78 -78 L78 78 M78 -78 L-78 78", stroke=col, sw=40)
            d.path("M70 110 Q90 96 112 110", stroke=col, sw=8)
            d.path("M-112 110 Q-92 96 -70 110", stroke=col, sw=8)
