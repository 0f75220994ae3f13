"""Looks of the twenty guest cats and the eleven paw variants.

Each cat is a small dictionary read by parts.py. Keys:
  fur, fur2 (pattern colour), light (muzzle/chest), eye, nose, sock (front paws),
  paw (paw variant it reaches with), marks (set of pattern/feature words),
  shape widths: body (bottom half-width), head (rx, ry), ears scale, eyes style,
  tail style.
"""

BASE = dict(fur2=None, light="#fff6ea", nose="#f28ca0", ear_in="#f6b6c2", eye="#6bbf59",
            body=74, top=44, head=(88, 68), ear=1.0, eyes="normal", tail="normal",
            tail_tip=None, marks=set(), brow=None)


def cat(**kw):
    d = dict(BASE)
    d.update(kw)
    d["marks"] = set(kw.get("marks", ()))
    return d


CATS = [
    # 0 curious kitten: small light ginger tabby, big blue kitten eyes
    cat(name="curious kitten", fur="#f7b46a", fur2="#e3843a", light="#fff3df", eye="#5aa6e8",
        body=64, top=40, head=(86, 70), eyes="big", tail="short", paw=3, sock="#f7b46a",
        marks={"tabby", "faint"}),
    # 1 small spot: charcoal cat with one small white spot on the forehead
    cat(name="small spot", fur="#4b4a58", light="#f5f1ea", eye="#f2c94c", nose="#e88aa0",
        paw=1, sock="#f5f1ea", marks={"spot", "chest_spot"}),
    # 2 chocolate-chip cookie: golden-brown with dark chips
    cat(name="chocolate-chip cookie", fur="#dca264", fur2="#5b3a29", light="#f4dcb4",
        eye="#6b9a2a", paw=2, sock="#dca264", marks={"chips"}),
    # 3 chef hat: taupe tabby with a puffy white cap patch
    cat(name="chef hat", fur="#8f7d72", fur2="#6e5d53", light="#ffffff", eye="#7cc36e",
        paw=0, sock="#ffffff", marks={"chef", "tabby", "faint", "white_muzzle"}),
    # 4 tangerine cheeks: white cat with orange cheek patches and ears
    cat(name="tangerine cheeks", fur="#fffdf8", fur2="#f7933a", light="#ffffff", eye="#45b1a6",
        paw=0, sock="#ffffff", marks={"cheeks", "orange_ears"}, tail_tip="#f7933a"),
    # 5 tiger stripes: orange with bold dark stripes
    cat(name="tiger stripes", fur="#f39a3d", fur2="#3b2a20", light="#ffe8c8", eye="#8bc34a",
        paw=3, sock="#f39a3d", marks={"tabby", "bold"}),
    # 6 white cloud: fluffy white with scalloped outline, sky eyes
    cat(name="white cloud", fur="#ffffff", fur2="#dfe8f3", light="#ffffff", eye="#5fb2ff",
        paw=0, sock="#ffffff", marks={"fluffy"}, body=78, head=(90, 68)),
    # 7 Fuji apple: rosy red-cinnamon with a curl on top and white socks
    cat(name="apple", fur="#dc6a52", fur2="#b94a3a", light="#ffe3d8", eye="#66bb55",
        paw=0, sock="#ffffff", marks={"curl", "rosy"}),
    # 8 penguin: black tuxedo with a big white bib
    cat(name="penguin", fur="#2f2f3a", light="#ffffff", eye="#f5c342", nose="#f0a0b0",
        paw=1, sock="#ffffff", marks={"tuxedo", "white_muzzle"}),
    # 9 cherry-blossom brows: cream with pink petal brows
    cat(name="pink brows", fur="#fff3ea", fur2="#f6c9d6", light="#ffffff", eye="#8a67c9",
        nose="#f58fb0", paw=0, sock="#ffffff", marks={"pink_brows"}, brow="#f48fb1"),
    # 10 daytime owl: brown barred with ear tufts and huge round eyes
    cat(name="owl", fur="#9c7a5b", fur2="#6b4e37", light="#f2e4cf", eye="#ffc21a",
        paw=7, sock="#9c7a5b", eyes="owl", marks={"bars", "tufts", "disc"}, head=(90, 72)),
    # 11 reed tail: wheat coloured with a long reed-plume tail
    cat(name="reed tail", fur="#d9c18b", fur2="#b59a5e", light="#f8eed4", eye="#5d8aa8",
        paw=8, sock="#d9c18b", tail="reed", marks={"faint_tabby"}),
    # 12 acupressure mat: cream with round brown bumps
    cat(name="bumpy", fur="#f5e6c8", fur2="#c68b59", light="#fffaf0", eye="#4caf50",
        paw=6, sock="#f5e6c8", marks={"dots"}),
    # 13 river pebble: smooth glossy grey with speckles
    cat(name="pebble", fur="#9ea3a8", fur2="#7c8287", light="#d8dbde", eye="#e8b54a",
        paw=5, sock="#9ea3a8", marks={"speckle", "glossy"}, head=(90, 66)),
    # 14 oil painting: white with painterly orange/black/blue-grey patches
    cat(name="oil painting", fur="#fff7ea", fur2="#e8833a", light="#ffffff", eye="#55a868",
        paw=9, sock="#fff7ea", marks={"paint"}, tail_tip="#3d3a45"),
    # 15 cookie dough: pale dough with chips and chocolate legs
    cat(name="cookie dough", fur="#f3deb5", fur2="#4e3326", light="#fff6e0", eye="#c77b30",
        paw=1, sock="#f5f1ea", marks={"chips", "few", "choc_legs"}),
    # 16 little snowman: round white, button eyes, carrot nose, red scarf
    cat(name="snowman", fur="#ffffff", fur2="#dde7f0", light="#ffffff", eye="#2b2b2b",
        nose="#f57c00", paw=0, sock="#ffffff", eyes="button", marks={"scarf", "buttons"},
        body=90, top=64, head=(84, 76), ear=0.8, tail="short"),
    # 17 toasty: golden-brown cracker with sesame seeds and toasted edges
    cat(name="toasty", fur="#c98a4b", fur2="#9a5e2e", light="#ecc790", eye="#4e7d3a",
        paw=10, sock="#c98a4b", marks={"sesame", "toasted"}),
    # 18 chubby: wide blue-grey cat with small ears
    cat(name="chubby", fur="#a8b5c4", fur2="#8a98a9", light="#dde4ec", eye="#f2a93b",
        paw=4, sock="#dde4ec", body=102, top=66, head=(100, 70), ear=0.8, tail="thick",
        marks={"chubby"}),
    # 19 cloudy moon: pale grey with cloud patches and a crescent mark
    cat(name="cloudy moon", fur="#d6dae1", fur2="#bcc3ce", light="#f3f5f8", eye="#f4cf5c",
        paw=4, sock="#dde4ec", marks={"moon", "clouds"}),
]

