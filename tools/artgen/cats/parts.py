"""Drawing of every cat body part, portrait, paw variant and emotion mark.

Every part is drawn in its own box at 100 px per world unit (y down, origin top
left); the rig (rig.py) places the box centred on its bone.
"""

import math
import random

from svg import Svg, mix, lighten, darken, smooth_d, poly_d, bezier, rot_pt, fmt

S = 100  # px per world unit inside each part box

# part name -> box size in world units (w, h)
SIZES = {
    "tail": (1.0, 2.2), "body": (2.2, 1.8), "head": (2.2, 1.8),
    "ear_l": (0.8, 0.9), "ear_r": (0.8, 0.9),
    "eye_l": (0.5, 0.56), "eye_r": (0.5, 0.56),
    "eyes_happy": (1.3, 0.56), "eyes_closed": (1.3, 0.56),
    "eyes_angry": (1.3, 0.7), "eyes_sad": (1.3, 0.8),
    "tear": (0.16, 0.22), "brow_l": (0.42, 0.2), "brow_r": (0.42, 0.2),
    "mouth": (0.7, 0.45), "mouth_open": (0.7, 0.55), "mouth_frown": (0.7, 0.45),
    "blush": (1.6, 0.4), "paw": (0.5, 0.36),
}

INK = "#3a2a26"        # face lines
PINK_IN = "#f6b6c2"


def outline_of(c):
    return mix(c, "#3a2a24", 0.72)


def fur_fill(sv, c, edge=0.10, hi=0.22):
    return sv.radial([(0, lighten(c, hi)), (0.65, c), (1, darken(c, edge))], cx=0.42, cy=0.3, r=0.8)


def is_light(c):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return (r + g + b) / 3 > 200


def blob(cx, cy, r, n=7, jit=0.25, seed=0):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rnd.uniform(-jit, jit))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.85))
    return smooth_d(pts)


def chip(sv, cx, cy, r, col, seed):
    rnd = random.Random(seed)
    pts = [(cx + r * (0.7 + 0.4 * rnd.random()) * math.cos(a), cy + r * (0.7 + 0.4 * rnd.random()) * math.sin(a))
           for a in [i * 2 * math.pi / 6 + rnd.random() * 0.5 for i in range(6)]]
    sv.polygon(pts, fill=col)
    sv.circle(cx - r * 0.3, cy - r * 0.3, r * 0.22, fill=lighten(col, 0.35))


def bump(sv, cx, cy, r, col):
    sv.circle(cx, cy, r, fill=col)
    sv.circle(cx - r * 0.3, cy - r * 0.35, r * 0.35, fill=lighten(col, 0.45))


def sesame(sv, cx, cy, ang, col):
    sv.ellipse(0, 0, 4.2, 2.2, fill=col, transform=f"translate({fmt(cx)},{fmt(cy)}) rotate({fmt(ang)})")


def cloud_patch(sv, cx, cy, r, col, op=1.0):
    for dx, dy, rr in ((0, 0, 1), (-0.8, 0.25, 0.7), (0.85, 0.2, 0.72), (0.3, -0.45, 0.6)):
        sv.circle(cx + dx * r, cy + dy * r, rr * r, fill=col, opacity=op)


def paint_strokes(sv, cx, cy, r, col, seed):
    rnd = random.Random(seed)
    for _ in range(3):
        a = rnd.uniform(-0.6, 0.6)
        x = cx + rnd.uniform(-r * 0.5, r * 0.5)
        y = cy + rnd.uniform(-r * 0.4, r * 0.4)
        l = r * 0.45
        sv.line(x - l * math.cos(a), y - l * math.sin(a), x + l * math.cos(a), y + l * math.sin(a),
                stroke=lighten(col, 0.25), stroke_width=4, stroke_linecap="round", opacity=0.7)


# ----------------------------------------------------------------- body ----
def body_curves(c):
    cx, top, bot = 110, 12, 174
    hb, ht = c["body"], c["top"]
    segs = [((cx, top), (cx + ht * 0.6, top), (cx + ht, top + 10), (cx + ht, top + 30)),
            ((cx + ht, top + 30), (cx + ht, top + 76), (cx + hb, bot - 62), (cx + hb, bot - 14)),
            ((cx + hb, bot - 14), (cx + hb, bot), (cx + hb * 0.5, bot), (cx, bot))]
    return segs


def body_path(c):
    segs = body_curves(c)
    d = f"M{fmt(segs[0][0][0])},{fmt(segs[0][0][1])}"
    for s in segs:
        d += " C" + " ".join(f"{fmt(p[0])},{fmt(p[1])}" for p in s[1:])
    for s in reversed(segs):
        m = [(220 - p[0], p[1]) for p in s]
        d += " C" + " ".join(f"{fmt(p[0])},{fmt(p[1])}" for p in (m[2], m[1], m[0]))
    return d + " Z"


def body_half(c):
    pts = []
    for s in body_curves(c):
        for i in range(25):
            pts.append(bezier(*s, i / 24))

    def hw(y):
        best = 0
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if min(y0, y1) <= y <= max(y0, y1) and y1 != y0:
                best = max(best, x0 + (x1 - x0) * (y - y0) / (y1 - y0) - 110)
        return best
    return hw, pts


