#!/usr/bin/env python3
"""Poses a .skel file at a moment of an animation and writes an SVG contact sheet,
so the rig and the pictures can be checked together (render it with rsvg-convert).

Usage: preview.py ASSETS_DIR OUT.svg SKEL SKIN[,SKIN..] ANIM@TIME[,ANIM@TIME..] [COLUMNS]
Each SKIN x ANIM@TIME pair becomes one cell. A counter strip is drawn at y 0.
"""

import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from gen_cats import embed  # noqa: E402


def load(path):
    bones, anims, cur = [], {}, None
    for line in open(path):
        t = line.split()
        if not t or t[0].startswith("#"):
            continue
        if t[0] == "bone":
            bones.append(dict(name=t[1], parent=None if t[2] == "-" else t[2], x=float(t[3]), y=float(t[4]),
                              r=float(t[5]), sx=float(t[6]), sy=float(t[7]), order=int(t[8]),
                              pic=None if t[9] == "-" else t[9], w=float(t[10]), h=float(t[11])))
        elif t[0] == "animation":
            cur = anims[t[1]] = dict(d=float(t[2]), keys={})
        elif t[0] == "key":
            v = [float(x) for x in t[2:]]
            if len(v) == 6:
                v.append(1.0)
            cur["keys"].setdefault(t[1], []).append(v)
    return bones, anims


def sample(keys, t):
    if not keys:
        return [t, 0, 0, 0, 1, 1, 1]
    if t <= keys[0][0]:
        return keys[0]
    for a, b in zip(keys, keys[1:]):
        if a[0] <= t <= b[0]:
            u = 0 if b[0] == a[0] else (t - a[0]) / (b[0] - a[0])
            return [a[i] + (b[i] - a[i]) * u for i in range(7)]
    return keys[-1]


def mul(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def local(x, y, r, sx, sy):
    co, si = math.cos(math.radians(r)), math.sin(math.radians(r))
    return (co * sx, si * sx, -si * sy, co * sy, x, y)


def pose(bones, anim, t, skin, assets, prefix):
    world, items = {}, []
    for b in bones:
        k = sample(anim["keys"].get(b["name"]) if anim else None, t)
        m = local(b["x"] + k[1], b["y"] + k[2], b["r"] + k[3], b["sx"] * k[4], b["sy"] * k[5])
        if b["parent"]:
            m = mul(world[b["parent"]], m)
        world[b["name"]] = m
        if b["pic"] and k[6] > 0.001:
            path = os.path.join(assets, b["pic"].replace("{skin}", skin) + ".svg")
            text = open(path).read()
            vw, vh = (float(v) for v in re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', text).groups())
            # picture px -> bone local units: centred, y flipped, w x h units
            p = (b["w"] / vw, 0, 0, -b["h"] / vh, -b["w"] / 2, b["h"] / 2)
            mm = mul((1, 0, 0, -1, 0, 0), mul(m, p))
            items.append((b["order"], f'<g transform="matrix({",".join(f"{v:.4f}" for v in mm)})" opacity="{k[6]:.2f}">'
                                      f'{embed(text, prefix + b["name"])}</g>'))
    items.sort(key=lambda it: it[0])
    return "".join(s for _, s in items)


def main():
    assets, out, skel, skins, moments = sys.argv[1:6]
    cols = int(sys.argv[6]) if len(sys.argv) > 6 else 5
    rigs = [load(os.path.join(assets, "Skeletons", sk)) for sk in skel.split("+")]
    cells = [(s, m) for m in moments.split(",") for s in skins.split(",")]
    cw, ch = 3.0, 4.2
    scale = 80
    rows = (len(cells) + cols - 1) // cols
    W, H = cols * cw * scale, rows * ch * scale
    body = [f'<rect x="0" y="0" width="{W}" height="{H}" fill="#f3e9dc"/>']
    for i, (skin, mom) in enumerate(cells):
        name, t = mom.split("@")
        gx = (i % cols) * cw * scale + cw * scale / 2
        gy = (i // cols) * ch * scale + (ch - 0.6) * scale
        inner = "".join(pose(bones, anims.get(name, anims.get("idle")), float(t), skin, assets, f"c{i}r{j}")
                        for j, (bones, anims) in enumerate(rigs))
        body.append(f'<g transform="translate({gx},{gy}) scale({scale})">'
                    f'<rect x="-1.45" y="-0.05" width="2.9" height="0.5" fill="#b07a4f"/>{inner}</g>')
    allb = "".join(body)
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", allb))
    allb = re.sub(r"<defs>.*?</defs>", "", allb)
    with open(out, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
                f'<defs>{defs}</defs>{allb}</svg>')



def sheet(out, files, cols, cell_w, cell_h, bg="#f3e9dc"):
    """Lays whole SVG files out in a grid, each fitted into a cell."""
    rows = (len(files) + cols - 1) // cols
    W, H = cols * cell_w, rows * cell_h
    body = [f'<rect x="0" y="0" width="{W}" height="{H}" fill="{bg}"/>']
    for i, fn in enumerate(files):
        text = open(fn).read()
        vw, vh = (float(v) for v in re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', text).groups())
        k = min(cell_w / vw, cell_h / vh) * 0.95
        x = (i % cols) * cell_w + (cell_w - vw * k) / 2
        y = (i // cols) * cell_h + (cell_h - vh * k) / 2
        body.append(f'<g transform="translate({x:.1f},{y:.1f}) scale({k:.4f})">{embed(text, f"s{i}")}</g>')
    allb = "".join(body)
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", allb))
    allb = re.sub(r"<defs>.*?</defs>", "", allb)
    with open(out, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
                f'<defs>{defs}</defs>{allb}</svg>')


if __name__ == "__main__":
    if sys.argv[1] == "--files":
        # preview.py --files OUT.svg COLS CELL_W CELL_H FILE...
        sheet(sys.argv[2], sys.argv[6:], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
    else:
        main()