# Paw variants: leg colour, paw/toe colour, pattern word, pattern colour.
PAWS = [
    dict(leg="#ffffff", toe="#ffffff", pat=None, pc=None),            # 0 white
    dict(leg="#3c3846", toe="#f5f1ea", pat="sock", pc=None),          # 1 dark leg, cream sock
    dict(leg="#dca264", toe="#e6b47c", pat="chips", pc="#5b3a29"),    # 2 cookie
    dict(leg="#f5a24a", toe="#f7b46a", pat="stripes", pc="#c8641f"),  # 3 orange tabby
    dict(leg="#a8b5c4", toe="#dde4ec", pat="sock", pc=None),          # 4 blue-grey
    dict(leg="#9ea3a8", toe="#aeb3b8", pat="speckle", pc="#c9cdd1"),  # 5 pebble
    dict(leg="#f5e6c8", toe="#f8ecd6", pat="dots", pc="#c68b59"),     # 6 bumpy
    dict(leg="#9c7a5b", toe="#b08f70", pat="bars", pc="#6b4e37"),     # 7 owl
    dict(leg="#d9c18b", toe="#e6d3a6", pat="faint", pc="#b59a5e"),    # 8 reed
    dict(leg="#fff7ea", toe="#fff7ea", pat="paint", pc="#e8833a"),    # 9 calico paint
    dict(leg="#c98a4b", toe="#d9a468", pat="sesame", pc="#fff1d0"),   # 10 toasty
]
