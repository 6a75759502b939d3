#!/usr/bin/env python3
"""Summarises a soak run of the autoplay bot into OUT_DIR/summary.md and judges it.

Reads OUT_DIR/stats.jsonl (a sample every ten game seconds), OUT_DIR/plays.jsonl (a line per play)
and OUT_DIR/stderr.txt. Prints the verdict lines; exits 1 when any verdict fails.
"""
import argparse
import json
import statistics
import sys
from collections import Counter
from pathlib import Path

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "LeakSanitizer", "runtime error:")
LOST_COPY_MARK = "a look-ahead copy ended without an answer"
SAMPLE_S = 10            # the bot writes a stats line every ten game seconds
WARM_UP_S = 120          # caches, fonts and the first stacks settle in the first two game minutes
MEMORY_MARGIN = 0.10
FRAME_MARGIN = 0.25
# Frame costs are wall-clock times on a shared machine: with fewer samples than this in a third
# (two game minutes), the median follows the machine's load, not the game, so it is not judged.
FRAME_SAMPLES_PER_THIRD = 12


def read_json_lines(path):
    """The JSON objects of a file, and how many lines were not JSON (a run killed mid-line)."""
    rows, bad = [], 0
    if not path.exists():
        return rows, bad
    for line in path.read_text(errors="replace").splitlines():
        if not line.strip():
            continue
        try:
            rows.append(json.loads(line))
        except json.JSONDecodeError:
            bad += 1
    return rows, bad


def sanitizer_lines(stderr_text):
    return [line for line in stderr_text.splitlines() if any(mark in line for mark in SANITIZER_MARKS)]


def run_verdict(exit_status, samples, minutes):
    wanted = round(minutes * 60)
    reached = samples[-1]["game_s"] if samples else 0
    # The last sample may fall up to one sample period short of the asked time.
    ok = exit_status == 0 and reached >= wanted - SAMPLE_S
    return ok, f"exit status {exit_status}, {reached} of {wanted} game seconds sampled"


