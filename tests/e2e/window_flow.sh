#!/usr/bin/env bash
# The first launch played in a real window under Xvfb: tests/e2e/window_flow.sh <build-dir> [shots-dir]
# The mouse (touch 0) is driven by xdotool at the times of a headless autoplay of the same flow;
# the window runs on the real clock, so the taps land within a frame or two of the recording and
# the check asks only what such a play must show: level 1 first, cleared, the OK button leading
# to the top screen, the tutorial marked read.
set -uo pipefail
build=${1:?usage: tests/e2e/window_flow.sh <build-dir> [shots-dir]}
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/app/mipotafu"
autoplay="$build/tests/e2e/e2e_autoplay"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skip window flow: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
display=:95
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The taps, from a headless play of the same window size.
frames=$("$autoplay" --data-dir "$work/auto" --out "$work/taps.replay" --size 640x960 -- \
    dig down event=success 3000 wait 90 play "$here/flows/success_ok.replay" \
    until scene=lib/app/view/top 200 | awk '{print $2}') || { echo "FAIL window flow: the autoplay found no play"; exit 1; }

Xvfb "$display" -screen 0 1024x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdotool -display "$display" getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display
SDL_VIDEODRIVER=x11 "$bin" --size 640x960 --data-dir "$work/data" --trace "$work/window.trace" \
    --frames $((frames + 120)) --screenshot "$work/end.png" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)
[ -n "$window" ] || { echo "FAIL window flow: no window appeared"; exit 1; }
start=$(date +%s.%N)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the window's top left corner

# 640 x 960 shows the content area at scale 2 without margins.
python3 - "$work/taps.replay" "$start" "$X" "$Y" <<'PY' | while read -r delay phase px py; do
import sys, time
replay, start, wx, wy = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
for line in open(replay):
    t = line.split('#')[0].split()
    if len(t) == 6 and t[1] == 'touch' and t[3] in ('began', 'ended'):
        print(start + (int(t[0]) - 1) / 60, t[3], wx + round(float(t[4]) * 2), wy + round(float(t[5]) * 2))
PY
    wait_s=$(python3 -c "import time; print(max(0, $delay - time.time()))")
    sleep "$wait_s"
    xdotool mousemove "$px" "$py"
    if [ "$phase" = began ]; then xdotool mousedown 1; else xdotool mouseup 1; fi
done
sleep 1
[ -n "$shots" ] && mkdir -p "$shots" && import -display "$display" -window root "$shots/window-root.png" 2>/dev/null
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
    'cleared': 'success' in events and 'failure' not in events,
    'top': scenes[1:2] == ['lib/app/view/top'],
    'read': mark is not None and mark[0] == '1',
}[sys.argv[3]]
sys.exit(0 if ok else 1)
PY
}
[ "$status" -eq 0 ] && echo "ok   window: the game ran its frames and exited 0" || { echo "FAIL window: exit status $status"; sed 's/^/     /' "$work/game.log"; failures=$((failures + 1)); }
check first "the first launch opens level 1 in the stage"
check cleared "level 1 is cleared by mouse clicks"
check top "the success panel's OK button leads to the top screen"
check read "\"tutorial-stage1\" is marked read"
[ -n "$shots" ] && cp "$work/end.png" "$shots/window-end.png"
exit $((failures > 0))