def draw_body(c):
    sv = Svg(220, 180)
    fur, f2, m = c["fur"], c["fur2"] or darken(c["fur"], 0.2), c["marks"]
    ol = outline_of(fur)
    hw, pts = body_half(c)
    d = body_path(c)
    cx = 110
    if "fluffy" in m:
        # scalloped silhouette: puffs along the outline, then the fill over their inner halves
        for i in range(0, len(pts), 3):
            x, y = pts[i]
            if y < 40:
                continue
            for sx in (x, 220 - x):
                sv.circle(sx, y, 11, fill=fur, stroke=ol, stroke_width=4.5)
        sv.path(d, fill=fur_fill(sv, fur, 0.08))
    else:
        sv.path(d, fill=fur_fill(sv, fur, 0.12 if not is_light(fur) else 0.06))
    # chest
    if "tuxedo" in m:
        sv.path(f"M{cx - 44},40 Q{cx},70 {cx + 44},40 Q{cx + 58},120 {cx},172 Q{cx - 58},120 {cx - 44},40 Z",
                fill=c["light"])
    elif "chubby" in m:
        sv.ellipse(cx, 112, 60, 56, fill=c["light"])
    elif c["light"] != fur and not is_light(fur) or "faint" in m or "rosy" in m or "tabby" in m:
        sv.ellipse(cx, 96, c["body"] * 0.45, 50, fill=c["light"], opacity=0.95)
    elif "disc" in m:
        sv.ellipse(cx, 96, 32, 50, fill=c["light"])
    # patterns
    if "tabby" in m or "faint_tabby" in m:
        bold = "bold" in m
        op = 0.45 if ("faint" in m or "faint_tabby" in m) else 1
        for y in (66, 92, 118, 144):
            w = hw(y)
            ln = 34 if bold else 24
            th = 9 if bold else 6
            for s in (-1, 1):
                x0 = cx + s * (w - 2)
                x1 = cx + s * (w - ln)
                sv.path(f"M{fmt(x0)},{fmt(y - th)} Q{fmt((x0 + x1) / 2)},{fmt(y - 2)} {fmt(x1)},{fmt(y + 3)} "
                        f"Q{fmt((x0 + x1) / 2)},{fmt(y + th * 0.6)} {fmt(x0)},{fmt(y + th)} Z", fill=f2, opacity=op)
    if "bars" in m:
        for i, y in enumerate((70, 96, 122)):
            for dx in ((-14, 14) if i % 2 == 0 else (0,)):
                sv.path(f"M{cx + dx - 8},{y} L{cx + dx},{y + 7} L{cx + dx + 8},{y}", fill="none", stroke=f2,
                        stroke_width=4, stroke_linecap="round", stroke_linejoin="round")
        for y in (80, 110, 140):
            w = hw(y)
            for s in (-1, 1):
                sv.path(f"M{fmt(cx + s * (w - 2))},{y - 5} L{fmt(cx + s * (w - 20))},{y} L{fmt(cx + s * (w - 2))},{y + 5} Z",
                        fill=f2, opacity=0.8)
    if "chips" in m:
        spots = [(-40, 70), (34, 64), (-18, 104), (48, 112), (-54, 128), (12, 140), (-30, 156), (40, 150)]
        if "few" in m:
            spots = spots[::2]
        for i, (dx, y) in enumerate(spots):
            chip(sv, cx + dx, y, 7.5, f2, i + 3)
    if "spot" in m or "chest_spot" in m:
        sv.ellipse(cx, 76, 12, 14, fill=c["light"])
    if "dots" in m:
        for i, (dx, y) in enumerate([(-34, 66), (30, 70), (0, 92), (-50, 104), (46, 106), (-22, 124),
                                     (24, 130), (-56, 146), (54, 148), (0, 156)]):
            if abs(dx) + 9 < hw(y) - 4:
                bump(sv, cx + dx, y, 8, f2)
    if "speckle" in m:
        rnd = random.Random(13)
        for _ in range(26):
            y = rnd.uniform(50, 165)
            w = hw(y) - 8
            sv.circle(cx + rnd.uniform(-w, w), y, rnd.uniform(1.6, 3.2),
                      fill=rnd.choice([lighten(fur, 0.35), f2]), opacity=0.8)
    if "glossy" in m:
        sv.ellipse(cx - 30, 70, 22, 34, fill="#ffffff", opacity=0.22, transform=f"rotate(20 {cx - 30} 70)")
    if "paint" in m:
        sv.path(blob(cx - 34, 78, 30, seed=2), fill=c["fur2"])
        paint_strokes(sv, cx - 34, 78, 30, c["fur2"], 4)
        sv.path(blob(cx + 42, 130, 28, seed=5), fill="#3d3a45")
        paint_strokes(sv, cx + 42, 130, 28, "#3d3a45", 6)
        sv.path(blob(cx - 10, 150, 16, seed=8), fill="#7f93b8")
        sv.path(blob(cx + 30, 66, 12, seed=9), fill="#e8c23a")
    if "sesame" in m:
        rnd = random.Random(17)
        for _ in range(16):
            y = rnd.uniform(54, 160)
            w = hw(y) - 10
            sesame(sv, cx + rnd.uniform(-w, w), y, rnd.uniform(-60, 60), "#fff1d0")
    if "clouds" in m:
        cloud_patch(sv, cx - 42, 120, 13, c["fur2"])
        cloud_patch(sv, cx + 36, 80, 11, c["fur2"])
        cloud_patch(sv, cx + 50, 146, 10, c["fur2"])
    if "buttons" in m:
        for y in (84, 108):
            sv.circle(cx, y, 6.5, fill="#3a3a44")
            sv.circle(cx - 2, y - 2, 2, fill="#8a8a99")
    # hind legs
    for s in (-1, 1):
        w = c["body"]
        sv.path(f"M{fmt(cx + s * (w - 8))},{fmt(174 - 70)} Q{fmt(cx + s * (w - 44))},{fmt(174 - 56)} "
                f"{fmt(cx + s * (w - 46))},{fmt(172)}", fill="none", stroke=ol, stroke_width=3.5,
                stroke_linecap="round", opacity=0.55)
    # front legs
    leg = "#5a3d2e" if "choc_legs" in m else fur
    for s in (-1, 1):
        lx = cx + s * 30
        sv.path(f"M{lx - 14},96 Q{lx},88 {lx + 14},96 L{lx + 16},168 L{lx - 16},168 Z", fill=fur_fill(sv, leg, 0.1))
        if c["sock"] != leg:
            sv.path(f"M{lx - 16},146 Q{lx},140 {lx + 16},146 L{lx + 16},168 L{lx - 16},168 Z", fill=c["sock"])
        for e in (-1, 1):
            sv.path(f"M{lx + e * 14},112 Q{lx + e * 15.5},140 {lx + e * 16},166", fill="none", stroke=ol,
                    stroke_width=4, stroke_linecap="round")
        if "tabby" in m and c["sock"] == leg:
            for y in (118, 134):
                sv.path(f"M{lx - 15},{y} Q{lx},{y + 5} {lx + 15},{y}", fill="none", stroke=f2,
                        stroke_width=4 if "bold" in m else 3, opacity=0.45 if "faint" in m else 1)
    if "scarf" in m:
        sv.path(f"M{cx - 58},34 Q{cx},50 {cx + 58},34 L{cx + 60},56 Q{cx},74 {cx - 60},56 Z",
                fill=sv.linear([(0, "#f0544f"), (1, "#c62828")]), stroke="#8e1c1c", stroke_width=4,
                stroke_linejoin="round")
        sv.path(f"M{cx + 20},58 L{cx + 44},56 L{cx + 50},112 L{cx + 30},114 Z",
                fill="#e53935", stroke="#8e1c1c", stroke_width=4, stroke_linejoin="round")
        for x in (cx + 34, cx + 42):
            sv.line(x, 114, x, 122, stroke="#c62828", stroke_width=3.5, stroke_linecap="round")
        sv.path(f"M{cx - 50},44 Q{cx},60 {cx + 50},44", fill="none", stroke="#ffffff", stroke_width=3, opacity=0.7)
    # outline last so it covers every pattern edge
    if "fluffy" not in m:
        sv.path(d, fill="none", stroke=ol, stroke_width=5, stroke_linejoin="round")
    return sv


