"""Writes every world and interface picture into assets/Images and the index assets/ART.md.

Run: python3 tools/artgen/world/gen.py   (from the project root; standard library only)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import common  # noqa: E402

common.ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "assets"))

import cans  # noqa: E402

MODULES = [cans]
for name in ("items", "ui", "maps", "story", "effects", "wide", "storywide"):
    try:
        MODULES.append(__import__(name))
    except ImportError:
        pass

only = set(sys.argv[1:])
for m in MODULES:
    if not only or m.__name__ in only:
        m.make(common.save)

if not only:
    import artdoc  # noqa: E402
    artdoc.write(common.ROOT, common.ASSETS)
print("wrote %d pictures" % len(common.ASSETS))
