"""The shared cat rig, the emotion overlay rig and their timed animations.

World units, y up, rotation in degrees counter-clockwise. The cat's origin (root)
is the bottom centre of its seated body.
"""

import math

from parts import SIZES

CAT_PIC = "Images/Cat/Body/{skin}/"
EMO_PIC = "Images/Cat/Emotion/"

# name, parent, x, y, picture part (None: pivot only), draw order
CAT_BONES = [
    ("root", None, 0, 0, None, 0),
    ("tail", "root", 0.62, 0.25, None, 0),
    ("tail_art", "tail", 0.30, 1.00, "tail", 0),
    ("body", "root", 0, 0, None, 0),
    ("body_art", "body", 0, 0.90, "body", 3),
    ("head", "body", 0, 2.05, "head", 4),
    ("ear_l", "head", -0.52, 0.66, "ear_l", 1),   # drawn behind the head, move with it
    ("ear_r", "head", 0.52, 0.66, "ear_r", 2),
    ("blush", "head", 0, -0.20, "blush", 5),
    ("eye_l", "head", -0.40, 0.02, "eye_l", 6),
    ("eye_r", "head", 0.40, 0.02, "eye_r", 7),
    ("eyes_happy", "head", 0, 0.02, "eyes_happy", 8),
    ("eyes_closed", "head", 0, 0.02, "eyes_closed", 9),
    ("eyes_angry", "head", 0, 0.07, "eyes_angry", 10),
    ("eyes_sad", "head", 0, -0.04, "eyes_sad", 11),
    ("tear_l", "head", -0.40, -0.22, "tear", 12),
    ("tear_r", "head", 0.40, -0.22, "tear", 13),
    ("brow_l", "head", -0.40, 0.36, "brow_l", 14),
    ("brow_r", "head", 0.40, 0.36, "brow_r", 15),
    ("mouth", "head", 0, -0.32, "mouth", 16),
    ("mouth_open", "head", 0, -0.37, "mouth_open", 17),
    ("mouth_frown", "head", 0, -0.32, "mouth_frown", 18),
    ("paw_l", "body", -0.30, 0.14, "paw", 19),
    ("paw_r", "body", 0.30, 0.14, "paw", 20),
]

# Alternative face pictures: hidden (alpha 0) unless an animation shows them.
EXPRESSION = ["blush", "eyes_happy", "eyes_closed", "eyes_angry", "eyes_sad", "tear_l", "tear_r",
              "mouth_open", "mouth_frown"]


class K:
    def __init__(self, t, dx=0.0, dy=0.0, r=0.0, sx=1.0, sy=1.0, a=None, s=None):
        if s is not None:
            sx = sy = s
        self.t, self.dx, self.dy, self.r, self.sx, self.sy, self.a = t, dx, dy, r, sx, sy, a

    def at(self, t):
        return K(t, self.dx, self.dy, self.r, self.sx, self.sy, self.a)


def hold(k, d):
    return [k.at(0), k.at(d)]


def toggles(d, step, start_open):
    """Chewing: mouth_open and mouth alternate every `step` seconds (near-instant switches)."""
    o, c = [], []
    n = int(round(d / step))
    for i in range(n):
        t0, t1 = i * step, (i + 1) * step - 0.01
        op = 1.0 if (i % 2 == 0) == start_open else 0.0
        o += [K(t0, a=op), K(t1, a=op)]
        c += [K(t0, a=1 - op), K(t1, a=1 - op)]
    op = 1.0 if (n % 2 == 0) == start_open else 0.0
    o.append(K(d, a=op))
    c.append(K(d, a=1 - op))
    return o, c


def switch_at(t, d, before, after):
    return [K(0, a=before), K(t - 0.01, a=before), K(t, a=after), K(d, a=after)]


