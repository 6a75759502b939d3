#!/usr/bin/env python3
"""Ranks the block templates by how the players fare on the real levels that hold them.

    tools/levelgen/rank_from_levels.py LEVELS.inc PLAYS.jsonl [LEVELS.inc PLAYS.jsonl]... > tools/levelgen/level_rates.txt

Each pair is a level table and the levelcheck plays of a binary built with it. For each template and
each of the casual and novice profiles: the clear rate of the plays of levels 19 and up that hold
it, less the clear rate of all plays of levels with as many sets (so that a template drawn mostly
for long stacks is not blamed for their length). Written as "NUMBER CASUAL NOVICE PLAYS", PLAYS
the fewer of the two profiles' counts; levelgen trusts a template's figures from 30 plays on.

The probe stacks of one template (probe_templates.py) tell a steady template from a shaky one but
many of them are cleared every time; these figures tell the steady ones apart.
"""
import collections
import json
import re
import sys

PROFILES = ('casual', 'novice')
FIRST_LEVEL = 19


def read_levels(path):
    levels = {}
    for line in open(path):
        m = re.match(r'\{(\d+), (\d+), \{([\d, ]*)\}.*//\s*(\d+)', line)
        if m:
            levels[int(m.group(4))] = [int(x) for x in m.group(3).split(',') if x.strip()]
    return levels


def main(args):
    if len(args) < 2 or len(args) % 2:
        sys.exit(__doc__)
    plays = []  # (profile, templates of the level, cleared)
    for levels_path, plays_path in zip(args[::2], args[1::2]):
        levels = read_levels(levels_path)
        for line in open(plays_path):
            p = json.loads(line)
            if p.get('mode') != 'level' or p.get('hard') or p['profile'] not in PROFILES or p['level'] < FIRST_LEVEL:
                continue
            plays.append((p['profile'], levels[p['level']], p['outcome'] == 'clear'))
    by_length = collections.defaultdict(lambda: [0, 0])
    for profile, sets, cleared in plays:
        by_length[profile, len(sets)][0] += cleared
        by_length[profile, len(sets)][1] += 1
    residual = collections.defaultdict(lambda: [0.0, 0])
    for profile, sets, cleared in plays:
        cleared_of_length, of_length = by_length[profile, len(sets)]
        for k in set(sets) - {0}:
            residual[k, profile][0] += cleared - cleared_of_length / of_length
            residual[k, profile][1] += 1
    print('# template  casual  novice  plays: clear rate of the levels that hold it less that of all levels'
          ' of as many sets; from rank_from_levels.py')
    for k in sorted({k for k, _ in residual}):
        figures = [residual[k, p][0] / residual[k, p][1] if residual[k, p][1] else 0.0 for p in PROFILES]
        count = min(residual[k, p][1] for p in PROFILES)
        print(f'{k} {figures[0]:+.3f} {figures[1]:+.3f} {count}')


if __name__ == '__main__':
    main(sys.argv[1:])
