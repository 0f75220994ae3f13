"""Writes assets/ART.md from the pictures the generator produced."""
import os
from cans import DRAG_PTS, LX, LY, CW, CH

HEAD = """# World and interface art

Every picture below is an SVG under `assets/`; the resource path is the file path without `assets/` and
without `.svg` (so "Images/Table/Tablecloth0" is `assets/Images/Table/Tablecloth0.svg`). All of them are
written by `python3 tools/artgen/world/gen.py` (standard library only) - change the script, not the files.
The cats, paws and portraits are in `assets/ART-cats.md`.

Sizes are reference pixels of the 1080 x 1920 portrait screen (1 world unit = 96 px). Unless said
otherwise a picture is meant to be shown at its own width x height, its pivot at its centre. Pictures use
only shapes, paths, groups and gradients; they contain no words - every label is drawn by the game as text.

## Layout the pictures are drawn for

- Background (1080 x 1920) fills the screen behind everything.
- The counter (1080 x 720) stands on the bottom edge: its top edge is at 1200 px from the top of the
  screen (canvas y -240). The tablecloth (1080 x 540) lies on it with the same top edge. The cats stand
  behind the counter, their seats just below its top edge and their front paws resting on it; the
  cat being served stands right behind the can, so nothing may cover the band above the counter
  where the cats' faces are (about canvas y -130 to +60).
- The can display (480 x 500) sits on the counter, centred at x 0, its pivot about 1450 px from the top
  (canvas y -490, world y -5.1). Every overlay of a can (open can, guide, path, crack pieces, slice cut)
  uses the same 480 x 500 canvas and is drawn at the same place as its can, so no offsets are needed;
  only the small marks (slice start/end, drag marks) are placed at points listed below.
- The pinata (560 x 620) is bigger and central, same pivot idea, its centre 20 px above the cans'.
- The progress bar (shown at 440 x 50) lies across the can's front near its foot (canvas y -662);
  the pinata countdown sits on a pill at the pinata's upper right (canvas x 228, y -262).

### Can geometry (offsets from the can picture's centre, reference px, +y down; world = px / 96, +y up)

- Lid centre: (0, -20). Lid ellipse radii 200 x 125.
- Touch can: ring tab (collider "CanRing") centred at (0, +64), about 90 x 110 (rivet at (0, +42)).
- Slice can: path from (-150, -14) to (+150, -14), bowing 7 px down in the middle. "SliceCanRing"
  picture covers the can canvas; its ring collider "CanRing" about 110 x 90 at (-180, -14) (rivet at (-158, -14), the loop points left). End point
  collider "SliceEndPoint" about 90 x 90 at (+150, -14); start mark at (-150, -14), end mark at (+150, -14).
- Drag can: ten points clockwise from the left, each collider ("DragPoint1" .. "DragPoint10") about
  70 x 70; a reached point shows "Images/Can/DragMark" at the same place:
"""


def write(root, assets):
    lines = [HEAD]
    cx, cy = CW / 2.0, CH / 2.0
    for i, (x, y) in enumerate(DRAG_PTS):
        lines.append("  - point %d: (%+.0f, %+.0f) px = world (%+.2f, %+.2f)\n" % (
            i + 1, x - cx, y - cy, (x - cx) / 96.0, -(y - cy) / 96.0))
    lines.append("- Gauge can: body collider \"CanBody\" about 400 x 330 centred on the picture; twelve crack\n"
                 "  pieces GaugeCrack00..11, one revealed per tap.\n")
    lines.append("- Pinata: collider \"PinataBound\" about 440 x 500 centred on the 560 x 620 picture.\n\n")
    lines.append("## Pictures\n\n| Resource path | What it shows | Size (px) | Pivot / placement |\n|---|---|---|---|\n")
    for path, desc, (w, h), piv in assets:
        lines.append("| %s | %s | %s x %s | %s |\n" % (path, desc.replace("|", "/"), w, h, piv))
    cap = os.path.join(os.path.dirname(os.path.abspath(__file__)), "captions.md")
    if os.path.exists(cap):
        lines.append("\n")
        lines.append(open(cap, encoding="utf-8").read())
    with open(os.path.join(root, "ART.md"), "w", encoding="utf-8") as fh:
        fh.write("".join(lines))