# ----------------------------------------------------------------- head ----
def head_curves(c, cx=110, cy=92):
    rx, ry = c["head"]
    return [((cx, cy - ry), (cx + rx * 0.62, cy - ry), (cx + rx, cy - ry * 0.55), (cx + rx, cy + ry * 0.1)),
            ((cx + rx, cy + ry * 0.1), (cx + rx, cy + ry * 0.72), (cx + rx * 0.58, cy + ry), (cx, cy + ry))]


def head_path(c):
    segs = head_curves(c)
    d = f"M{fmt(segs[0][0][0])},{fmt(segs[0][0][1])}"
    for s in segs:
        d += " C" + " ".join(f"{fmt(p[0])},{fmt(p[1])}" for p in s[1:])
    for s in reversed(segs):
        m = [(220 - p[0], p[1]) for p in s]
        d += " C" + " ".join(f"{fmt(p[0])},{fmt(p[1])}" for p in (m[2], m[1], m[0]))
    return d + " Z"


def draw_head(c):
    sv = Svg(220, 180)
    fur, m = c["fur"], c["marks"]
    f2 = c["fur2"] or darken(fur, 0.2)
    ol = outline_of(fur)
    rx, ry = c["head"]
    cx, cy = 110, 92
    d = head_path(c)
    smooth = "glossy" in m or "buttons" in m
    if "fluffy" in m:
        pts = []
        for s in head_curves(c):
            for i in range(12):
                pts.append(bezier(*s, i / 12))
        for x, y in pts[2:]:
            for sx in (x, 220 - x):
                sv.circle(sx, y, 10, fill=fur, stroke=ol, stroke_width=4.5)
    elif not smooth:
        # cheek fluff sticking out of the silhouette
        for s in (-1, 1):
            tufts = [((rx - 6, 0.12), (rx + 11, 0.36), (rx - 8, 0.5)),
                     ((rx - 10, 0.44), (rx + 5, 0.68), (rx - 20, 0.74))]
            for tri in tufts:
                sv.polygon([(cx + s * x, cy + ry * t) for x, t in tri], fill=fur, stroke=ol, stroke_width=4.5,
                           stroke_linejoin="round")
    sv.path(d, fill=fur_fill(sv, fur, 0.1 if not is_light(fur) else 0.06))
    if "toasted" in m:
        sv.path(d, fill=sv.radial([(0, fur), (0.7, fur), (1, c["fur2"])], cx=0.5, cy=0.45, r=0.6), opacity=0.6)
    # face patterns
    if "tuxedo" in m:
        sv.path(f"M{cx},{cy - 34} Q{cx - 14},{cy - 4} {cx - 50},{cy + 22} Q{cx - 40},{cy + ry - 2} {cx},{cy + ry - 1} "
                f"Q{cx + 40},{cy + ry - 2} {cx + 50},{cy + 22} Q{cx + 14},{cy - 4} {cx},{cy - 34} Z", fill=c["light"])
    if "disc" in m:
        for s in (-1, 1):
            sv.circle(cx + s * 40, cy + 2, 34, fill=c["light"], opacity=0.9)
    if "tabby" in m or "faint_tabby" in m or "bars" in m:
        op = 0.45 if ("faint" in m or "faint_tabby" in m) else 1
        th = 7 if "bold" in m else 5
        top = cy - ry
        for x0, x1, y1 in ((0, 0, 30), (-16, -12, 27), (16, 12, 27)):
            sv.line(cx + x0, top + 8, cx + x1, top + y1, stroke=f2, stroke_width=th, stroke_linecap="round", opacity=op)
        if "bars" not in m:
            for y in (cy - 4, cy + 12):
                for s in (-1, 1):
                    x0 = cx + s * (rx - 3)
                    x1 = cx + s * (rx - 26)
                    sv.path(f"M{fmt(x0)},{y - th} Q{fmt((x0 + x1) / 2)},{y} {fmt(x1)},{y + 2} Q{fmt((x0 + x1) / 2)},{y + th} "
                            f"{fmt(x0)},{y + th} Z", fill=f2, opacity=op)
    if "cheeks" in m:
        for s in (-1, 1):
            sv.ellipse(cx + s * (rx - 30), cy + 20, 24, 20, fill=c["fur2"])
    if "rosy" in m:
        sv.ellipse(cx - 30, cy - 30, 24, 14, fill="#ffffff", opacity=0.2, transform=f"rotate(-20 {cx - 30} {cy - 30})")
    if "spot" in m:
        sv.ellipse(cx, cy - ry + 26, 9, 11, fill=c["light"])
    if "chips" in m:
        spots = [(-52, -30), (44, -38), (60, 6), (-8, -52)]
        if "few" in m:
            spots = spots[::2]
        for i, (dx, dy) in enumerate(spots):
            chip(sv, cx + dx, cy + dy, 7, f2, i + 30)
    if "dots" in m:
        for dx, dy in ((0, -48), (-28, -40), (28, -40), (-66, 0), (66, 0), (-14, -28), (14, -28)):
            bump(sv, cx + dx, cy + dy, 6.5, c["fur2"])
    if "speckle" in m:
        rnd = random.Random(5)
        for _ in range(14):
            a = rnd.uniform(0, 2 * math.pi)
            r = rnd.uniform(0.3, 0.85)
            sv.circle(cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r * 0.8 - 8, rnd.uniform(1.5, 2.8),
                      fill=rnd.choice([lighten(fur, 0.35), f2]), opacity=0.8)
    if "glossy" in m:
        sv.ellipse(cx - 40, cy - 36, 26, 14, fill="#ffffff", opacity=0.3, transform=f"rotate(-25 {cx - 40} {cy - 36})")
    if "paint" in m:
        sv.path(blob(cx - 44, cy - 22, 30, seed=11), fill="#3d3a45")
        paint_strokes(sv, cx - 44, cy - 22, 28, "#3d3a45", 12)
        sv.path(blob(cx + 40, cy - 40, 26, seed=14), fill=c["fur2"])
        paint_strokes(sv, cx + 40, cy - 40, 24, c["fur2"], 15)
    if "sesame" in m:
        for dx, dy, a in ((-24, -44, 30), (6, -52, -20), (30, -40, 50), (-48, -18, -40), (50, -12, 20)):
            sesame(sv, cx + dx, cy + dy, a, "#fff1d0")
    if "clouds" in m:
        cloud_patch(sv, cx + 52, cy - 24, 10, c["fur2"])
        cloud_patch(sv, cx - 60, cy + 8, 9, c["fur2"])
    if "moon" in m:
        my = cy - ry + 28
        sv.path(f"M{cx + 2},{my - 19} A19,19 0 0,0 {cx + 2},{my + 19} A11,19 0 0,1 {cx + 2},{my - 19} Z",
                fill="#fff1a8", stroke="#e3c65a", stroke_width=2)
    if "glossy" in m or "buttons" in m:
        pass
    # muzzle
    lt = c["light"]
    mz = lt if lt != fur else lighten(fur, 0.5)
    if "white_muzzle" in m or "tuxedo" in m:
        sv.ellipse(cx, cy + 30, 34, 24, fill=mz)
    for s in (-1, 1):
        sv.ellipse(cx + s * 15, cy + 30, 19, 14, fill=mz)
    sv.ellipse(cx, cy + 44, 13, 8, fill=mz)
    if "chubby" in m:
        for s in (-1, 1):
            sv.ellipse(cx + s * 62, cy + 26, 22, 14, fill="#ffffff", opacity=0.18)
    # whiskers
    for s in (-1, 1):
        for i, (y0, y1) in enumerate(((24, 16), (31, 31), (37, 45))):
            sv.path(f"M{cx + s * 34},{cy + y0} Q{cx + s * (rx - 10)},{cy + (y0 + y1) / 2 - 3} {cx + s * (rx + 20)},{cy + y1}",
                    fill="none", stroke=ol if not is_light(fur) or True else "#b9aaa5", stroke_width=2.2,
                    stroke_linecap="round", opacity=0.55 if not ("tuxedo" in m or fur == "#4b4a58") else 0.9)
    # outline
    if "fluffy" not in m:
        sv.path(d, fill="none", stroke=ol, stroke_width=5, stroke_linejoin="round")
    if "curl" in m:
        top = cy - ry
        sv.path(f"M{cx - 8},{top + 8} Q{cx - 10},{top - 18} {cx + 12},{top - 18} Q{cx + 22},{top - 16} {cx + 18},{top - 6} "
                f"Q{cx + 10},{top - 12} {cx + 4},{top - 6} Q{cx + 2},{top + 2} {cx + 6},{top + 8} Z",
                fill=c["fur2"], stroke=ol, stroke_width=3.5, stroke_linejoin="round")
        sv.path(f"M{cx + 12},{top - 17} Q{cx + 28},{top - 34} {cx + 40},{top - 20} Q{cx + 26},{top - 10} {cx + 12},{top - 17} Z",
                fill="#7cc36e", stroke="#3f7d33", stroke_width=3, stroke_linejoin="round")
    if "chef" in m:
        top = cy - ry
        hat = "#ffffff"
        hol = "#9a8f8a"
        for dx, dy, r in ((-36, 8, 21), (36, 8, 21), (0, 2, 24)):
            sv.circle(cx + dx, top + dy, r, fill=hat, stroke=hol, stroke_width=4)
        sv.circle(cx - 16, top + 6, 17, fill=hat)
        sv.circle(cx + 16, top + 6, 17, fill=hat)
        sv.path(f"M{cx - 58},{top + 14} Q{cx},{top + 6} {cx + 58},{top + 14} L{cx + 54},{top + 38} Q{cx},{top + 30} {cx - 54},{top + 38} Z",
                fill=sv.linear([(0, "#ffffff"), (1, "#e9e6ea")]), stroke=hol, stroke_width=4, stroke_linejoin="round")
        for dx in (-20, 20):
            sv.line(cx + dx, top + 4, cx + dx * 1.1, top - 14, stroke="#d5ced0", stroke_width=3, stroke_linecap="round")
    return sv


