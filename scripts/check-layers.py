#!/usr/bin/env python3
"""Fails on an include that runs against the folder order of cmake/layers.txt.

A file under src/FOLDER/ may include the engine layer (platform/), its own folder, and folders of
the lines above FOLDER's line in cmake/layers.txt; platform/ includes only itself. A folder under
src/ that the list does not name is an error too, so a new folder gets its place before it is
used. The server (server/, beside src/) may include only state/ and the engine layer without its
backends. Usage: check-layers.py [ROOT] (ROOT holds src/ and cmake/layers.txt; default: this
checkout). Prints each offending include as FILE:LINE and exits 1 when there is one.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_][\w.-]*)/')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def layer_ranks(layers_file):
    ranks = {}
    for rank, line in enumerate(
        l for l in layers_file.read_text(encoding="utf-8").splitlines() if l.strip() and not l.startswith("#")
    ):
        for folder in line.split():
            ranks[folder] = rank
    return ranks


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    ranks = layer_ranks(root / "cmake" / "layers.txt")
    src = root / "src"
    problems = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        name = folder.name
        if name != "platform" and name not in ranks:
            problems.append(f"src/{name}/: not placed in cmake/layers.txt")
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            for number, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(text)
                if not m or not (src / m.group(1)).is_dir():
                    continue
                target = m.group(1)
                if target == name or target == "platform":
                    continue
                where = f"{path.relative_to(root)}:{number}"
                if name == "platform":
                    problems.append(f"{where}: the engine layer includes {target}/")
                elif target not in ranks:
                    problems.append(f"{where}: includes {target}/, which cmake/layers.txt does not place")
                elif ranks[target] >= ranks[name]:
                    way = "beside" if ranks[target] == ranks[name] else "above"
                    problems.append(f"{where}: {name}/ includes {target}/, which is {way} it in cmake/layers.txt")
    server = root / "server"
    if server.is_dir():
        for path in sorted(server.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            for number, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = re.match(r'^\s*#\s*include\s+"([A-Za-z_][\w.-]*)/([A-Za-z_][\w.-]*)', text)
                if not m or not (src / m.group(1)).is_dir():
                    continue
                target, sub = m.group(1), m.group(2)
                backend = target == "platform" and (src / "platform" / sub).is_dir()
                if target not in ("state", "platform") or backend:
                    what = f"{target}/{sub}/" if backend else f"{target}/"
                    problems.append(f"{path.relative_to(root)}:{number}: the server includes {what}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the folder order of cmake/layers.txt")
        return 1
    print("includes follow the folder order of cmake/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
