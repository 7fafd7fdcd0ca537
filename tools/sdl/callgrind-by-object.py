#!/usr/bin/env python3
"""Instructions per shared object (their own, not what they call) from a callgrind out file, so
the dynamic loader's share of a run shows: callgrind_annotate names an object only on some lines.

Usage: tools/sdl/callgrind-by-object.py callgrind.out.PID
"""
import collections
import re
import sys

names = {}
def name(kind, rest):
    m = re.match(r'\((\d+)\)(?: (.*))?', rest)
    if not m: return rest
    k = (kind, m.group(1))
    if m.group(2) is not None: names[k] = m.group(2)
    return names.get(k, '?')
cost = collections.Counter(); ob = '?'; skip = False
for line in open(sys.argv[1]):
    line = line.rstrip('\n')
    if line.startswith('ob='): ob = name('ob', line[3:])
    elif line.startswith(('cob=', 'cfi=', 'cfl=', 'cfn=')):
        k = line.split('=')[0]
        name({'cob':'ob','cfi':'fl','cfl':'fl','cfn':'fn'}[k], line[len(k)+1:])
    elif line.startswith(('fl=', 'fi=', 'fe=')): name('fl', line[3:])
    elif line.startswith('fn='): name('fn', line[3:])
    elif line.startswith('calls='): skip = True
    elif line and (line[0].isdigit() or line[0] in '+-*'):
        if skip: skip = False; continue
        parts = line.split()
        if len(parts) >= 2: cost[ob.split('/')[-1]] += int(parts[1])
tot = sum(cost.values())
print(f"total {tot}")
for o, c in cost.most_common(6): print(f"  {c:>11} {100*c/tot:5.1f}% {o}")
