#!/usr/bin/env python3
"""Measures how well players get through each block template, from the level check's plays.

    tools/levelgen/measure_templates.py appdata/levels.inc PROFILE PLAYS.jsonl... > tools/levelgen/template_rates.txt

A play that did not clear is taken to have been lost in the set its knocked share had reached (a
play knocks the stack away from the top down); every set above it was got through. Each template
(and all random sets together, as template 0) gets the share of its sets that were got through,
with two sets at the share of all sets together added as a prior, so that a template seen rarely
stays near the common figure. levelgen ranks the templates by these figures.
"""
import json
import re
import sys


def read_levels(path):
    levels = []
    for line in open(path):
        m = re.match(r'\{(\d+), (\d+), \{([^}]*)\}', line)
        if m:
            sets = int(m.group(1))
            names = [int(x) for x in m.group(3).split(',') if x.strip()]
            names += [0] * (sets - len(names))
            levels.append(names[:sets])
    return levels


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    levels = read_levels(sys.argv[1])
    profile = sys.argv[2]
    passed, lost = {}, {}
    for path in sys.argv[3:]:
        for line in open(path):
            play = json.loads(line)
            if play.get('profile', 'expert') != profile or play.get('mode') != 'level' or play.get('outcome') == 'broken':
                continue
            sets = levels[play['level'] - 1]
            if play['outcome'] == 'clear':
                reached = len(sets)
            else:
                reached = min(len(sets) - 1, int(play['knocked'] / max(1, play['cells']) * len(sets)))
            for i, t in enumerate(sets[:reached + 1]):
                if i < reached or play['outcome'] == 'clear':
                    passed[t] = passed.get(t, 0) + 1
                else:
                    lost[t] = lost.get(t, 0) + 1
    all_passed, all_seen = sum(passed.values()), sum(passed.values()) + sum(lost.values())
    common = all_passed / all_seen if all_seen else 0.5
    print(f'# template  share of its sets got through ({profile} player)  sets seen; all sets: {common:.3f}')
    for t in sorted(set(passed) | set(lost)):
        p, l = passed.get(t, 0), lost.get(t, 0)
        print(f'{t} {(p + 2 * common) / (p + l + 2):.3f} {p + l}')


if __name__ == '__main__':
    main()
