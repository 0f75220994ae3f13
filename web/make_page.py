#!/usr/bin/python3
"""Makes the page of the browser build around the program that emscripten linked.

In the build folder: the page's files from web/, a subset of Nanum Gothic (regular and bold) with
every character the game can show and a far smaller one with the title screen's, the icons drawn from the game's art, build.json (the sizes
the progress bar counts) and sw.js with the list of every file and a hash of them all, so that a
new build is a new offline copy. Beside each compressible file, NAME.br: the same bytes with
brotli at its best, which web/serve.py sends to browsers that take it.
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

PAGE = ['index.html', 'app.js', 'painter.js', 'audio.js', 'storage.js', 'manifest.webmanifest']
PROGRAM = ['catcounter.js', 'catcounter.wasm', 'catcounter.data']
FONT_DIR = '/usr/share/fonts/truetype/nanum'
FONTS = {'NanumGothic.woff2': 'NanumGothic.ttf', 'NanumGothicBold.woff2': 'NanumGothicBold.ttf'}
TITLE_FONTS = {'NanumGothicTitle.woff2': 'NanumGothic.ttf', 'NanumGothicBoldTitle.woff2': 'NanumGothicBold.ttf'}
ICON_ART = 'assets/Images/Cat/Portrait/cat0.svg'


def game_characters(source):
    """Every character the game's code and data can put on the screen, and printable ASCII."""
    chars = set(chr(c) for c in range(0x20, 0x7f))
    chars.update('…·→←↑↓★☆♥♡×%“”‘’')
    for top in ('src', 'assets'):
        for root, _, files in os.walk(os.path.join(source, top)):
            for f in files:
                if not f.endswith(('.cpp', '.h', '.skel', '.ini', '.snd', '.json', '.txt')):
                    continue
                with open(os.path.join(root, f), encoding='utf-8', errors='ignore') as fh:
                    chars.update(c for c in fh.read() if ord(c) >= 0x80 and c.isprintable())
    with open(os.path.join(source, 'web', 'index.html'), encoding='utf-8') as fh:
        chars.update(c for c in fh.read() if ord(c) >= 0x80 and c.isprintable())
    with open(os.path.join(source, 'web', 'app.js'), encoding='utf-8') as fh:
        chars.update(c for c in fh.read() if ord(c) >= 0x80 and c.isprintable())
    return ''.join(sorted(chars))


def title_scene(source):
    for root, _, files in os.walk(os.path.join(source, 'src')):
        if 'TitleScene.cpp' in files:
            return os.path.join(root, 'TitleScene.cpp')
    sys.exit('make_page: the title scene (TitleScene.cpp) is not under src/')


def title_pictures(source, out):
    """Where the title's pictures lie in the assets package, [path, start, end] each: the page
    decodes them while the program is still downloading, so the title's first frame finds them
    ready. They are the pictures the title scene names (with the continuations a taller or wider
    screen shows) and every part of the cats it seats (their skins' folders); the browser tests
    check that the title draws no other."""
    with open(title_scene(source), encoding='utf-8') as fh:
        text = fh.read()
    named = set()
    for p in re.findall(r'"(Images/[^"]+)"', text):
        named.update(('/assets/%s.svg' % p, '/assets/%sWide.svg' % p))
    skins = tuple('/assets/Images/Cat/Body/%s/' % s for s in re.findall(r'"(cat\d\d)"', text))
    with open(os.path.join(out, 'catcounter.js'), encoding='utf-8') as fh:
        js = fh.read()
    at = js.find('loadPackage({"files":')
    try:
        package = json.JSONDecoder().raw_decode(js, at + len('loadPackage('))[0] if at >= 0 else None
    except ValueError:
        package = None
    if not package:
        sys.exit('make_page: the assets package\'s file list is not in catcounter.js')
    return [[f['filename'], f['start'], f['end']] for f in package['files']
            if f['filename'] in named or f['filename'].startswith(skins)]


def title_characters(source):
    """What the title screen and the loading screen show: printable ASCII and the Korean of the
    title scene's texts and of the page's loading line. The page draws the title with a font of
    just these (a few kilobytes) and fetches the whole font once the title is up."""
    chars = set(chr(c) for c in range(0x20, 0x7f))
    chars.update('…%')
    with open(title_scene(source), encoding='utf-8') as fh:
        for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', fh.read()):
            chars.update(c for c in literal if ord(c) >= 0x80 and c.isprintable())
    chars.update('고양이 캔 카운터불러오는 중')
    return ''.join(sorted(chars))


def unicode_range(text):
    """CSS unicode-range of the characters, as runs."""
    codes = sorted(set(ord(c) for c in text))
    runs, start, prev = [], None, None
    for c in codes:
        if start is None:
            start = prev = c
        elif c == prev + 1:
            prev = c
        else:
            runs.append((start, prev))
            start = prev = c
    if start is not None:
        runs.append((start, prev))
    return ', '.join('U+%X' % a if a == b else 'U+%X-%X' % (a, b) for a, b in runs)


def subset(src, text, dest):
    subprocess.run([sys.executable, '-m', 'fontTools.subset', src, '--text=' + text, '--flavor=woff2',
                    '--layout-features=*', '--drop-tables+=TSI0,TSI1,TSI2,TSI3,TSI5', '--output-file=' + dest], check=True)


