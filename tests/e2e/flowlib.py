"""Running a whole-game flow of the real binary, headless, and reading what it did.

Each flow starts from its own data directory (seeded with sqlite3 where a state is needed
quickly), composes its input from the replays in flows/ (and, for plays, taps that e2e_autoplay
digs under the hero), plays it with the binary at a fixed --seed and checks the trace and the
database. The autoplay runs the game in-process; the binary must replay its recording to the
very same trace.
"""
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FLOWS = os.path.join(HERE, 'flows')
SIZES = [(320, 480), (640, 1136), (1024, 768)]
TOP = 'lib/app/view/top'
SELECT = 'lib/app/view/selectstage'
STAGE = 'lib/app/view/stage'
RESULT = 'lib/app/view/result'
RESTART = 'lib/app/view/restart'


class Failed(Exception):
    pass


def margin(width, height):
    """The extra half height above the 480-unit area (0 on wide screens)."""
    if height / width < 1.5:
        return 0
    scale = min(width / 320, height / 480)
    return (height / scale - 480) / 2


def replay_for(name, size, work):
    """The flow file, with the y of lines marked "# h*F" moved by F times the screen's margin h,
    as the game moves such buttons on a tall screen ("# h*-1": pinned to the top edge)."""
    src = os.path.join(FLOWS, name)
    h = margin(*size)
    if h == 0:
        return src
    out = os.path.join(work, f'{size[0]}x{size[1]}-{name}')
    with open(src) as f, open(out, 'w') as g:
        for line in f:
            m = re.match(r'(\d+ touch \d+ \w+ \S+ )(\S+)(\s*#\s*h\*(-?[\d.]+))', line)
            if m:
                line = f'{m.group(1)}{float(m.group(2)) + float(m.group(4)) * h:g}{m.group(3)}\n'
            g.write(line)
    return out


class Run:
    """One flow's run: the composed replay, the binary's trace and the data directory."""

    def __init__(self, flow, build, work, size):
        self.flow, self.build, self.size = flow, build, size
        tag = f'{flow.name}-{size[0]}x{size[1]}'
        self.work = work
        self.data = os.path.join(work, tag + '-data')
        self.replay = os.path.join(work, tag + '.replay')
        self.trace_path = os.path.join(work, tag + '.trace')
        self.lines = []
        self.frames = 0

    def binary(self, *args, data=None):
        data = data or self.data
        # A flow with relative paths runs the binary from its work folder, with its data folder
        # named relative to it, as a player typing the command would.
        cwd = self.work if self.flow.relative else None
        if cwd:
            data = os.path.relpath(data, cwd)
            args = [os.path.relpath(a, cwd) if a.startswith(self.work) else a for a in args]
        cmd = [os.path.abspath(os.path.join(self.build, 'app', 'mipotafu')), '--headless', '--seed', str(self.flow.seed),
               '--size', f'{self.size[0]}x{self.size[1]}', '--data-dir', data, *args]
        done = subprocess.run(cmd, capture_output=True, text=True, cwd=cwd)
        if done.returncode != 0:
            raise Failed(f'{" ".join(cmd)} exited {done.returncode}: {done.stderr.strip()}')
        return done

    def seed(self, data):
        """A first launch made the database; the flow's statements then set its state."""
        if not self.flow.sql:
            return
        self.binary('--frames', '1', data=data)
        db = sqlite3.connect(os.path.join(data, 'app.db'))
        with db:
            db.executescript(self.flow.sql)
        db.close()

    def compose(self):
        """The flow's input: a replay file as it is, or the autoplay's recording of its steps."""
        steps = [s if not s.endswith('.replay') else replay_for(s, self.size, self.work) for s in self.flow.steps]
        if len(steps) == 2 and steps[0] == 'play' and self.flow.wait_after:
            shutil.copy(steps[1], self.replay)
            self.frames = last_frame(steps[1]) + self.flow.wait_after
            return
        gen_data = self.data + '-autoplay'
        self.seed(gen_data)
        cmd = [os.path.join(self.build, 'tests', 'e2e', 'e2e_autoplay'), '--data-dir', gen_data, '--out', self.replay,
               '--seed', str(self.flow.seed), '--size', f'{self.size[0]}x{self.size[1]}',
               '--trace', self.trace_path + '.autoplay', '--', *steps]
        if self.flow.wait_after:
            cmd += ['wait', str(self.flow.wait_after)]
        done = subprocess.run(cmd, capture_output=True, text=True, env=dict(os.environ, SDL_VIDEODRIVER='dummy'))
        if done.returncode != 0:
            raise Failed(f'autoplay: {done.stderr.strip()}')
        self.frames = int(done.stdout.split()[-1])

    def play(self):
        self.compose()
        self.seed(self.data)
        self.binary('--frames', str(self.frames), '--replay', self.replay, '--trace', self.trace_path)
        with open(self.trace_path) as f:
            self.lines = [json.loads(line) for line in f]
        generated = self.trace_path + '.autoplay'
        if os.path.exists(generated):
            with open(generated) as f:
                theirs = [json.loads(line) for line in f]
            if normalised(theirs, self.data + '-autoplay') != normalised(self.lines, self.data):
                raise Failed('the binary replayed the recording to another trace than the autoplay saw')

    def shot(self, frame, name, shots_dir):
        path = os.path.join(shots_dir, f'{name}-{self.size[0]}x{self.size[1]}.png')
        data = self.data + '-shot'
        shutil.rmtree(data, ignore_errors=True)
        self.seed(data)
        self.binary('--frames', str(frame), '--replay', self.replay, '--screenshot', path, data=data)

    # --- reading the trace and the database
    def kind(self, kind, name=None):
        return [l for l in self.lines if l['kind'] == kind and (name is None or l.get('name') == name)]

    def events(self, name):
        return self.kind('event', name)

    def scenes(self, name=None):
        return self.kind('scene', name)

    def first_frame(self, kind, name=None):
        found = self.kind(kind, name)
        return found[0]['frame'] if found else None

    def kv(self, key):
        db = sqlite3.connect(os.path.join(self.data, 'app.db'))
        row = db.execute('select value from kvstorage where key = ?', (key,)).fetchone()
        db.close()
        return None if row is None else row[0]

    def sql(self, query):
        db = sqlite3.connect(os.path.join(self.data, 'app.db'))
        rows = db.execute(query).fetchall()
        db.close()
        return rows


def normalised(lines, data_dir):
    text = json.dumps(lines, ensure_ascii=False, sort_keys=True)
    return text.replace(data_dir, 'DATA')


def last_frame(replay):
    last = 0
    with open(replay) as f:
        for line in f:
            line = line.split('#')[0].split()
            if line:
                last = int(line[0])
    return last


class Flow:
    """A named flow: autoplay steps (replay files of flows/ by name), the check of its run, SQL
    that seeds the database first, frames to run after the last step, screenshots to take
    ((frame or "MATCH+N", name)), and, while a screen it needs is missing, why it is pending."""

    def __init__(self, name, steps, check, sql='', seed=1, wait_after=0, shots=(), pending='', relative=False):
        self.name, self.steps, self.check, self.sql, self.relative = name, steps, check, sql, relative
        self.seed, self.wait_after, self.shots, self.pending = seed, wait_after, shots, pending


def expect(cond, what):
    if not cond:
        raise Failed(what)