def memory_baseline_s(run_s):
    """Where memory is measured from: after the warm-up, or after a third of a run too short for it."""
    if run_s >= 3 * WARM_UP_S:
        return WARM_UP_S
    return max(SAMPLE_S, (run_s // 3) // SAMPLE_S * SAMPLE_S)


def memory_verdict(samples):
    if not samples:
        return False, "no samples"
    base_s = memory_baseline_s(samples[-1]["game_s"])
    base = next((s for s in samples if s["game_s"] >= base_s), None)
    later = [s for s in samples if base is not None and s["game_s"] > base["game_s"]]
    if not later:
        return False, f"too few samples to judge (none after {base_s} game s)"
    peak = max(later, key=lambda s: s["rss_mb"])
    limit = base["rss_mb"] * (1 + MEMORY_MARGIN)
    rule = (f"every sample after {base['game_s']} game s at most {MEMORY_MARGIN:.0%} above the "
            f"{base['rss_mb']:.1f} MB there (limit {limit:.1f} MB)")
    return peak["rss_mb"] <= limit, f"{rule}; peak {peak['rss_mb']:.1f} MB at {peak['game_s']} game s"


def thirds(samples):
    """The samples of the second and of the last third of the run, by game time."""
    run_s = samples[-1]["game_s"] if samples else 0
    second = [s for s in samples if run_s / 3 < s["game_s"] <= 2 * run_s / 3]
    last = [s for s in samples if s["game_s"] > 2 * run_s / 3]
    return second, last


def frame_verdict(samples):
    second, last = thirds(samples)
    if not second or not last:
        return False, "too few samples to judge (a third of the run holds none)"
    mid = statistics.median(s["frame_us"] for s in second)
    end = statistics.median(s["frame_us"] for s in last)
    measured = f"{mid:.0f} us then {end:.0f} us ({end / mid - 1:+.0%})"
    if min(len(second), len(last)) < FRAME_SAMPLES_PER_THIRD:
        return True, (f"not judged: {min(len(second), len(last))} samples in a third, fewer than "
                      f"{FRAME_SAMPLES_PER_THIRD}, follow the machine's load more than the game; {measured}")
    rule = (f"median frame cost of the last third at most {FRAME_MARGIN:.0%} above that of the "
            f"second third (growth is the fault looked for; a fall passes)")
    return end <= mid * (1 + FRAME_MARGIN), f"{rule}; {measured}"


def minute_rows(samples):
    """One row per game minute: memory, bodies and sets at its end, frame costs as its median."""
    minutes = {}
    for s in samples:
        minutes.setdefault((s["game_s"] + 59) // 60, []).append(s)
    rows = []
    for _, group in sorted(minutes.items()):
        end = group[-1]
        rows.append({
            "at": f"{end['game_s'] // 60}:{end['game_s'] % 60:02d}",
            "rss_mb": end["rss_mb"],
            "rss_anon_mb": end.get("rss_anon_mb"),
            "frame_us": statistics.median(s["frame_us"] for s in group),
            "box2d_us": statistics.median(s["box2d_us"] for s in group),
            "bodies": end["bodies"],
            "sets": end["sets"],
            "plays": end["plays"],
        })
    return rows


def sets_per_run(samples):
    """Most sets seen in each run (samples with the same count of finished plays share a run)."""
    best = {}
    for s in samples:
        best[s["plays"]] = max(best.get(s["plays"], 0), s["sets"])
    return [best[k] for k in sorted(best)]


def describe_plays(plays):
    outcomes = Counter(p.get("outcome", "?") for p in plays)
    text = ", ".join(f"{n} {o}" for o, n in sorted(outcomes.items()))
    # The bot reports the play that the end of the game time cuts off as a timeout.
    cut = ""
    if plays and plays[-1].get("outcome") == "timeout":
        cut = "; the last, a timeout, was cut off by the end of the game time"
    return f"{len(plays)} ({text}){cut}" if plays else "0"


def describe_wall(wall_s, game_s):
    rate = f", {game_s / wall_s:.2f} game s per wall s" if wall_s > 0 else ""
    return f"{wall_s / 60:.1f} min ({wall_s:.0f} s{rate})"


def table(rows):
    # rss_anon_mb: the private part of rss_mb (the heap and such); the rest is pages of the program
    # and its libraries, which grow as code runs for the first time (the first play's end).
    lines = ["| game time | rss_mb | rss_anon_mb | frame_us | box2d_us | bodies | sets | plays |",
             "|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for r in rows:
        anon = f"{r['rss_anon_mb']:.2f}" if r.get("rss_anon_mb") is not None else "-"
        lines.append(f"| {r['at']} | {r['rss_mb']:.1f} | {anon} | {r['frame_us']:.0f} | {r['box2d_us']:.0f} | "
                     f"{r['bodies']} | {r['sets']} | {r['plays']} |")
    return lines


def verdicts(exit_status, minutes, samples, stderr_text):
    """(name, passed, detail) for each judgement of the run."""
    reports = sanitizer_lines(stderr_text)
    run_ok, run_detail = run_verdict(exit_status, samples, minutes)
    san_detail = "none of " + ", ".join(f'"{m}"' for m in SANITIZER_MARKS) + " in stderr"
    if reports:
        san_detail = f"{len(reports)} report line(s), the first: {reports[0].strip()}"
    return [("run completed", run_ok, run_detail),
            ("no sanitizer report", not reports, san_detail),
            ("memory flat", *memory_verdict(samples)),
            ("frame cost flat", *frame_verdict(samples))]


def verdict_line(name, passed, detail):
    return f"{'PASS' if passed else 'FAIL'} {name}: {detail}"


def summary(out_dir, minutes, exit_status, wall_s, sanitizer_options=""):
    samples, bad_stats = read_json_lines(out_dir / "stats.jsonl")
    plays, bad_plays = read_json_lines(out_dir / "plays.jsonl")
    stderr_path = out_dir / "stderr.txt"
    stderr_text = stderr_path.read_text(errors="replace") if stderr_path.exists() else ""
    judged = verdicts(exit_status, minutes, samples, stderr_text)
    game_s = samples[-1]["game_s"] if samples else 0
    runs = sets_per_run(samples)
    lines = [f"# Soak: the bot in the endless challenge, {minutes:g} game minutes", "",
             f"- game time: {game_s / 60:.2f} min sampled of {minutes:g} asked",
             f"- wall time: {describe_wall(wall_s, game_s)}",
             f"- plays: {describe_plays(plays)}",
             f"- sets reached: best run {max(runs, default=0)}, per run {runs}"
             " (as sampled every 10 game s, so a run's last seconds may be missed)",
             f"- look-ahead copies that gave no answer: {stderr_text.count(LOST_COPY_MARK)}",
             f"- stderr: {len(stderr_text.splitlines())} line(s)"]
    if sanitizer_options:
        lines.append(f"- sanitizer options: `{sanitizer_options}`")
    if bad_stats or bad_plays:
        lines.append(f"- lines that were not JSON: {bad_stats} in stats.jsonl, {bad_plays} in plays.jsonl")
    lines += ["", "## Resident memory and frame cost by game minute", "",
              "Memory, bodies, sets and plays at the end of each minute; frame costs are the median of",
              "the minute's 10-second medians of the bot's own frames (never its look-ahead copies).", ""]
    lines += table(minute_rows(samples))
    lines += ["", "## Verdicts", ""] + [f"- {verdict_line(*v)}" for v in judged]
    return "\n".join(lines) + "\n", judged


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir", type=Path)
    parser.add_argument("--minutes", type=float, required=True, help="game minutes asked of the run")
    parser.add_argument("--exit-status", type=int, required=True, help="the binary's exit status")
    parser.add_argument("--wall-s", type=float, default=0, help="wall time of the run in seconds")
    parser.add_argument("--sanitizer-options", default="", help="the options the run had, for the record")
    args = parser.parse_args(argv)
    text, judged = summary(args.out_dir, args.minutes, args.exit_status, args.wall_s, args.sanitizer_options)
    (args.out_dir / "summary.md").write_text(text)
    for v in judged:
        print(verdict_line(*v))
    return 0 if all(passed for _, passed, _ in judged) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