# ----------------------------------------------------------------- ears ----
def draw_ear(c, right):
    sv = Svg(80, 90)
    fur, m = c["fur"], c["marks"]
    ol = outline_of(fur)
    k = c["ear"]
    fill = c["fur2"] if "orange_ears" in m else fur
    inner = "#d99aa8" if not is_light(fur) and fur != c["fur2"] else c["ear_in"]

    def tr(pts):
        out = []
        for x, y in pts:
            x = 40 + (x - 40) * k
            y = 88 + (y - 88) * k
            out.append((80 - x if right else x, y))
        return out

    outer = tr([(8, 88), (6, 50), (20, 12), (44, 30), (74, 66)])
    tip = tr([(20, 12)])[0]
    pts = [outer[0], outer[1], outer[2], outer[3], outer[4]]
    d = (f"M{fmt(pts[0][0])},{fmt(pts[0][1])} Q{fmt(pts[1][0])},{fmt(pts[1][1])} {fmt(pts[2][0])},{fmt(pts[2][1])} "
         f"Q{fmt(pts[3][0])},{fmt(pts[3][1])} {fmt(pts[4][0])},{fmt(pts[4][1])} Z")
    if "tufts" in m:
        t2 = tr([(6, 0), (12, 22), (30, 18)])
        sv.polygon([t2[1], t2[0], t2[2]], fill=c["fur2"], stroke=ol, stroke_width=3, stroke_linejoin="round")
    sv.path(d, fill=fur_fill(sv, fill, 0.1), stroke=ol, stroke_width=5, stroke_linejoin="round")
    ip = tr([(20, 80), (18, 50), (24, 28), (40, 40), (60, 66)])
    sv.path(f"M{fmt(ip[0][0])},{fmt(ip[0][1])} Q{fmt(ip[1][0])},{fmt(ip[1][1])} {fmt(ip[2][0])},{fmt(ip[2][1])} "
            f"Q{fmt(ip[3][0])},{fmt(ip[3][1])} {fmt(ip[4][0])},{fmt(ip[4][1])} Z", fill=inner)
    if "tabby" in m and "bold" in m:
        sv.circle(tip[0], tip[1] + 6 * k, 5, fill=c["fur2"])
    return sv


