"""Tiny SVG writer for the world and interface art.

Only the subset our runtime rasteriser understands is produced: basic shapes,
paths, groups with transforms, flat colours and linear/radial gradients kept in
<defs>.  Gradients are de-duplicated by content so drawings can be nested into
bigger pictures (tutorial pages, title) without id clashes.
"""
import hashlib
import math

OUT = "#5b3a2e"      # the warm brown outline used everywhere
OUT_W = 6


def pct(v):
    """A fraction of the shape's box as a percentage: some rasterisers (the desktop build's among
    them) read a bare number in a gradient as user units, which squeezes the whole gradient
    into one pixel; a percentage means the same to every renderer."""
    return f(float(v) * 100) + "%"


def f(v):
    """Short number formatting keeps the files small."""
    if isinstance(v, float):
        s = "%.1f" % v
        if s.endswith(".0"):
            s = s[:-2]
        return "0" if s == "-0" else s
    return str(v)


def _attrs(fill=None, stroke=None, sw=None, opacity=None, fo=None, extra=""):
    a = []
    a.append('fill="%s"' % (fill if fill is not None else "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                 % (stroke, f(sw if sw is not None else OUT_W)))
    if opacity is not None:
        a.append('opacity="%s"' % f(float(opacity)) if opacity >= 0.1 else 'opacity="%.2f"' % opacity)
    if fo is not None:
        a.append('fill-opacity="%.2f"' % fo)
    if extra:
        a.append(extra)
    return " ".join(a)


class Doc:
    def __init__(self, w, h, vb=None):
        self.w, self.h = w, h
        self.vb = vb or (0, 0, w, h)
        self.defs = {}
        self.parts = []

    # gradients -------------------------------------------------------
    def _grad(self, kind, geo, stops):
        key = kind + repr(geo) + repr(stops)
        gid = "g" + hashlib.md5(key.encode()).hexdigest()[:6]
        if gid not in self.defs:
            st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
                f(float(o)), c, (' stop-opacity="%.2f"' % op) if op is not None else "")
                for o, c, op in [(s + (None,))[:3] for s in stops])
            if kind == "l":
                x1, y1, x2, y2 = geo
                self.defs[gid] = '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
                    gid, pct(x1), pct(y1), pct(x2), pct(y2), st)
            else:
                cx, cy, r = geo
                self.defs[gid] = '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
                    gid, pct(cx), pct(cy), pct(r), st)
        return "url(#%s)" % gid

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """Vertical by default; coordinates are fractions of the shape's box."""
        return self._grad("l", (x1, y1, x2, y2), stops)

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        return self._grad("r", (cx, cy, r), stops)

    # shapes ----------------------------------------------------------
    def add(self, s):
        self.parts.append(s)
        return s

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=None, sw=None, opacity=None, fo=None):
        r = (' rx="%s"' % f(rx)) if rx else ""
        return self.add('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
            f(x), f(y), f(w), f(h), r, _attrs(fill, stroke, sw, opacity, fo)))

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=None, opacity=None, fo=None):
        return self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (
            f(cx), f(cy), f(r), _attrs(fill, stroke, sw, opacity, fo)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=None, opacity=None, fo=None):
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
            f(cx), f(cy), f(rx), f(ry), _attrs(fill, stroke, sw, opacity, fo)))

    def path(self, d, fill=None, stroke=None, sw=None, opacity=None, fo=None):
        return self.add('<path d="%s" %s/>' % (d, _attrs(fill, stroke, sw, opacity, fo)))

    def poly(self, pts, fill=None, stroke=None, sw=None, opacity=None, closed=True, fo=None):
        tag = "polygon" if closed else "polyline"
        p = " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)
        return self.add('<%s points="%s" %s/>' % (tag, p, _attrs(fill, stroke, sw, opacity, fo)))

    def line(self, x1, y1, x2, y2, stroke=OUT, sw=None, opacity=None):
        return self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (
            f(x1), f(y1), f(x2), f(y2), _attrs(None, stroke, sw, opacity)))

    # groups ----------------------------------------------------------
    def open(self, tr=None, opacity=None):
        a = ""
        if tr:
            a += ' transform="%s"' % tr
        if opacity is not None:
            a += ' opacity="%s"' % f(float(opacity))
        self.parts.append("<g%s>" % a)

    def close(self):
        self.parts.append("</g>")

    def group(self, tr=None, opacity=None):
        doc = self

        class _G:
            def __enter__(self_):
                doc.open(tr, opacity)

            def __exit__(self_, *a):
                doc.close()
        return _G()

    def text(self):
        vb = " ".join(f(v) for v in self.vb)
        defs = ("<defs>%s</defs>" % "".join(self.defs.values())) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">%s%s</svg>\n'
                % (f(self.w), f(self.h), vb, defs, "\n".join(self.parts)))


def tr(x=0, y=0, s=None, r=None):
    t = "translate(%s %s)" % (f(float(x)), f(float(y)))
    if r:
        t += " rotate(%s)" % f(float(r))
    if s is not None:
        if isinstance(s, tuple):
            t += " scale(%s %s)" % (f(float(s[0])), f(float(s[1])))
        else:
            t += " scale(%s)" % f(float(s))
    return t


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def round_star(cx, cy, ro, ri, n=5, rot=-90):
    """Star with softened tips, as a path of quadratic curves."""
    pts = star_pts(cx, cy, ro, ri, n, rot)
    d = ""
    m = len(pts)
    for i in range(m):
        p0 = pts[i - 1]
        p1 = pts[i]
        p2 = pts[(i + 1) % m]
        a = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
        b = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
        if i == 0:
            d += "M%s %s" % (f(a[0]), f(a[1]))
        d += "Q%s %s %s %s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1]))
    return d + "Z"


def heart_path(cx, cy, s):
    """Heart of width ~2s centred at (cx, cy)."""
    def P(x, y):
        return "%s %s" % (f(cx + x * s), f(cy + y * s))
    return ("M" + P(0, 0.95) + " C" + P(-0.35, 0.65) + " " + P(-1, 0.2) + " " + P(-1, -0.3) +
            " C" + P(-1, -0.8) + " " + P(-0.4, -1.0) + " " + P(0, -0.55) +
            " C" + P(0.4, -1.0) + " " + P(1, -0.8) + " " + P(1, -0.3) +
            " C" + P(1, 0.2) + " " + P(0.35, 0.65) + " " + P(0, 0.95) + "Z")


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, t):
    """t>0 darkens toward the outline brown, t<0 lightens toward white."""
    return mix(c, OUT, t) if t >= 0 else mix(c, "#ffffff", -t)