def cat_animations():
    A = []

    # idle: breathing, a blink, tail sway and an ear flick; loops
    d = 3.0
    blink = [K(0), K(2.3), K(2.38, sy=0.1), K(2.46), K(d)]
    A.append(("idle", d, set(), set(), {
        "body_art": [K(0), K(1.5, sx=1.01, sy=1.03), K(d)],
        "head": [K(0), K(1.5, dy=0.03, r=1.5), K(d)],
        "tail": [K(0, r=-6), K(1.5, r=8), K(d, r=-6)],
        "eye_l": blink, "eye_r": blink,
        "ear_r": [K(0), K(0.9), K(1.0, r=-12), K(1.1), K(1.2, r=-8), K(1.3), K(d)],
    }))

    # walk: a step cycle while the cat moves along the queue (its feet are behind the counter):
    # the body bobs twice a cycle, the front paws lift in turn, head and tail swing with the step
    d = 0.5
    A.append(("walk", d, set(), set(), {
        "body_art": [K(0), K(0.125, dy=0.05, sy=1.02), K(0.25), K(0.375, dy=0.05, sy=1.02), K(d)],
        "head": [K(0, r=-3), K(0.125, dy=0.04), K(0.25, r=3), K(0.375, dy=0.04), K(d, r=-3)],
        "paw_l": [K(0), K(0.125, dy=0.12, r=-8), K(0.25), K(d)],
        "paw_r": [K(0), K(0.25), K(0.375, dy=0.12, r=8), K(d)],
        "tail": [K(0, r=-10), K(0.25, r=10), K(d, r=-10)],
        "ear_l": [K(0), K(0.125, r=4), K(0.25), K(d)],
        "ear_r": [K(0), K(0.25), K(0.375, r=-4), K(d)],
    }))

    # happy: closed smiling eyes, open mouth, blush, bouncing and a quick tail wag
    d = 1.0
    A.append(("happy", d, {"blush", "eyes_happy", "mouth_open"}, {"eye_l", "eye_r", "mouth"}, {
        "head": [K(0, r=-6), K(0.25, dy=0.05), K(0.5, r=6), K(0.75, dy=0.05), K(d, r=-6)],
        "body_art": [K(0), K(0.25, sy=1.03), K(0.5), K(0.75, sy=1.03), K(d)],
        "tail": [K(0, r=-14), K(0.25, r=14), K(0.5, r=-14), K(0.75, r=14), K(d, r=-14)],
        "ear_l": [K(0), K(0.5, r=6, dy=0.04), K(d)],
        "ear_r": [K(0), K(0.5, r=-6, dy=0.04), K(d)],
        "paw_l": [K(0), K(0.25, dy=0.1), K(0.5), K(d)],
        "paw_r": [K(0), K(0.5), K(0.75, dy=0.1), K(d)],
    }))

    # angry: glaring eyes with lowered brows, ears flat, puffed body and tail, a head shake
    d = 0.8
    A.append(("angry", d, {"eyes_angry", "mouth_frown"}, {"eye_l", "eye_r", "brow_l", "brow_r", "mouth"}, {
        "ear_l": hold(K(0, r=28, dy=-0.1, sy=0.85), d),
        "ear_r": hold(K(0, r=-28, dy=-0.1, sy=0.85), d),
        "head": [K(0), K(0.1, dx=-0.04), K(0.2, dx=0.04), K(0.3, dx=-0.04), K(0.4), K(d)],
        "body_art": hold(K(0, sx=1.02, sy=1.04), d),
        "tail": [K(0, r=-10), K(0.4, r=10), K(d, r=-10)],
        "tail_art": hold(K(0, sx=1.3), d),
    }))

    # sad00 droops into the sad pose; sad01 holds it, sobbing with tears
    sad_face = ({"eyes_sad", "mouth_frown"}, {"eye_l", "eye_r", "brow_l", "brow_r", "mouth"})
    d = 0.6
    A.append(("sad00", d, *sad_face, {
        "head": [K(0), K(d, dy=-0.12, r=-5)],
        "ear_l": [K(0), K(d, r=35, dy=-0.12)],
        "ear_r": [K(0), K(d, r=-35, dy=-0.12)],
        "tail": [K(0), K(d, r=-40)],
        "body_art": [K(0), K(d, sy=0.97)],
    }))
    d = 2.0
    A.append(("sad01", d, sad_face[0] | {"tear_l", "tear_r"}, sad_face[1], {
        "head": [K(t, dy=-0.12 - (0.03 if i % 2 else 0), r=-5) for i, t in enumerate((0, 0.5, 1.0, 1.5, 2.0))],
        "ear_l": hold(K(0, r=35, dy=-0.12), d),
        "ear_r": hold(K(0, r=-35, dy=-0.12), d),
        "tail": [K(0, r=-40), K(1.0, r=-34), K(d, r=-40)],
        "body_art": [K(0, sy=0.97), K(0.5, sy=0.985), K(1.0, sy=0.97), K(1.5, sy=0.985), K(d, sy=0.97)],
        "tear_l": [K(0, a=0), K(0.15, a=1), K(0.9, dy=-0.28, a=0.9), K(1.0, dy=-0.32, a=0), K(1.01, a=0), K(d, a=0)],
        "tear_r": [K(0, a=0), K(1.0, a=0), K(1.15, a=1), K(1.9, dy=-0.28, a=0.9), K(d, dy=-0.32, a=0)],
    }))

    # curiosity00 perks up and tilts the head towards the paw above; curiosity01 holds it
    d = 0.4
    wide = K(0, dy=0.04, sx=1.1, sy=1.15)
    A.append(("curiosity00", d, set(), set(), {
        "head": [K(0), K(d, dy=0.06, r=12)],
        "ear_l": [K(0), K(d, sy=1.12, r=-6)],
        "ear_r": [K(0), K(d, sy=1.12, r=4)],
        "eye_l": [K(0), wide.at(d)], "eye_r": [K(0), wide.at(d)],
        "tail": [K(0), K(d, r=12)],
        "body_art": [K(0), K(d, sy=1.03)],
    }))
    d = 1.6
    eyes = [wide.at(0), wide.at(1.2), K(1.27, dy=0.04, sx=1.1, sy=0.1), wide.at(1.34), wide.at(d)]
    A.append(("curiosity01", d, set(), set(), {
        "head": [K(0, dy=0.06, r=12), K(0.8, dy=0.07, r=7), K(d, dy=0.06, r=12)],
        "ear_l": hold(K(0, sy=1.12, r=-6), d),
        "ear_r": [K(0, sy=1.12, r=4), K(0.6, sy=1.12, r=4), K(0.7, sy=1.12, r=-10), K(0.8, sy=1.12, r=4), K(d, sy=1.12, r=4)],
        "eye_l": eyes, "eye_r": eyes,
        "tail": [K(0, r=12), K(0.8, r=20), K(d, r=12)],
        "body_art": hold(K(0, sy=1.03), d),
    }))

    # eat00: the plain treat - leans in, eyes closed, slow licking
    d = 0.5
    A.append(("eat00-00", d, {"eyes_closed"}, {"eye_l", "eye_r"}, {
        "head": [K(0), K(d, dy=-0.22, s=1.04)],
        "body_art": [K(0), K(d, sx=1.02, sy=0.97)],
        "ear_l": [K(0), K(d, r=8)], "ear_r": [K(0), K(d, r=-8)],
        "mouth": switch_at(d, d, 1, 0), "mouth_open": switch_at(d, d, 0, 1),
    }))
    d = 0.8
    o, c = toggles(d, 0.2, True)
    A.append(("eat00-01", d, {"eyes_closed", "blush"}, {"eye_l", "eye_r"}, {
        "head": [K(t, dy=-0.22 - (0.05 if i % 2 else 0), s=1.04) for i, t in enumerate((0, 0.2, 0.4, 0.6, 0.8))],
        "body_art": hold(K(0, sx=1.02, sy=0.97), d),
        "ear_l": hold(K(0, r=8), d), "ear_r": hold(K(0, r=-8), d),
        "tail": [K(0, r=-4), K(0.4, r=6), K(d, r=-4)],
        "mouth_open": o, "mouth": c,
    }))

    # eat01: the richer treat - happy eyes, head swaying side to side, kneading paws
    d = 0.5
    A.append(("eat01-00", d, {"eyes_happy"}, {"eye_l", "eye_r"}, {
        "head": [K(0), K(d, dy=-0.18, r=5, s=1.03)],
        "body_art": [K(0), K(d, sy=0.98)],
        "paw_l": [K(0), K(d, dy=0.06, r=-6)],
        "tail": [K(0), K(d, r=8)],
        "mouth": switch_at(d, d, 1, 0), "mouth_open": switch_at(d, d, 0, 1),
    }))
    d = 0.6
    o, c = toggles(d, 0.15, True)
    A.append(("eat01-01", d, {"eyes_happy"}, {"eye_l", "eye_r"}, {
        "head": [K(0, dy=-0.18, r=5, s=1.03), K(0.15, dy=-0.22, s=1.03), K(0.3, dy=-0.18, r=-5, s=1.03),
                 K(0.45, dy=-0.22, s=1.03), K(d, dy=-0.18, r=5, s=1.03)],
        "body_art": hold(K(0, sy=0.98), d),
        "paw_l": [K(0, dy=0.06, r=-6), K(0.3), K(d, dy=0.06, r=-6)],
        "paw_r": [K(0), K(0.3, dy=0.06, r=6), K(d)],
        "tail": [K(0, r=8), K(0.3, r=16), K(d, r=8)],
        "mouth_open": o, "mouth": c,
    }))

    # eat02: the best treat - big eager lean, blushing, wagging and bouncing
    d = 0.5
    A.append(("eat02-00", d, {"eyes_happy", "blush"}, {"eye_l", "eye_r"}, {
        "head": [K(0), K(0.3, dy=-0.25, s=1.07), K(d, dy=-0.2, s=1.06)],
        "body_art": [K(0), K(d, sy=1.02)],
        "ear_l": [K(0), K(d, sy=1.1)], "ear_r": [K(0), K(d, sy=1.1)],
        "tail": [K(0), K(d, r=15)],
        "mouth": switch_at(d, d, 1, 0), "mouth_open": switch_at(d, d, 0, 1),
    }))
    d = 0.7
    q = d / 4
    o, c = toggles(d, q, True)
    A.append(("eat02-01", d, {"eyes_happy", "blush"}, {"eye_l", "eye_r"}, {
        "head": [K(0, dy=-0.2, s=1.06), K(q, dy=-0.25, r=6, s=1.06), K(2 * q, dy=-0.2, s=1.06),
                 K(3 * q, dy=-0.25, r=-6, s=1.06), K(d, dy=-0.2, s=1.06)],
        "body_art": [K(0, sy=1.02), K(q), K(2 * q, sy=1.02), K(3 * q), K(d, sy=1.02)],
        "ear_l": hold(K(0, sy=1.1), d), "ear_r": hold(K(0, sy=1.1), d),
        "tail": [K(0, r=15), K(q, r=-10), K(2 * q, r=15), K(3 * q, r=-10), K(d, r=15)],
        "paw_l": [K(0), K(q, dy=0.1), K(2 * q), K(d)],
        "paw_r": [K(0), K(2 * q), K(3 * q, dy=0.1), K(d)],
        "mouth_open": o, "mouth": c,
    }))
    return A