def make_fonts(source, out):
    text, title = game_characters(source), title_characters(source)
    stamp = os.path.join(out, 'fonts.chars')
    wanted = list(FONTS) + list(TITLE_FONTS)
    if all(os.path.exists(os.path.join(out, w)) for w in wanted) and os.path.exists(stamp):
        with open(stamp, encoding='utf-8') as fh:
            if fh.read() == text + '\0' + title:
                return title
    for woff, ttf in list(FONTS.items()) + list(TITLE_FONTS.items()):
        src = os.path.join(FONT_DIR, ttf)
        if not os.path.exists(src):
            sys.exit('make_page: %s is missing (Debian package fonts-nanum)' % src)
        subset(src, title if woff in TITLE_FONTS else text, os.path.join(out, woff))
    with open(stamp, 'w', encoding='utf-8') as fh:
        fh.write(text + '\0' + title)
    return title


def make_icons(source, out):
    art = os.path.join(source, ICON_ART)
    rsvg = shutil.which('rsvg-convert')
    if not rsvg:
        sys.exit('make_page: rsvg-convert is missing (Debian package librsvg2-bin)')
    with open(art, encoding='utf-8') as fh:
        cat = fh.read()
    inner = re.sub(r'^<svg[^>]*>', '', cat.strip()).rsplit('</svg>', 1)[0]
    for name, size, pad, radius in (('icon-192.png', 192, 18, 40), ('icon-512.png', 512, 48, 104),
                                    ('icon-maskable-512.png', 512, 104, 0)):
        scale = (512 - 2 * pad * 512 / size) / 256 if size != 512 else (512 - 2 * pad) / 256
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
               '<rect width="512" height="512" rx="%d" fill="#ffe2b8"/>'
               '<g transform="translate(%f %f) scale(%f)">%s</g></svg>') % (
                   radius * 512 // size, (512 - 256 * scale) / 2, (512 - 256 * scale) / 2, scale, inner)
        tmp = os.path.join(out, name + '.svg')
        with open(tmp, 'w', encoding='utf-8') as fh:
            fh.write(svg)
        subprocess.run([rsvg, '-w', str(size), '-h', str(size), '-o', os.path.join(out, name), tmp], check=True)
        os.remove(tmp)


# The kinds web/serve.py compresses.
COMPRESSIBLE = ('.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.svg')


def precompress(out, names):
    import brotli   # Debian's python3-brotli (the woff2 fonts need it too)
    for name in names:
        path = os.path.join(out, name)
        if not name.endswith(COMPRESSIBLE) or not os.path.isfile(path):
            continue
        br = path + '.br'
        if os.path.exists(br) and os.path.getmtime(br) >= os.path.getmtime(path):
            continue
        with open(path, 'rb') as fh:
            data = fh.read()
        mode = brotli.MODE_TEXT if name.endswith(('.html', '.js', '.json', '.webmanifest', '.svg')) else brotli.MODE_GENERIC
        with open(br + '.tmp', 'wb') as fh:
            fh.write(brotli.compress(data, quality=11, mode=mode))
        os.replace(br + '.tmp', br)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--source', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--test-hooks', default='0')
    a = ap.parse_args()
    web = os.path.join(a.source, 'web')
    for f in PAGE:
        shutil.copyfile(os.path.join(web, f), os.path.join(a.out, f))
    title = make_fonts(a.source, a.out)
    index = os.path.join(a.out, 'index.html')
    with open(index, encoding='utf-8') as fh:
        html = fh.read()
    with open(index, 'w', encoding='utf-8') as fh:
        fh.write(html.replace('@TITLE_RANGE@', unicode_range(title)))
    make_icons(a.source, a.out)
    for f in PROGRAM:
        if not os.path.exists(os.path.join(a.out, f)):
            sys.exit('make_page: %s was not built' % f)
    sizes = {f: os.path.getsize(os.path.join(a.out, f)) for f in PROGRAM}
    files = PAGE + PROGRAM + list(FONTS) + list(TITLE_FONTS) + ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png']
    digest = hashlib.sha256()
    for f in files:
        with open(os.path.join(a.out, f), 'rb') as fh:
            digest.update(f.encode() + b'\0' + fh.read())
    build = digest.hexdigest()[:16]
    with open(os.path.join(a.out, 'build.json'), 'w') as fh:
        json.dump({'build': build, 'testHooks': a.test_hooks in ('1', 'ON', 'TRUE', 'true'), 'files': sizes,
                   'page': files + ['sw.js', 'build.json'], 'title': title_pictures(a.source, a.out)}, fh)
    with open(os.path.join(web, 'sw.js'), encoding='utf-8') as fh:
        sw = fh.read()
    sw = sw.replace('@BUILD@', build).replace('@FILES@', json.dumps(['./'] + files + ['build.json']))
    with open(os.path.join(a.out, 'sw.js'), 'w', encoding='utf-8') as fh:
        fh.write(sw)
    precompress(a.out, files + ['sw.js', 'build.json'])


if __name__ == '__main__':
    main()
