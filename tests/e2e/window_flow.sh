#!/usr/bin/env bash
# The first launch played in a real window under Xvfb: tests/e2e/window_flow.sh <build-dir> [shots-dir]
# The mouse (touch 0) is driven by xdotool; the window runs on the real clock, so the player
# watches the trace file instead of counting frames. Checks: level 1 first, cleared, the OK button
# leading to the top screen, the tutorial marked read, the desktop quit alert ending the game.
set -uo pipefail
build=${1:?usage: tests/e2e/window_flow.sh <build-dir> [shots-dir]}
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/app/mipotafu"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skip window flow: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

[ -n "$shots" ] && mkdir -p "$shots"
# Xvfb picks a free display itself, so several checkouts can run this at once.
Xvfb -displayfd 3 -screen 0 1024x1400x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -1 "$work/display")
for _ in $(seq 50); do xdotool -display "$display" getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
SDL_VIDEODRIVER=x11 "$bin" --size 640x960 --data-dir "$work/data" --trace "$work/window.trace" \
    --screenshot "$work/end.png" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)
[ -n "$window" ] || { echo "FAIL window flow: no window appeared"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y: the window's top left corner

# The player: sweeps clicks over the stack, row by row from the top, until the trace says the
# level is cleared; then the success panel's OK button; then Escape and Enter on the top screen
# answer the quit alert with its first button. 640 x 960 shows the content area at scale 2.
python3 - "$work/window.trace" "$X" "$Y" "$shots" "$display" <<'PY'
import json, os, subprocess, sys, time
trace, wx, wy, shots, display = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]

def seen(kind, name):
    try:
        with open(trace) as f:
            return any((l := json.loads(line))['kind'] == kind and l.get('name') == name for line in f)
    except (OSError, ValueError):
        return False

def click(x, y):
    subprocess.run(['xdotool', 'mousemove', str(wx + round(x * 2)), str(wy + round(y * 2)), 'mousedown', '1'], check=True)
    time.sleep(0.04)
    subprocess.run(['xdotool', 'mouseup', '1'], check=True)

def wait_for(kind, name, seconds):
    end = time.time() + seconds
    while time.time() < end and not seen(kind, name):
        time.sleep(0.1)
    return seen(kind, name)

def shot(name):
    if shots:
        subprocess.run(['import', '-display', display, '-window', 'root', os.path.join(shots, name)], check=False)

wait_for('scene', 'lib/app/view/stage', 10)
time.sleep(1)
shot('window-stage.png')
end = time.time() + 180  # a loaded machine drops frames: give the sweep time
while time.time() < end and not seen('event', 'success'):
    for y in range(230, 470, 36):
        for x in range(66, 260, 36):
            if seen('event', 'success'):
                break
            click(x, y)
            time.sleep(0.1)
if wait_for('event', 'success', 1):
    time.sleep(1.5)
    shot('window-success.png')
    click(160, 264)
    if wait_for('scene', 'lib/app/view/top', 5):
        time.sleep(1.2)
        shot('window-top.png')
subprocess.run(['xdotool', 'key', 'Escape'], check=False)
wait_for('alert', None, 3) or time.sleep(1)
time.sleep(0.5)
shot('window-alert.png')
subprocess.run(['xdotool', 'key', 'Return'], check=False)
PY
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL window: the quit alert's first button did not end the game"
    kill "$game_pid"
fi
wait "$game_pid"
status=$?
game_pid=

failures=0
check() {
    if python3 - "$work/window.trace" "$work/data/app.db" "$1" <<'PY'; then echo "ok   window: $2"; else echo "FAIL window: $2"; failures=$((failures + 1)); fi
import json, sqlite3, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
scenes = [l['name'] for l in lines if l['kind'] == 'scene']
events = [l['name'] for l in lines if l['kind'] == 'event']
db = sqlite3.connect(sys.argv[2])
mark = db.execute("select value from kvstorage where key = 'tutorial-stage1'").fetchone()
ok = {
    'first': scenes[:1] == ['lib/app/view/stage'],
    # On the real clock a blind sweep may drop the hero; the result scene's try again is then
    # clicked by the sweep itself, so a clear after failed tries still counts.
    'cleared': 'success' in events,
    'top': scenes[-2:] == ['lib/app/view/stage', 'lib/app/view/top'],
    'read': mark is not None and mark[0] == '1',
    'exit': any(l['kind'] == 'alert' and l['title'] == 'ゲームの終了' for l in lines)
            and any(l['kind'] == 'exit' for l in lines),
}[sys.argv[3]]
if not ok:
    print('     scenes', scenes, 'ends', [(l['frame'], l['name']) for l in lines if l['kind'] == 'event' and l.get('name') in ('success', 'failure')])
sys.exit(0 if ok else 1)
PY
}
[ "$status" -eq 0 ] && echo "ok   window: the game exited 0" || { echo "FAIL window: exit status $status"; sed 's/^/     /' "$work/game.log"; failures=$((failures + 1)); }
check first "the first launch opens level 1 in the stage"
check cleared "level 1 is cleared by mouse clicks"
echo "     failed tries before the clear: $(grep -c '"name":"failure"' "$work/window.trace")"
check top "the success panel's OK button leads to the top screen"
check read "\"tutorial-stage1\" is marked read"
check exit "Escape on the top screen asks before quitting; Enter picks \"はい\" and the game ends"
[ -n "$shots" ] && [ -f "$work/end.png" ] && cp "$work/end.png" "$shots/window-end.png"
exit $((failures > 0))