# ----------------------------------------------------------------- eyes ----
def iris(sv, c, ex, ey, rx, ry):
    return sv.radial([(0, lighten(c["eye"], 0.45)), (0.6, c["eye"]), (1, darken(c["eye"], 0.3))], cx=0.5, cy=0.3, r=0.7)


def draw_eye(c, right):
    sv = Svg(50, 56)
    ex, ey = 25, 28
    st = c["eyes"]
    if st == "button":
        sv.circle(ex, ey, 12, fill="#2b2b33")
        sv.circle(ex + 4, ey - 4, 4, fill="#ffffff")
        sv.circle(ex - 4, ey + 5, 1.8, fill="#ffffff", opacity=0.8)
        return sv
    rx, ry, px, py = {"normal": (16, 20, 8.5, 14), "big": (19, 23, 11, 16), "owl": (22, 22, 12, 12)}[st]
    if st == "owl":
        sv.circle(ex, ey, 24, fill="#fff6dc", stroke=outline_of(c["fur"]), stroke_width=2.5)
    sv.ellipse(ex, ey, rx, ry, fill=iris(sv, c, ex, ey, rx, ry), stroke=INK, stroke_width=3.5)
    sv.ellipse(ex, ey + 1, px, py, fill="#1e1a1a")
    hx = ex + (4 if right else 5)
    sv.circle(hx, ey - ry * 0.42, rx * 0.34, fill="#ffffff")
    sv.circle(ex - rx * 0.35, ey + ry * 0.45, rx * 0.16, fill="#ffffff", opacity=0.9)
    return sv


def _eyes_xy():
    return (25, 105)


def draw_eyes_happy(c):
    sv = Svg(130, 56)
    for ex in _eyes_xy():
        sv.path(f"M{ex - 15},34 Q{ex},10 {ex + 15},34", fill="none", stroke=INK, stroke_width=6, stroke_linecap="round")
    return sv


def draw_eyes_closed(c):
    sv = Svg(130, 56)
    for i, ex in enumerate(_eyes_xy()):
        sv.path(f"M{ex - 15},25 Q{ex},39 {ex + 15},25", fill="none", stroke=INK, stroke_width=5.5, stroke_linecap="round")
        s = -1 if i == 0 else 1
        sv.line(ex + s * 15, 25, ex + s * 21, 20, stroke=INK, stroke_width=4, stroke_linecap="round")
    return sv


def brow_colour(c):
    return c["brow"] or outline_of(c["fur"])


def draw_eyes_angry(c):
    sv = Svg(130, 70)
    cy = 40
    for i, ex in enumerate(_eyes_xy()):
        s = 1 if i == 0 else -1   # +1: inner side is to the right
        o, n = ex - s * 17, ex + s * 17
        sv.path(f"M{o},{cy - 10} L{n},{cy - 2} Q{n - s},{cy + 16} {ex},{cy + 16} Q{o},{cy + 16} {o},{cy - 10} Z",
                fill=iris(sv, c, ex, cy, 16, 16), stroke=INK, stroke_width=3.5, stroke_linejoin="round")
        sv.ellipse(ex + s * 2, cy + 6, 6, 8, fill="#1e1a1a")
        sv.circle(ex + s * 5, cy + 2, 2.5, fill="#ffffff")
        sv.line(o - s * 2, cy - 11, n + s * 1, cy - 2, stroke=INK, stroke_width=5, stroke_linecap="round")
        sv.line(ex - s * 18, cy - 26, ex + s * 16, cy - 14, stroke=brow_colour(c), stroke_width=7, stroke_linecap="round")
    return sv


def draw_eyes_sad(c):
    sv = Svg(130, 80)
    cy = 34
    for i, ex in enumerate(_eyes_xy()):
        s = 1 if i == 0 else -1
        o, n = ex - s * 17, ex + s * 16
        sv.path(f"M{o},{cy - 6} L{n},{cy - 16} Q{n + s * 3},{cy + 18} {ex},{cy + 19} Q{o - s * 2},{cy + 18} {o},{cy - 6} Z",
                fill=iris(sv, c, ex, cy, 17, 18), stroke=INK, stroke_width=3.5, stroke_linejoin="round")
        sv.ellipse(ex, cy + 4, 10, 12, fill="#1e1a1a")
        sv.circle(ex + 5, cy - 3, 5, fill="#ffffff")
        sv.circle(ex - 5, cy + 9, 3, fill="#ffffff")
        sv.ellipse(ex, cy + 17, 14, 4, fill="#9fd8ff", opacity=0.8)
        sv.line(ex - s * 16, cy - 24, ex + s * 14, cy - 33, stroke=brow_colour(c), stroke_width=5, stroke_linecap="round")
    return sv


def draw_tear(c):
    sv = Svg(16, 22)
    sv.path("M8,1 Q14,11 14,15 Q14,21 8,21 Q2,21 2,15 Q2,11 8,1 Z", fill="#8fd3ff", stroke="#4a9fd8", stroke_width=1.8)
    sv.ellipse(6, 15, 2, 3, fill="#ffffff", opacity=0.85)
    return sv


def draw_brow(c, right):
    sv = Svg(42, 20)
    if c["brow"]:
        a = 12 if right else -12
        sv.ellipse(21, 10, 16, 7, fill=c["brow"], stroke=darken(c["brow"], 0.25), stroke_width=2.5,
                   transform=f"rotate({a} 21 10)")
        sv.ellipse(17 if not right else 25, 8, 5, 2.2, fill="#ffffff", opacity=0.6, transform=f"rotate({a} 21 10)")
    else:
        ol = outline_of(c["fur"])
        # the whisker dots above a cat's eyes
        for dx, dy in ((-6, 11), (0, 8), (6, 11)):
            sv.circle(21 + dx, dy, 1.6, fill=ol, opacity=0.4)
    return sv


# ---------------------------------------------------------------- mouth ----
def nose(sv, c):
    n = c["nose"]
    sv.path("M27,9 Q35,5 43,9 Q41,16 35,18 Q29,16 27,9 Z", fill=n, stroke=darken(n, 0.3), stroke_width=2)
    sv.ellipse(32, 9.5, 3, 1.6, fill="#ffffff", opacity=0.7)


def draw_mouth(c):
    sv = Svg(70, 45)
    sv.path("M35,18 L35,23 M23,22 Q28,31 35,23 Q42,31 47,22", fill="none", stroke=INK, stroke_width=3.2,
            stroke_linecap="round", stroke_linejoin="round")
    nose(sv, c)
    return sv


