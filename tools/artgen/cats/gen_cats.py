#!/usr/bin/env python3
"""Writes the guest-cat art: twenty skins of body parts, portraits, eleven paw
variants, the emotion marks, cat.skel, emotion.skel and ART-cats.md.

Usage: python3 tools/artgen/cats/gen_cats.py [ASSETS_DIR]   (default: <repo>/assets)
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svg import fmt  # noqa: E402
import parts  # noqa: E402
import rig  # noqa: E402
from roster import CATS, PAWS  # noqa: E402

PORTRAIT_PX = 256
PORTRAIT_WINDOW = (-1.1, 3.28, 2.2)  # world x min, world y max, side length


def embed(svg_text, prefix):
    """Inner markup of an SVG with its gradient ids made unique under `prefix`."""
    inner = svg_text.split(">", 1)[1].rsplit("</svg>", 1)[0]
    inner = inner.replace('id="', f'id="{prefix}').replace("url(#", f"url(#{prefix}")
    return inner


def neutral_boxes():
    """World-space centre of every picture bone in the setup pose (no rotation there)."""
    pos = {}
    out = []
    for name, parent, x, y, part, order in rig.CAT_BONES:
        px, py = pos.get(parent, (0.0, 0.0))
        pos[name] = (px + x, py + y)
        if part:
            out.append((order, name, part, pos[name]))
    return sorted(out)


PORTRAIT_PARTS = {"body_art", "ear_l", "ear_r", "head", "eye_l", "eye_r", "brow_l", "brow_r", "mouth"}


def portrait(texts):
    xmin, ymax, side = PORTRAIT_WINDOW
    k = PORTRAIT_PX / side
    body = []
    for i, (order, name, part, (x, y)) in enumerate(neutral_boxes()):
        if name not in PORTRAIT_PARTS:
            continue
        w, h = parts.SIZES[part]
        tx = (x - w / 2 - xmin) * k
        ty = (ymax - (y + h / 2)) * k
        body.append(f'<g transform="translate({fmt(tx)},{fmt(ty)}) scale({k / parts.S:.4f})">'
                    f'{embed(texts[part], f"p{i}")}</g>')
    # defs must sit in <defs>: pull them out of the embedded parts
    allb = "".join(body)
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", allb))
    allb = re.sub(r"<defs>.*?</defs>", "", allb)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{PORTRAIT_PX}" height="{PORTRAIT_PX}" '
            f'viewBox="0 0 {PORTRAIT_PX} {PORTRAIT_PX}"><defs>{defs}</defs>\n{allb}\n</svg>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "assets")
    root = os.path.abspath(root)
    img = os.path.join(root, "Images", "Cat")
    for i, c in enumerate(CATS):
        texts = {name: fn(c).text() for name, fn in parts.PARTS.items()}
        for name, t in texts.items():
            write(os.path.join(img, "Body", f"cat{i:02d}", name + ".svg"), t)
        write(os.path.join(img, "Portrait", f"cat{i}.svg"), portrait(texts))
    for i, p in enumerate(PAWS):
        write(os.path.join(img, "Paw", f"paw{i}.svg"), parts.draw_paw_open(p, i + 1).text())
        write(os.path.join(img, "Paw", f"fist{i}.svg"), parts.draw_paw_closed(p, i + 1).text())
        write(os.path.join(img, "Paw", f"arm{i}.svg"), parts.draw_paw_arm(p, i + 1).text())
    write(os.path.join(img, "Emotion", "heart.svg"), parts.draw_heart().text())
    write(os.path.join(img, "Emotion", "question.svg"), parts.draw_question().text())
    write(os.path.join(img, "Emotion", "anger.svg"), parts.draw_anger().text())
    sk = os.path.join(root, "Skeletons")
    os.makedirs(sk, exist_ok=True)
    cat_anims = rig.cat_skel(os.path.join(sk, "cat.skel"))
    emo_anims = rig.emotion_skel(os.path.join(sk, "emotion.skel"))
    import doc  # noqa: E402
    write(os.path.join(root, "ART-cats.md"), doc.art_doc(cat_anims, emo_anims))


if __name__ == "__main__":
    main()
