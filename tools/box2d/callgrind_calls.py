#!/usr/bin/env python3
"""Instructions of BM_PlayFrame's timed frames under callgrind, in bare steps.

Two profiles of the same library, one collecting only inside the timed frame, one only inside
the bare step beside it:

    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedFrame*' \
        --callgrind-out-file=FRAME build/pp_bench --benchmark_filter=BM_PlayFrame/ \
        --benchmark_min_time=0.3
    (the same with --toggle-collect='*Bare::timedStep*' into BARE)
    callgrind_calls.py FRAME BARE [FRAME BARE...]

Sums, over every call edge of a profile, the instructions spent inside the calls into each
function, and divides by the timed calls: the frame's edge into the scene's update and the bare
step's into b2World::Step exist only inside the toggled functions. (Callgrind goes on counting
calls while it collects nothing, so the other edges' call counts include untimed calls and are
not shown.) The frame is the scene's update and end of frame (what the benchmark's clock times; the
bot's turn before it is left out), the bare step one b2World::Step of the bare world."""
import re
import sys
from collections import defaultdict

WATCH = [
    ("b2World::Step", r"^b2World::Step\("),
    ("  b2ContactManager::Collide", r"^b2ContactManager::Collide\("),
    ("  b2ContactManager::FindNewContacts", r"^b2ContactManager::FindNewContacts\("),
    ("  b2World::Solve", r"^b2World::Solve\("),
    ("  b2World::SolveTOI", r"^b2World::SolveTOI\("),
    ("b2Body::SetTransform", r"^b2Body::SetTransform\("),
    ("b2DynamicTree::MoveProxy", r"^b2DynamicTree::MoveProxy\("),
    ("b2DynamicTree::InsertLeaf", r"^b2DynamicTree::InsertLeaf\("),
    ("b2Contact::Update", r"^b2Contact::Update\("),
    ("b2Timer", r"^b2Timer::"),
]


def edges(path):
    names = {}
    calls = defaultdict(int)
    incl = defaultdict(int)
    cfn = None
    pending = 0
    fnre = re.compile(r"^c?fn=\((\d+)\)(?: (.*))?$")
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(("fn=", "cfn=")):
                m = fnre.match(line)
                if m:
                    if m.group(2):
                        names[m.group(1)] = m.group(2)
                    if line.startswith("cfn="):
                        cfn = names.get(m.group(1), m.group(1))
                continue
            if line.startswith("calls="):
                pending = int(line.split("=")[1].split()[0])
                continue
            if pending and line and (line[0].isdigit() or line[0] in "+-*"):
                parts = line.split()
                ir = int(parts[1]) if len(parts) > 1 else 0
                calls[cfn] += pending
                incl[cfn] += ir
                pending = 0
    return calls, incl


def total(calls, incl, pattern):
    rx = re.compile(pattern)
    return (sum(v for k, v in calls.items() if rx.search(k)),
            sum(v for k, v in incl.items() if rx.search(k)))


def main():
    args = sys.argv[1:]
    for frame_path, bare_path in zip(args[::2], args[1::2]):
        calls, incl = edges(frame_path)
        frames, update = total(calls, incl, r"^engine::Scene::update\(")
        _, end = total(calls, incl, r"^engine::Scene::endFrame\(")
        bcalls, bincl = edges(bare_path)
        steps, step = total(bcalls, bincl, r"^b2World::Step\(")
        if not frames or not steps:
            print(f"{frame_path}: no timed frames")
            continue
        bare = step / steps
        frame = (update + end) / frames
        print(f"{frame_path}: {frames} frames, {steps} bare steps; bare step {bare:.0f} Ir, "
              f"frame {frame:.0f} Ir = {frame / bare:.3f} bare steps")
        print(f"  {'per frame':36} {'Ir':>8} {'bare steps':>10}")
        for label, pattern in WATCH:
            _, i = total(calls, incl, pattern)
            print(f"  {label:36} {i / frames:8.0f} {i / frames / bare:10.3f}")
        for label, pattern in WATCH[:5]:
            _, i = total(bcalls, bincl, pattern)
            print(f"  {'bare step: ' + label.strip():36} {i / steps:8.0f} {i / steps / bare:10.3f}")


if __name__ == "__main__":
    main()