def draw_mouth_open(c):
    sv = Svg(70, 55)
    sv.path("M23,21 Q35,27 47,21 Q46,45 35,47 Q24,45 23,21 Z", fill="#8a3442", stroke=INK, stroke_width=3.2,
            stroke_linejoin="round")
    sv.ellipse(35, 40, 9, 5.5, fill="#f58a9c")
    nose(sv, c)
    return sv


def draw_mouth_frown(c):
    sv = Svg(70, 45)
    sv.path("M35,18 L35,23 M25,32 Q35,20 45,32", fill="none", stroke=INK, stroke_width=3.2,
            stroke_linecap="round", stroke_linejoin="round")
    nose(sv, c)
    return sv


def draw_blush(c):
    sv = Svg(160, 40)
    for x in (25, 135):
        sv.ellipse(x, 20, 18, 10, fill="#ff7f98", opacity=0.5)
        for dx in (-8, 0, 8):
            sv.line(x + dx - 2, 24, x + dx + 3, 15, stroke="#e2506e", stroke_width=2, stroke_linecap="round", opacity=0.6)
    return sv


def draw_paw(c):
    sv = Svg(50, 36)
    col = c["sock"]
    ol = outline_of(c["fur"] if c["sock"] == c["fur"] else "#8a7f7a")
    sv.path("M5,30 C3,10 14,3 25,3 C36,3 47,10 45,30 C36,35 14,35 5,30 Z", fill=fur_fill(sv, col, 0.08),
            stroke=ol, stroke_width=4, stroke_linejoin="round")
    if "tabby" in c["marks"] and c["sock"] == c["fur"]:
        sv.path("M12,12 Q25,8 38,12", fill="none", stroke=c["fur2"], stroke_width=3.5,
                opacity=0.45 if "faint" in c["marks"] else 1)
    for x in (18, 32):
        sv.line(x, 23, x, 32, stroke=ol, stroke_width=2.5, stroke_linecap="round")
    return sv


# ----------------------------------------------------------------- tail ----
def tail_shape(c):
    st = c["tail"]
    if st == "reed":
        return [(20, 208), (62, 198), (84, 166), (88, 120), (82, 84), (72, 56)], 7.5
    if st == "short":
        return [(20, 208), (58, 196), (78, 170), (80, 140), (70, 118)], 12.5
    if st == "thick":
        return [(20, 208), (64, 198), (88, 164), (90, 124), (78, 94)], 17
    return [(20, 208), (62, 196), (86, 160), (88, 118), (74, 84), (58, 68)], 12.5


def catmull(pts, n=10):
    out = []
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        for j in range(n):
            t = j / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1)))
    out.append(pts[-1])
    return out


def tube(cpts, widths, a=0.0, b=1.0, cap=True):
    """Polygon of a tube along centre points between fractions a..b, with a round cap at the end."""
    n = len(cpts)
    i0, i1 = int(a * (n - 1)), int(round(b * (n - 1)))
    left, right = [], []
    for i in range(i0, i1 + 1):
        p = cpts[i]
        q = cpts[min(i + 1, n - 1)] if i < n - 1 else cpts[i]
        pr = cpts[i - 1] if i > 0 else cpts[i]
        tx, ty = (q[0] - pr[0]), (q[1] - pr[1])
        l = math.hypot(tx, ty) or 1
        nx, ny = -ty / l, tx / l
        w = widths[i]
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    pts = left[:]
    if cap and i1 == n - 1:
        p = cpts[-1]
        pr = cpts[-2]
        ang = math.atan2(p[1] - pr[1], p[0] - pr[0])
        w = widths[-1]
        for k in range(1, 8):
            a2 = ang + math.pi / 2 - math.pi * k / 8
            pts.append((p[0] + math.cos(a2) * w, p[1] + math.sin(a2) * w))
    pts += right[::-1]
    return pts


def draw_tail(c):
    sv = Svg(100, 220)
    fur, m = c["fur"], c["marks"]
    f2 = c["fur2"] or darken(fur, 0.2)
    ol = outline_of(fur)
    pts, w = tail_shape(c)
    cp = catmull(pts)
    n = len(cp)
    widths = [w * (1.0 + 0.12 * math.sin(math.pi * i / (n - 1))) * (1 - 0.15 * i / (n - 1)) for i in range(n)]
    if "fluffy" in m:
        widths = [x * 1.25 for x in widths]
    body = tube(cp, widths)
    sv.polygon(body, fill=fur_fill(sv, fur, 0.1))
    if "tabby" in m or "faint_tabby" in m or "bars" in m:
        op = 0.45 if ("faint" in m or "faint_tabby" in m) else 1
        for k in range(4):
            a = 0.22 + k * 0.18
            sv.polygon(tube(cp, widths, a, a + (0.08 if "bold" in m else 0.06), cap=False), fill=f2, opacity=op)
    if "chips" in m:
        for i, t in enumerate((0.35, 0.7)):
            x, y = cp[int(t * (n - 1))]
            chip(sv, x, y, 5.5, f2, 50 + i)
    if "dots" in m:
        for t in (0.3, 0.55, 0.8):
            x, y = cp[int(t * (n - 1))]
            bump(sv, x, y, 5.5, c["fur2"])
    if "sesame" in m:
        for t, a in ((0.3, 20), (0.5, -30), (0.75, 40)):
            x, y = cp[int(t * (n - 1))]
            sesame(sv, x, y, a, "#fff1d0")
    if "speckle" in m:
        for t in (0.3, 0.5, 0.66, 0.85):
            x, y = cp[int(t * (n - 1))]
            sv.circle(x + 3, y, 2.2, fill=lighten(fur, 0.35))
    if "paint" in m:
        sv.polygon(tube(cp, widths, 0.3, 0.5, cap=False), fill=c["fur2"])
    if "clouds" in m:
        x, y = cp[int(0.5 * (n - 1))]
        sv.circle(x, y, 7, fill=c["fur2"])
    tip = c["tail_tip"]
    if "tuxedo" in m or fur == "#4b4a58":
        tip = None
    if tip:
        sv.polygon(tube(cp, widths, 0.8, 1.0), fill=tip)
    sv.polygon(body, fill="none", stroke=ol, stroke_width=4.5, stroke_linejoin="round")
    if c["tail"] == "reed":
        x, y = cp[-1]
        px, py = cp[-4]
        ang = math.degrees(math.atan2(y - py, x - px))
        plume = lighten(c["light"], 0.2)
        items = []
        lobes = ((0, 12), (13, 14), (26, 13), (37, 10), (45, 7))
        for dx, r in lobes:
            items.append(f'<ellipse cx="{dx}" cy="0" rx="{r + 3}" ry="{r}" fill="{plume}" stroke="{ol}" stroke-width="3.5"/>')
        for dx, r in lobes:
            items.append(f'<ellipse cx="{dx}" cy="0" rx="{r}" ry="{r - 3}" fill="{plume}"/>')
        for dx in (4, 16, 28, 38):
            items.append(f'<line x1="{dx}" y1="-5" x2="{dx + 6}" y2="0" stroke="{c["fur2"]}" stroke-width="2" stroke-linecap="round"/>')
            items.append(f'<line x1="{dx}" y1="5" x2="{dx + 6}" y2="0" stroke="{c["fur2"]}" stroke-width="2" stroke-linecap="round"/>')
        sv.group(f"translate({fmt(x - 2)},{fmt(y + 8)}) rotate({fmt(ang)})", items)
    return sv


