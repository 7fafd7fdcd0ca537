#!/usr/bin/python3
"""Makes the fonts the browser build ships: there is no fontconfig in a browser, so the page
carries its own files. Comfortaa Bold is copied whole (it is small); Noto Sans CJK Bold is cut
down to the characters the game's texts use, in its Japanese and its Simplified Chinese face
(their Han glyphs differ in shape for many characters, so both are kept unless every one
agrees).

The characters come from the string literals of the game's sources and the strings of its data
files, plus printable ASCII, so a new text in any language gets its glyphs at the next build.

Usage: make-fonts.py OUT_DIR [--source-root DIR] [--list]
Writes OUT_DIR/Comfortaa-Bold.ttf, OUT_DIR/NotoSansCJKjp-Bold.otf, OUT_DIR/NotoSansCJKsc-Bold.otf
(or only NotoSansCJK-Bold.otf when the faces agree) and OUT_DIR/fonts.txt naming them.
"""
import argparse
import json
import os
import re
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

COMFORTAA = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FACES = {"jp": "Noto Sans CJK JP", "sc": "Noto Sans CJK SC"}

# The folders whose sources hold texts the game draws; tests and tools do not ship.
TEXT_DIRS = ["app", "data", "effects", "menu", "services", "play", "progression", "scenes",
             "skins", "ui", "engine", "assets"]
SOURCE_EXT = (".cpp", ".h", ".hpp")
DATA_EXT = (".json",)

# A C++ string literal with an optional prefix (u8, u, U, L); raw strings are rare in the game
# and handled separately.
LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
RAW = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\((.*?)\)\1"', re.S)
LINE_COMMENT = re.compile(r"//[^\n]*")
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)
ESCAPE = re.compile(r"\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]+|[0-7]{1,3}|.)")


def unescape(body):
    def one(m):
        e = m.group(1)
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        # \x and octal escapes spell UTF-8 bytes one at a time; the game writes its texts as
        # plain UTF-8, so these are only ever ASCII controls.
        if e[0] == "x":
            v = int(e[1:], 16)
            return chr(v) if v < 0x80 else ""
        if e[0].isdigit():
            v = int(e, 8)
            return chr(v) if v < 0x80 else ""
        return {"n": "\n", "t": "\t"}.get(e, e)
    return ESCAPE.sub(one, body)


def strip_comments(text):
    # Comments go first so an apostrophe or quote in one does not open a false literal. A "//"
    # inside a literal (a web address) would cut it short: the game's texts have none.
    text = BLOCK_COMMENT.sub(" ", text)
    return LINE_COMMENT.sub(" ", text)


def source_texts(text):
    out = [m.group(2) for m in RAW.finditer(text)]
    text = RAW.sub(" ", text)
    out += [unescape(m.group(1)) for m in LITERAL.finditer(strip_comments(text))]
    return out


def json_texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_texts(v)


def collect(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for d in TEXT_DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, d)):
            for name in files:
                path = os.path.join(dirpath, name)
                if name.endswith(SOURCE_EXT):
                    with open(path, encoding="utf-8") as f:
                        for s in source_texts(f.read()):
                            chars.update(s)
                elif name.endswith(DATA_EXT):
                    with open(path, encoding="utf-8") as f:
                        for s in json_texts(json.load(f)):
                            chars.update(s)
    # Line ends and tabs lay out as breaks, not glyphs.
    return {c for c in chars if c >= " " and c != "\x7f"}


def face_index(collection, family):
    for i, font in enumerate(collection.fonts):
        names = {n.toUnicode() for n in font["name"].names if n.nameID in (1, 16)}
        if family in names:
            return i
    sys.exit(f"make-fonts: {family} is not in {NOTO_CJK}")


def cut(src_path, index, chars, out_path):
    options = subset.Options()
    options.font_number = index
    # SDL_ttf is built without HarfBuzz for the browser: it maps characters through the cmap
    # alone and lays out horizontally, so substitution, positioning and vertical tables would
    # only carry glyphs nobody reaches (they doubled the file).
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "BASE", "JSTF", "VORG", "vhea", "vmtx"]
    options.notdef_outline = True
    options.hinting = False  # drawn large on screen; hints only add bytes
    options.desubroutinize = False
    font = subset.load_font(src_path, options)
    s = subset.Subsetter(options)
    s.populate(unicodes=[ord(c) for c in chars])
    s.subset(font)
    subset.save_font(font, out_path, options)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--source-root", default=os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    ap.add_argument("--list", action="store_true", help="print the characters and stop")
    args = ap.parse_args()

    chars = collect(os.path.abspath(args.source_root))
    if args.list:
        print("".join(sorted(chars)))
        return
    os.makedirs(args.out, exist_ok=True)

    collection = TTCollection(NOTO_CJK, lazy=True)
    index = {k: face_index(collection, fam) for k, fam in FACES.items()}
    # Both faces draw from one glyph store: a character whose cmap entries name the same glyph
    # looks the same in both.
    cmaps = {k: collection.fonts[i].getBestCmap() for k, i in index.items()}
    wide = sorted(c for c in chars if ord(c) >= 0x80)
    differ = [c for c in wide if cmaps["jp"].get(ord(c)) != cmaps["sc"].get(ord(c))]

    shutil.copyfile(COMFORTAA, os.path.join(args.out, "Comfortaa-Bold.ttf"))
    names = ["Comfortaa-Bold.ttf"]
    if differ:
        for k in ("jp", "sc"):
            name = f"NotoSansCJK{k}-Bold.otf"
            cut(NOTO_CJK, index[k], chars, os.path.join(args.out, name))
            names.append(name)
    else:
        cut(NOTO_CJK, index["jp"], chars, os.path.join(args.out, "NotoSansCJK-Bold.otf"))
        names.append("NotoSansCJK-Bold.otf")
    with open(os.path.join(args.out, "fonts.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(names) + "\n")
    missing = [c for c in wide if ord(c) not in cmaps["jp"] and ord(c) not in cmaps["sc"]]
    print(f"make-fonts: {len(chars)} characters ({len(wide)} beyond ASCII, "
          f"{len(differ)} drawn differently in the JP and SC faces) -> {', '.join(names)}")
    if missing:
        print("make-fonts: no CJK glyph for " + " ".join(f"U+{ord(c):04X}" for c in missing))


if __name__ == "__main__":
    main()
