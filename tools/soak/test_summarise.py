#!/usr/bin/env python3
"""Checks of the soak summariser's judgements: python3 -m unittest discover -s tools/soak"""
import contextlib
import io
import json
import tempfile
import unittest
from pathlib import Path

import summarise


def samples(rss, frame=None, every=10):
    """Stats lines a sample period apart, with the given memory and frame costs."""
    frame = frame or [400] * len(rss)
    return [{"game_s": every * (i + 1), "rss_mb": r, "frame_us": f, "box2d_us": f / 5, "bodies": 30,
             "sets": i, "plays": 0} for i, (r, f) in enumerate(zip(rss, frame))]


class Verdicts(unittest.TestCase):
    def test_memory(self):
        warm = [100 + i for i in range(12)]  # grows through the first two minutes, up to 111
        cases = [
            ("flat after the warm-up", warm + [111] * 24, True),
            ("growth in the warm-up does not count", [50] * 11 + [111] * 25, True),
            ("exactly 10% above passes", warm + [111] * 23 + [111 * 1.1], True),
            ("a late climb past 10% fails", warm + [111] * 23 + [123], False),
            ("slow steady growth fails", warm + [111 + 0.5 * i for i in range(1, 30)], False),
            ("a short run is judged from its first third", [50, 100, 100, 104, 109, 108], True),
            ("a short run that grows fails", [100, 100, 100, 105, 110, 120], False),
            ("nothing to judge after the baseline fails", [100], False),
            ("no samples fails", [], False),
        ]
        for name, rss, passed in cases:
            with self.subTest(name):
                self.assertEqual(summarise.memory_verdict(samples(rss))[0], passed)

    def test_frame_cost(self):
        n = summarise.FRAME_SAMPLES_PER_THIRD  # samples in each third of a run long enough to judge
        cases = [
            ("flat", [400] * 3 * n, True),
            ("the first third is not compared", [900] * n + [400] * 2 * n, True),
            ("25% more passes", [400] * 2 * n + [500] * n, True),
            ("more than 25% more fails", [400] * 2 * n + [520] * n, False),
            ("a fall passes", [400] * 2 * n + [200] * n, True),
            ("the median of a third ignores one slow sample", [400] * 2 * n + [400, 5000] + [400] * (n - 2), True),
            ("too short to have a second third fails", [400], False),
            ("a short run's growth is not judged: it follows the machine", [400] * 6 + [520] * 3, True),
        ]
        for name, frame, passed in cases:
            with self.subTest(name):
                got = summarise.frame_verdict(samples([100] * len(frame), frame))
                self.assertEqual(got[0], passed, got[1])

    def test_sanitizer_reports(self):
        reports = ["==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x602",
                   "==1==ERROR: LeakSanitizer: detected memory leaks",
                   "lib/app/x.cpp:10:5: runtime error: signed integer overflow"]
        for line in reports:
            with self.subTest(line):
                self.assertEqual(summarise.sanitizer_lines(f"[autoplay] a log line\n{line}\n"), [line])
        self.assertEqual(summarise.sanitizer_lines("[autoplay] a log line\n"), [])

    def test_run(self):
        cases = [
            ("to the end", 0, 2, 120, True),
            ("the last sample one period short", 0, 0.25, 10, True),
            ("ended early", 0, 2, 60, False),
            ("non-zero exit", 23, 2, 120, False),
        ]
        for name, status, minutes, reached, passed in cases:
            with self.subTest(name):
                got = summarise.run_verdict(status, samples([100] * (reached // 10)), minutes)
                self.assertEqual(got[0], passed)
        self.assertFalse(summarise.run_verdict(0, [], 2)[0])


class Summary(unittest.TestCase):
    def run_main(self, stats, plays, stderr="", status=0, minutes=1.5):
        out = Path(self.tmp.name)
        (out / "stats.jsonl").write_text("".join(json.dumps(s) + "\n" for s in stats))
        (out / "plays.jsonl").write_text("".join(json.dumps(p) + "\n" for p in plays))
        (out / "stderr.txt").write_text(stderr)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            code = summarise.main([str(out), "--minutes", str(minutes), "--exit-status", str(status),
                                   "--wall-s", "90"])
        return code, printed.getvalue(), (out / "summary.md").read_text()

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.stats = samples([100] * 9)
        # A run that ended at 50 s: the counts of sets start again in the second.
        for s in self.stats[5:]:
            s["plays"], s["sets"] = 1, s["sets"] - 5
        self.plays = [{"outcome": "end"}, {"outcome": "timeout"}]

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_clean_run_passes_and_is_tabled_by_minute(self):
        code, printed, text = self.run_main(self.stats, self.plays)
        self.assertEqual(code, 0)
        self.assertEqual(printed.count("PASS"), 4)
        rows = [line for line in text.splitlines() if line.startswith("| 1:") or line.startswith("| 0:")]
        self.assertEqual([r.split(" | ")[0] for r in rows], ["| 1:00", "| 1:30"])  # the last minute is partial
        self.assertIn("2 (1 end, 1 timeout); the last, a timeout, was cut off", text)
        self.assertIn("best run 4, per run [4, 3]", text)

    def test_a_fault_fails_the_run_and_is_named(self):
        code, printed, text = self.run_main(self.stats, self.plays, stderr="x.cpp:3:1: runtime error: boom\n")
        self.assertEqual(code, 1)
        self.assertIn("FAIL no sanitizer report: 1 report line(s), the first: x.cpp:3:1: runtime error: boom", printed)
        self.assertIn("FAIL no sanitizer report", text)

    def test_a_run_killed_mid_line_is_summarised(self):
        out = Path(self.tmp.name)
        self.run_main(self.stats, self.plays)
        with open(out / "stats.jsonl", "a") as f:
            f.write('{"game_s": 10')
        with contextlib.redirect_stdout(io.StringIO()):
            code = summarise.main([str(out), "--minutes", "1.5", "--exit-status", "137"])
        self.assertEqual(code, 1)
        self.assertIn("1 in stats.jsonl", (out / "summary.md").read_text())


if __name__ == "__main__":
    unittest.main()