PARTS = {
    "tail": draw_tail, "body": draw_body, "head": draw_head,
    "ear_l": lambda c: draw_ear(c, False), "ear_r": lambda c: draw_ear(c, True),
    "eye_l": lambda c: draw_eye(c, False), "eye_r": lambda c: draw_eye(c, True),
    "eyes_happy": draw_eyes_happy, "eyes_closed": draw_eyes_closed,
    "eyes_angry": draw_eyes_angry, "eyes_sad": draw_eyes_sad, "tear": draw_tear,
    "brow_l": lambda c: draw_brow(c, False), "brow_r": lambda c: draw_brow(c, True),
    "mouth": draw_mouth, "mouth_open": draw_mouth_open, "mouth_frown": draw_mouth_frown,
    "blush": draw_blush, "paw": draw_paw,
}


# ------------------------------------------------------------- big paws ----
# The front cat's reaching paw, in three pictures per variant that the game puts together: the
# leg (stretched from the cat's chest to the paw), the open paw with its toe beans and claws out
# (while it reaches and wiggles on the can) and the closed paw (as it pulls back, with the can on
# a theft). Both paws share one box, so they swap without a jump.
PAW_W, PAW_H = 160, 150      # 1.6 x 1.5 units
ARM_W, ARM_H = 100, 300      # 1.0 x 3 units, stretched along its length by the game


def _paw_colours(p):
    leg, toe = p["leg"], p["toe"]
    return leg, toe, outline_of(leg if not is_light(leg) else "#9a8a84")


def _mitten_d(cx, top, bottom, hw):
    """The mitten outline: narrower where the leg joins at the top, round toes at the bottom."""
    return (f"M{cx - hw * 0.62},{top} C{cx - hw * 0.98},{top + 14} {cx - hw * 1.02},{bottom - 52} {cx - hw * 0.9},{bottom - 26} "
            f"C{cx - hw * 0.8},{bottom - 2} {cx - hw * 0.3},{bottom + 2} {cx},{bottom} "
            f"C{cx + hw * 0.3},{bottom + 2} {cx + hw * 0.8},{bottom - 2} {cx + hw * 0.9},{bottom - 26} "
            f"C{cx + hw * 1.02},{bottom - 52} {cx + hw * 0.98},{top + 14} {cx + hw * 0.62},{top} Z")


def _leg_pattern(sv, p, x0, x1, y0, y1, seed):
    """The variant's fur pattern over a stretch of leg (a box in the picture's pixels)."""
    pat, pc, toe = p["pat"], p["pc"], p["toe"]
    cx = (x0 + x1) / 2
    rnd = random.Random(seed)
    if pat == "sock":
        sv.path(f"M{x0},{y1 - 90} Q{cx},{y1 - 110} {x1},{y1 - 90} L{x1},{y1} L{x0},{y1} Z", fill=toe)
    elif pat == "stripes":
        for y in range(int(y0) + 40, int(y1) - 20, 80):
            sv.path(f"M{x0},{y} Q{cx},{y + 20} {x1},{y} L{x1},{y + 18} Q{cx},{y + 38} {x0},{y + 18} Z", fill=pc)
    elif pat == "faint":
        for y in range(int(y0) + 50, int(y1) - 20, 90):
            sv.path(f"M{x0},{y} Q{cx},{y + 16} {x1},{y} L{x1},{y + 11} Q{cx},{y + 27} {x0},{y + 11} Z", fill=pc, opacity=0.5)
    elif pat == "bars":
        for y in range(int(y0) + 40, int(y1) - 30, 75):
            sv.path(f"M{cx - 24},{y} L{cx},{y + 20} L{cx + 24},{y}", fill="none", stroke=pc, stroke_width=9,
                    stroke_linecap="round", stroke_linejoin="round")
    elif pat == "chips":
        for i, y in enumerate(range(int(y0) + 40, int(y1) - 20, 70)):
            chip(sv, cx + rnd.uniform(-22, 22), y, 10, pc, seed * 10 + i)
    elif pat == "dots":
        for i, y in enumerate(range(int(y0) + 36, int(y1) - 20, 56)):
            bump(sv, cx + (-18 if i % 2 else 18), y, 11, pc)
    elif pat == "speckle":
        for _ in range(26):
            sv.circle(cx + rnd.uniform(-34, 34), rnd.uniform(y0 + 14, y1 - 14), rnd.uniform(2.5, 5),
                      fill=rnd.choice([pc, darken(p["leg"], 0.2)]), opacity=0.8)
    elif pat == "sesame":
        for _ in range(14):
            sesame(sv, cx + rnd.uniform(-30, 30), rnd.uniform(y0 + 20, y1 - 20), rnd.uniform(-60, 60), pc)
    elif pat == "paint":
        for i, (y, col) in enumerate(((y0 + 70, pc), (y0 + 190, "#3d3a45"))):
            x = cx + (-8 if i % 2 else 8)
            sv.path(blob(x, y, 28, seed=seed + i, jit=0.2), fill=col)
            paint_strokes(sv, x, y, 26, col, seed + i)


