"""Tiny SVG writer limited to what the game's SVG rasteriser understands.

Only path, rect, circle, ellipse, line, polyline, polygon, g with transform and
plain presentation attributes, plus linear/radial gradients inside <defs>.
"""

import math


def fmt(v):
    """Short number text: at most one decimal, no trailing zeros."""
    if isinstance(v, str):
        return v
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def pct(v):
    """A fraction of the shape's box as a percentage: some rasterisers (the desktop build's among
    them) read a bare number in a gradient as user units, which squeezes the whole gradient
    into one pixel; a percentage means the same to every renderer."""
    return fmt(float(v) * 100) + "%"


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return f"#{clamp(r):02x}{clamp(g):02x}{clamp(b):02x}"


def mix(a, b, t):
    ra, ga, ba = hex_rgb(a)
    rb, gb, bb = hex_rgb(b)
    return rgb_hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        out.append(f'{k.replace("_", "-")}="{fmt(v)}"')
    return " ".join(out)


class Svg:
    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.defs = []
        self.body = []
        self._gid = 0

    # --- gradients -------------------------------------------------------
    def radial(self, stops, cx=0.4, cy=0.3, r=0.75):
        self._gid += 1
        gid = f"g{self._gid}"
        st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{pct(cx)}" cy="{pct(cy)}" r="{pct(r)}">{st}</radialGradient>')
        return f"url(#{gid})"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        self._gid += 1
        gid = f"g{self._gid}"
        st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{pct(x1)}" y1="{pct(y1)}" x2="{pct(x2)}" y2="{pct(y2)}">{st}</linearGradient>')
        return f"url(#{gid})"

    # --- shapes ----------------------------------------------------------
    def add(self, tag, **kw):
        self.body.append(f"<{tag} {attrs(kw)}/>")

    def path(self, d, **kw):
        self.add("path", d=d, **kw)

    def circle(self, cx, cy, r, **kw):
        self.add("circle", cx=cx, cy=cy, r=r, **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)

    def rect(self, x, y, w, h, **kw):
        self.add("rect", x=x, y=y, width=w, height=h, **kw)

    def line(self, x1, y1, x2, y2, **kw):
        self.add("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)

    def polygon(self, pts, **kw):
        self.add("polygon", points=" ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts), **kw)

    def group(self, transform, items):
        self.body.append(f'<g transform="{transform}">')
        self.body.extend(items)
        self.body.append("</g>")

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.w)}" '
                f'height="{fmt(self.h)}" viewBox="0 0 {fmt(self.w)} {fmt(self.h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


def poly_d(pts, close=True):
    """Path data through points (straight segments)."""
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def smooth_d(pts, close=True):
    """Closed smooth path through points (Catmull-Rom turned into cubic Béziers)."""
    n = len(pts)
    d = f"M{fmt(pts[0][0])},{fmt(pts[0][1])}"
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if close or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if close or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += (f" C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} "
              f"{fmt(p2[0])},{fmt(p2[1])}")
    return d + (" Z" if close else "")


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
            u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1])


def rot_pt(x, y, deg, cx=0, cy=0):
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))
