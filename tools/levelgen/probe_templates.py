#!/usr/bin/env python3
"""Measures each block template on its own: a probe level is three sets of that one template.

    tools/levelgen/probe_templates.py levels LIST > probe-levels.inc
        writes a level table that keeps levels 1-18 of appdata/levels.inc and makes level 19 + i
        three sets of the i-th template of LIST (numbers and ranges: 15-210,211; 0 is a random set
        with blockKinds 20; x leaves a probe out of the rates). Build the game with it in place of appdata/levels.inc, copy the binary
        away (with an `assets` link beside its directory), put the real table back, and play the
        probes: levelcheck --binary COPY --levels 19-N --seeds 1-30 --profiles casual --out DIR
    tools/levelgen/probe_templates.py rates LIST DIR/plays.jsonl [LIST DIR/plays.jsonl]... > tools/levelgen/template_rates.txt
        turns the plays into the share of players that get through one set of each template: the
        cube root of the probe's clear rate, with one clear and one loss added as a prior so that a
        template played a few times only does not look safe by luck. Several runs add up, each with
        the LIST its probe table was written from.

A level of mixed templates is then taken to be cleared as often as the product of its sets' shares.
The stack's falls happen as the hero works down through the sets and near the ground, so the probe
measures a template with the ground below it, as every level ends.
"""
import collections
import json
import re
import sys

LEVELS = 'appdata/levels.inc'
FIRST_PROBE = 19


def parse_list(text):
    out = []
    for part in text.split(','):
        if part == 'x':  # a probe to leave out (a template that has since changed)
            out.append(None)
            continue
        a, _, b = part.partition('-')
        out += list(range(int(a), int(b) + 1)) if b else [int(a)]
    return out


def write_levels(templates):
    lines = open(LEVELS).read().splitlines()
    out = lines[:FIRST_PROBE]  # the comment line and levels 1-18
    for i in range(200 - FIRST_PROBE + 1):
        t = templates[i] if i < len(templates) else templates[-1]
        out.append('{3, 20, {%d, %d, %d}, {2, 3}},  // %d' % (t, t, t, FIRST_PROBE + i))
    print('\n'.join(out))


def rates(runs):
    seen = collections.defaultdict(lambda: [0, 0])
    profiles = set()
    for templates, f in runs:
        for line in open(f):
            d = json.loads(line)
            level = d.get('level')
            if d.get('mode') != 'level' or level is None or not FIRST_PROBE <= level < FIRST_PROBE + len(templates):
                continue
            profiles.add(d.get('profile', 'expert'))
            t = templates[level - FIRST_PROBE]
            if t is None:
                continue
            seen[t][1] += 1
            seen[t][0] += d['outcome'] == 'clear'
    print('# template  share of players that get through one set  sets played; profile %s, probes of'
          ' three sets of one template' % ','.join(sorted(profiles)))
    for t in sorted(seen):
        clears, plays = seen[t]
        share = ((clears + 1) / (plays + 2)) ** (1 / 3)
        print('%d %.3f %d' % (t, share, plays * 3))


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == 'levels':
        write_levels(parse_list(sys.argv[2]))
    elif len(sys.argv) >= 4 and sys.argv[1] == 'rates' and len(sys.argv) % 2 == 0:
        rates([(parse_list(sys.argv[i]), sys.argv[i + 1]) for i in range(2, len(sys.argv), 2)])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main())