def draw_paw_arm(p, seed):
    """The leg: a furry band, rounded at its top (the shoulder end) and open at the paw end."""
    sv = Svg(ARM_W, ARM_H)
    leg, toe, ol = _paw_colours(p)
    cx, hw = ARM_W / 2, 40
    shade = sv.linear([(0, darken(leg, 0.14)), (0.45, lighten(leg, 0.12)), (1, darken(leg, 0.18))], x1=0, y1=0, x2=1, y2=0)
    d = (f"M{cx - hw},{ARM_H} L{cx - hw},{hw + 6} C{cx - hw},{4} {cx + hw},{4} {cx + hw},{hw + 6} "
         f"L{cx + hw},{ARM_H} Z")
    sv.path(d, fill=shade)
    _leg_pattern(sv, p, cx - hw + 1, cx + hw - 1, hw, ARM_H, seed)
    sv.path(f"M{cx - 12},{hw} Q{cx - 18},{ARM_H / 2} {cx - 10},{ARM_H - 20}", fill="none", stroke="#ffffff",
            stroke_width=7, stroke_linecap="round", opacity=0.2)
    # the outline runs down both sides and over the shoulder; the paw end stays open under the paw
    sv.path(f"M{cx - hw},{ARM_H} L{cx - hw},{hw + 6} C{cx - hw},{4} {cx + hw},{4} {cx + hw},{hw + 6} L{cx + hw},{ARM_H}",
            fill="none", stroke=ol, stroke_width=6, stroke_linejoin="round")
    return sv


def _mitten(sv, p):
    leg, toe, ol = _paw_colours(p)
    cx, top, bottom, hw = PAW_W / 2, 8, PAW_H - 20, 70
    d = _mitten_d(cx, top, bottom, hw)
    sv.path(d, fill=sv.radial([(0, lighten(toe, 0.22)), (0.7, toe), (1, darken(toe, 0.1))], cx=0.45, cy=0.35, r=0.75),
            stroke=ol, stroke_width=6, stroke_linejoin="round")
    return cx, top, bottom, hw, ol


def draw_paw_open(p, seed):
    """The open paw reaching for the can: toe beans to the player, toes spread, claws out."""
    sv = Svg(PAW_W, PAW_H)
    cx, top, bottom, hw, ol = _mitten(sv, p)
    bean, bol = "#f79ab0", "#d0607c"
    # claws first, so the toes overlap their roots
    for dx in (-46, -16, 16, 46):
        x = cx + dx
        sv.path(f"M{x - 6},{bottom - 10} Q{x - 2},{bottom + 10} {x + 3},{bottom + 17} Q{x + 4},{bottom + 6} {x + 6},{bottom - 10} Z",
                fill="#fbf7f0", stroke="#8a7d78", stroke_width=2.5, stroke_linejoin="round")
    sv.path(_mitten_d(cx, top, bottom, hw), fill="none", stroke=ol, stroke_width=6, stroke_linejoin="round")
    pad_y = bottom - 66
    sv.path(f"M{cx - 34},{pad_y - 12} Q{cx - 36},{pad_y + 26} {cx},{pad_y + 26} Q{cx + 36},{pad_y + 26} {cx + 34},{pad_y - 12} "
            f"Q{cx},{pad_y - 30} {cx - 34},{pad_y - 12} Z", fill=bean, stroke=bol, stroke_width=4)
    for dx, dy in ((-48, 30), (-17, 46), (17, 46), (48, 30)):
        sv.ellipse(cx + dx, pad_y + dy, 13, 15, fill=bean, stroke=bol, stroke_width=3.5)
        sv.circle(cx + dx - 4, pad_y + dy - 5, 3.5, fill="#ffffff", opacity=0.6)
    sv.ellipse(cx - 10, pad_y - 6, 11, 5, fill="#ffffff", opacity=0.55)
    return sv


def draw_paw_closed(p, seed):
    """The same paw closed, seen from its back: toes curled under, claws in."""
    sv = Svg(PAW_W, PAW_H)
    cx, top, bottom, hw, ol = _mitten(sv, p)
    if p["pat"] in ("stripes", "faint", "bars"):
        sv.path(f"M{cx - 40},{top + 34} Q{cx},{top + 50} {cx + 40},{top + 34}", fill="none", stroke=p["pc"],
                stroke_width=9, stroke_linecap="round", opacity=0.5 if p["pat"] == "faint" else 0.9)
    # the curled toes: three creases and a darker knuckle row
    sv.path(f"M{cx - 58},{bottom - 40} Q{cx},{bottom - 58} {cx + 58},{bottom - 40}", fill="none", stroke=ol,
            stroke_width=4, stroke_linecap="round", opacity=0.55)
    for dx in (-30, 0, 30):
        sv.line(cx + dx, bottom - 44, cx + dx * 1.15, bottom - 6, stroke=ol, stroke_width=4.5, stroke_linecap="round")
    sv.ellipse(cx - 18, top + 40, 22, 10, fill="#ffffff", opacity=0.35)
    return sv


# -------------------------------------------------------------- emotion ----
def draw_heart():
    sv = Svg(50, 45)
    sv.path("M25,41 C5,28 2,16 8,9 C14,2 23,4 25,12 C27,4 36,2 42,9 C48,16 45,28 25,41 Z",
            fill=sv.linear([(0, "#ff8aa5"), (1, "#ef3e66")]), stroke="#b3213f", stroke_width=3, stroke_linejoin="round")
    sv.ellipse(15, 14, 5.5, 3.2, fill="#ffffff", opacity=0.75, transform="rotate(-40 15 14)")
    return sv


def draw_question():
    sv = Svg(50, 70)
    d = "M14,22 Q14,7 27,7 Q40,7 40,20 Q40,30 30,34 Q26,36 26,44"
    sv.path(d, fill="none", stroke="#8a5300", stroke_width=15, stroke_linecap="round", stroke_linejoin="round")
    sv.path(d, fill="none", stroke="#ffc933", stroke_width=9, stroke_linecap="round", stroke_linejoin="round")
    sv.path("M18,17 Q20,12 26,11", fill="none", stroke="#fff3c4", stroke_width=3, stroke_linecap="round")
    sv.circle(26, 59, 7.5, fill="#8a5300")
    sv.circle(26, 59, 4.5, fill="#ffc933")
    return sv


def draw_anger():
    sv = Svg(60, 60)
    for ang in (0, 90, 180, 270):
        items = ['<path d="M9,25 Q24,24 25,9" fill="none" stroke="#9e1b1b" stroke-width="11" stroke-linecap="round"/>',
                 '<path d="M9,25 Q24,24 25,9" fill="none" stroke="#ff4d4d" stroke-width="6" stroke-linecap="round"/>']
        sv.group(f"rotate({ang} 30 30)", items)
    return sv