# ---------------------------------------------------------------- emotion ----
EMO_BONES = [
    ("root", None, 0, 0, None, 0),
    ("heart_a", "root", -0.85, 2.95, ("heart", 0.6, 0.54), 0),
    ("heart_b", "root", 0.88, 3.10, ("heart", 0.5, 0.45), 1),
    ("heart_c", "root", 0.02, 3.35, ("heart", 0.42, 0.38), 2),
    ("question", "root", 0.90, 3.30, ("question", 0.55, 0.77), 3),
    ("anger", "root", 0.70, 2.72, ("anger", 0.6, 0.6), 4),
]
EMO_MARKS = ["heart_a", "heart_b", "heart_c", "question", "anger"]


def heart_keys(d, phase):
    def at(u):
        a = min(1.0, u / 0.15) if u < 0.15 else (1.0 if u < 0.7 else max(0.0, (1 - u) / 0.3))
        s = 0.6 + 0.4 * min(1.0, u / 0.15)
        return dict(dx=0.08 * math.sin(2 * math.pi * u), dy=0.5 * u, sx=s, sy=s, a=a)
    ks = []
    tw = (1 - phase) % 1 * d   # time at which this heart restarts at the bottom
    times = sorted(set([round(i * d / 12, 4) for i in range(13)] + ([round(tw - 0.01, 4), round(tw, 4)] if 0 < tw < d else [])))
    for t in times:
        u = (t / d + phase) % 1.0
        if abs(t - (tw - 0.01)) < 1e-6:
            u = 0.999
        if t == d:
            u = phase % 1.0
        v = at(u)
        ks.append(K(t, v["dx"], v["dy"], 0, v["sx"], v["sy"], v["a"]))
    return ks


