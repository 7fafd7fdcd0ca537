#!/usr/bin/env python3
"""The browser page's download, compressed as a web server would send it (gzip -9): the .wasm,
the .js and the .data, with the music counted apart. The songs (sounds/song_*.wav) are cut out
of the .data by the offsets its loader in the .js lists, so "before music" is the data package
as it would be without them.

Usage: bench/web_size.py [PAGE_DIR]   (default build-web)
"""
import gzip
import json
import os
import re
import sys


def gz(data):
    return len(gzip.compress(data, compresslevel=9))


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    base = os.path.join(page, "puddle-panic")
    parts = {ext: open(base + ext, "rb").read() for ext in (".wasm", ".js", ".data", ".html")}
    # The file packager's loader carries {"files": [{"filename", "start", "end"}, ...]}.
    m = re.search(r'loadPackage\((\{"files":.*?\})\);?', parts[".js"].decode("utf-8", "replace"), re.S)
    if not m:
        sys.exit("web_size: no package list in puddle-panic.js")
    files = json.loads(m.group(1))["files"]
    music = [f for f in files if re.search(r"/song_[^/]*\.wav$", f["filename"])]
    data = parts[".data"]
    kept, songs, at = bytearray(), bytearray(), 0
    for f in sorted(music, key=lambda f: f["start"]):
        kept += data[at:f["start"]]
        songs += data[f["start"]:f["end"]]
        at = f["end"]
    kept += data[at:]

    rows = [
        ("puddle-panic.wasm", len(parts[".wasm"]), gz(parts[".wasm"])),
        ("puddle-panic.js", len(parts[".js"]), gz(parts[".js"])),
        ("puddle-panic.data without music", len(kept), gz(bytes(kept))),
        ("puddle-panic.html", len(parts[".html"]), gz(parts[".html"])),
    ]
    total = sum(r[2] for r in rows[:3])
    for name, raw, packed in rows:
        print(f"{name:34s} {raw / 1e6:8.2f} MB raw {packed / 1e6:8.2f} MB gzip -9")
    print(f"{'wasm + js + data, before music':34s} {'':20s} {total / 1e6:8.2f} MB gzip -9")
    print(f"{'music (' + str(len(music)) + ' songs)':34s} {len(songs) / 1e6:8.2f} MB raw "
          f"{gz(bytes(songs)) / 1e6:8.2f} MB gzip -9")
    by_folder = {}
    for f in files:
        if f in music:
            continue
        top = f["filename"].split("/")[1]
        by_folder.setdefault(top, bytearray()).extend(data[f["start"]:f["end"]])
    for top, blob in sorted(by_folder.items()):
        print(f"  /{top:32s} {len(blob) / 1e6:8.2f} MB raw {gz(bytes(blob)) / 1e6:8.2f} MB gzip -9")


if __name__ == "__main__":
    main()
