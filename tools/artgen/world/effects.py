"""Short answers to the player's actions: the broken heart's two halves and the sparkle burst."""
from common import *


def heart_half(d, cx, cy, s, left):
    """One half of a heart split down the middle by a zigzag crack."""
    def P(x, y):
        return "%s %s" % (f(cx + x * s), f(cy + y * s))
    crack = [(-0.12, -0.3), (0.1, -0.05), (-0.1, 0.25), (0.08, 0.55)]
    if left:
        p = ("M" + P(0, 0.95) + " C" + P(-0.35, 0.65) + " " + P(-1, 0.2) + " " + P(-1, -0.3) +
             " C" + P(-1, -0.8) + " " + P(-0.4, -1.0) + " " + P(0, -0.55) +
             "".join(" L" + P(x, y) for (x, y) in crack) + " Z")
    else:
        p = ("M" + P(0, -0.55) + " C" + P(0.4, -1.0) + " " + P(1, -0.8) + " " + P(1, -0.3) +
             " C" + P(1, 0.2) + " " + P(0.35, 0.65) + " " + P(0, 0.95) +
             "".join(" L" + P(x, y) for (x, y) in reversed(crack)) + " Z")
    d.path(p, fill=d.lin([(0, "#ff8f8f"), (1, "#e8434e")]), stroke=OUT, sw=OUT_W)
    if left:
        d.ellipse(cx - s * 0.5, cy - s * 0.35, s * 0.18, s * 0.12, fill=WHITE, opacity=0.8)


def make(save):
    for left in (True, False):
        d = Doc(120, 120)
        heart_half(d, 60, 62, 50, left)
        side = "Left" if left else "Right"
        save(d, "Images/Effect/HeartHalf%s" % side, "the %s half of a broken heart (the two halves drawn together at "
             "the same place make the whole heart, split by a zigzag)" % side.lower(), "centre; shown at 60-120 px")
    d = Doc(240, 240)
    d.circle(120, 120, 70, fill="#fff39a", opacity=0.35)
    sparkle(d, 120, 120, 2.2, fill=WHITE)
    sparkle(d, 120, 120, 1.5, fill=GOLD)
    for (x, y, s) in ((40, 60, 0.9), (196, 52, 0.7), (206, 180, 1.0), (44, 190, 0.6), (120, 22, 0.5)):
        sparkle(d, x, y, s, fill=BUTTER)
    save(d, "Images/Effect/Sparkle", "a sparkle burst over a claimed, bought or upgraded row", "centre; shown at "
         "120-240 px")