def emotion_animations():
    A = []
    d = 1.5
    A.append(("happy", d, {"heart_a", "heart_b", "heart_c"}, {
        "heart_a": heart_keys(d, 0.0), "heart_b": heart_keys(d, 0.33), "heart_c": heart_keys(d, 0.66)}))
    d = 1.2
    A.append(("curiosity01", d, {"question"}, {
        "question": [K(0, r=-8, s=0.95), K(0.3, dy=0.08), K(0.6, r=8, s=1.05), K(0.9, dy=0.08), K(d, r=-8, s=0.95)]}))
    d = 0.8
    A.append(("angry", d, {"anger"}, {
        "anger": [K(0, s=0.85), K(0.2, dx=0.02, s=1.15), K(0.4, s=0.9), K(0.6, dx=-0.02, s=1.1), K(d, s=0.85)]}))
    A.append(("idle", 1.0, set(), {}))
    A.append(("none", 1.0, set(), {}))
    return A


# ----------------------------------------------------------------- writer ----
def num(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def write_skel(path, name, header, bone_lines, anims):
    out = [f"# {l}" for l in header] + [f"skeleton {name}"] + bone_lines
    for aname, d, keys in anims:
        out.append(f"animation {aname} {num(d)}")
        for bone, ks in keys:
            for k in sorted(ks, key=lambda k: k.t):
                line = f"key {bone} {num(k.t)} {num(k.dx)} {num(k.dy)} {num(k.r)} {num(k.sx)} {num(k.sy)}"
                line += f" {num(k.a)}"
                out.append(line)
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def resolve(bones, layers, d, show, hide, keys):
    """Every animation keys every layer that it hides or that is hidden by default, so a
    face picture never lingers from the previous animation."""
    res = []
    for b in bones:
        name = b[0]
        if b[4] is None and name not in keys:
            continue
        default = 0.0 if name in layers and name not in show else 1.0
        if name in hide:
            default = 0.0
        ks = keys.get(name)
        if ks is None:
            ks = [K(0), K(d)]
        for k in ks:
            if k.a is None:
                k.a = default
        res.append((name, ks))
    return res


def cat_skel(path):
    lines = []
    for name, parent, x, y, part, order in CAT_BONES:
        if part:
            w, h = SIZES[part]
            pic = CAT_PIC + part
        else:
            w = h = 0
            pic = "-"
        lines.append(f"bone {name} {parent or '-'} {num(x)} {num(y)} 0 1 1 {order} {pic} {num(w)} {num(h)}")
    anims = []
    for name, d, show, hide, keys in cat_animations():
        anims.append((name, d, resolve(CAT_BONES, EXPRESSION, d, show, hide, keys)))
    write_skel(path, "cat", [
        "Shared guest-cat rig: every cat uses these bones; the skin (cat00 .. cat19) picks the pictures.",
        "Origin: bottom centre of the seated cat. y up, degrees counter-clockwise. Generated by",
        "tools/artgen/cats/gen_cats.py - edit the script, not this file.",
        "Expression layers (blush, eyes_*, tear_*, mouth_open, mouth_frown) are keyed alpha 0 in",
        "every animation that does not show them; start every cat on an animation (\"idle\")."],
        lines, anims)
    return anims


def emotion_skel(path):
    lines = []
    for name, parent, x, y, pic, order in EMO_BONES:
        if pic:
            p, w, h = pic
            lines.append(f"bone {name} {parent or '-'} {num(x)} {num(y)} 0 1 1 {order} {EMO_PIC}{p} {num(w)} {num(h)}")
        else:
            lines.append(f"bone {name} - 0 0 0 1 1 0 - 0 0")
    anims = []
    for name, d, show, keys in emotion_animations():
        anims.append((name, d, resolve(EMO_BONES, EMO_MARKS, d, show, set(), keys)))
    write_skel(path, "emotion", [
        "Emotion overlay drawn over a guest cat, same origin as the cat rig (bottom centre).",
        "\"idle\" and \"none\" show nothing. Generated by tools/artgen/cats/gen_cats.py."], lines, anims)
    return anims
