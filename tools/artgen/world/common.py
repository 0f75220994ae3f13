"""Shared palette, the asset registry and small reusable drawings (hand, paw print, sparkle)."""
import math
import os
from svgkit import Doc, OUT, OUT_W, f, tr, star_pts, round_star, heart_path, mix, shade

CREAM = "#fff4e0"
PEACH = "#ffd8b0"
CORAL = "#ff8a7a"
PINK = "#ffb3c1"
MINT = "#9fe0c8"
SKY = "#9fd8f5"
BUTTER = "#ffd86b"
GOLD = "#ffc93c"
ORANGE = "#ff9f43"
WOOD = "#c98a55"
WOOD_D = "#a86a3d"
TEAL = "#5cc2c7"
LAV = "#c6b5f2"
GREEN = "#7ccf6a"
RED = "#f2665a"
BLUE = "#6aa8f0"
WHITE = "#ffffff"

ASSETS = []   # (path, description, (w, h), pivot text)
ROOT = None


def save(doc, path, desc, pivot="centre", size=None):
    """Write assets/<path>.svg and remember it for ART.md."""
    full = os.path.join(ROOT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as fh:
        fh.write(doc.text())
    ASSETS.append((path, desc, size or (doc.w, doc.h), pivot))


def hand(d, x, y, s=1.0, rot=0, fill=WHITE, cuff=SKY):
    """Pointing hand; the fingertip is at (x, y)."""
    with d.group(tr(x, y, s, rot)):
        d.rect(-44, 64, 100, 100, 38, fill=fill, stroke=OUT, sw=OUT_W)
        d.circle(52, 96, 16, fill=fill, stroke=OUT, sw=OUT_W)
        d.circle(54, 126, 15, fill=fill, stroke=OUT, sw=OUT_W)
        d.rect(-18, 0, 36, 116, 18, fill=fill, stroke=OUT, sw=OUT_W)
        d.path("M-44 118 Q-70 96 -58 80 Q-46 70 -30 92", fill=fill, stroke=OUT, sw=OUT_W)
        d.rect(-40, 156, 92, 34, 12, fill=cuff, stroke=OUT, sw=OUT_W)
        d.ellipse(-4, 16, 6, 9, fill="#ffe3ea")


def ripples(d, x, y, r=40, n=2, col=WHITE, sw=7, opacity=0.9):
    for i in range(n):
        rr = r + i * 26
        d.path("M%s %s A%s %s 0 0 1 %s %s" % (f(x - rr * 0.87), f(y - rr * 0.5), f(rr), f(rr),
                                             f(x + rr * 0.87), f(y - rr * 0.5)),
               stroke=col, sw=sw, opacity=opacity - i * 0.25)
        d.path("M%s %s A%s %s 0 0 0 %s %s" % (f(x - rr * 0.87), f(y + rr * 0.5), f(rr), f(rr),
                                             f(x + rr * 0.87), f(y + rr * 0.5)),
               stroke=col, sw=sw, opacity=opacity - i * 0.25)


def paw_print(d, x, y, s=1.0, fill=OUT, opacity=None):
    with d.group(tr(x, y, s), opacity):
        d.ellipse(0, 14, 24, 20, fill=fill)
        for px, py in ((-26, -10), (-9, -24), (9, -24), (26, -10)):
            d.ellipse(px, py, 9, 11, fill=fill)


def sparkle(d, x, y, s=1.0, fill=WHITE, opacity=None):
    d.path("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(x), f(y - 30 * s), f(x + 4 * s), f(y - 4 * s), f(x + 30 * s), f(y),
        f(x + 4 * s), f(y + 4 * s), f(x), f(y + 30 * s),
        f(x - 4 * s), f(y + 4 * s), f(x - 30 * s), f(y),
        f(x - 4 * s), f(y - 4 * s), f(x), f(y - 30 * s)), fill=fill, opacity=opacity)


def star(d, x, y, r, fill=BUTTER, stroke=OUT, sw=OUT_W, rot=-90):
    d.path(round_star(x, y, r, r * 0.5, 5, rot), fill=fill, stroke=stroke, sw=sw)


def arrow_head(d, x, y, ang, size=34, fill=WHITE, stroke=OUT):
    a = math.radians(ang)
    pts = [(x + size * math.cos(a), y + size * math.sin(a)),
           (x + size * 0.7 * math.cos(a + 2.3), y + size * 0.7 * math.sin(a + 2.3)),
           (x + size * 0.7 * math.cos(a - 2.3), y + size * 0.7 * math.sin(a - 2.3))]
    d.poly(pts, fill=fill, stroke=stroke, sw=OUT_W)


def fish(d, x, y, s=1.0, fill=SKY, flip=False):
    with d.group(tr(x, y, (-s if flip else s, s))):
        d.path("M-40 0 Q-10 -26 22 0 Q-10 26 -40 0Z", fill=fill, stroke=OUT, sw=5)
        d.path("M20 0 L42 -16 Q36 0 42 16Z", fill=fill, stroke=OUT, sw=5)
        d.circle(-24, -3, 4, fill=OUT)
