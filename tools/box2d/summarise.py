#!/usr/bin/env python3
"""The table of compare-variants.sh: per variant, the range over the rounds of the medians of 5
repetitions.  summarise.py OUT ROUNDS VARIANT..."""
import json, sys
out, rounds, variants = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def medians(path):
    m = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            m[b["run_name"].split("/")[0]] = b
    return m
def span(xs, fmt):
    return fmt % min(xs) if min(xs) == max(xs) else (fmt + "-" + fmt) % (min(xs), max(xs))
print("| variant | BM_PlayFrame µs | BM_BareBox2DStep µs | x_bare_step | bare step in BM_PlayFrame µs |")
print("|---|---|---|---|---|")
for v in variants:
    runs = [medians(f"{out}/bench-{v}-{r}.json") for r in range(1, rounds + 1)]
    frame = [r["BM_PlayFrame"]["real_time"] for r in runs]
    bare = [r["BM_BareBox2DStep"]["real_time"] for r in runs]
    ratio = [r["BM_PlayFrame"]["x_bare_step"] for r in runs]
    inner = [r["BM_PlayFrame"]["bare_step_us"] for r in runs]
    print(f"| {v} | {span(frame, '%.2f')} | {span(bare, '%.2f')} | {span(ratio, '%.2f')} | "
          f"{span(inner, '%.2f')} |")
