#!/usr/bin/env python3
"""The whole game end to end, headless: tests/e2e/flows.py <build-dir> [flow...]

Prints one line per flow; exits 1 when one fails. With MIPOTAFU_SHOTS_DIR set, screenshots of
the screens on the way are written there at 320x480, 640x1136 and 1024x768.
"""
import json
import os
import re
import sys
import tempfile

from flowlib import (RESTART, RESULT, SELECT, SIZES, STAGE, TOP, Failed, Flow, Run, expect)

READ = "insert or replace into kvstorage values ('tutorial-stage1', '1');"


def cleared(levels):
    """Stars on levels 1..levels: the level after them becomes the next to clear."""
    return ''.join(f"insert or replace into kvstorage values ('level-star{n}', '1');" for n in range(1, levels + 1))


def shells(n):
    return f"insert or replace into kvstorage values ('diary-point', '{n}');"


def params_of(run, name):
    return [s['params'] for s in run.scenes(name)]


# ---------------------------------------------------------------- checks

def first_launch(run):
    scenes = run.scenes()
    expect(scenes and scenes[0]['name'] == STAGE and scenes[0]['params'] == {'mode': 'level', 'level': 1},
           f'the first launch opens level 1 in the stage, not {scenes[:1]}')
    steps = [(l['frame'], l['step']) for l in run.kind('tutorial')]
    pages = [s for _, s in steps]
    expect(pages[:6] == [1, 2, 3, 4, 5, 'end'], f'the tutorial plays pages 1-5 and ends: {steps}')
    turned = dict((s, f) for f, s in steps)
    expect(turned[2] >= 30, f'the tap in the first 100 ms turned page 1 (page 2 at frame {turned[2]})')
    scores = run.events('get-score')
    expect(scores and scores[0]['frame'] > 181, 'a touch outside the hole knocked a block away on page 5')
    expect(turned['end'] == scores[0]['frame'], 'knocking the block in the hole ends the tutorial')
    expect(not run.kind('alert') and [s['name'] for s in scenes[:2]] == [STAGE, TOP],
           f'the back key on the stage did something: {[s["name"] for s in scenes]} {run.kind("alert")}')
    success = run.first_frame('event', 'success')
    expect(success, 'level 1 is not cleared')
    expect(scenes[1]['frame'] > success + 90 + 30, 'the retry button\'s place left the success panel')
    shares = [l for l in run.kind('save-group') if l['path'].endswith('/share-mipotafu.jpg')]
    expect(len(shares) == 1, f'the camera button saves the share picture once: {shares}')
    expect(run.kv('tutorial-stage1') == '1', f'"tutorial-stage1" is {run.kv("tutorial-stage1")!r}, not marked read')
    expect(int(run.kv('level-star1') or 0) >= 1, 'the stars of level 1 were not saved')
    next_launch_opens_top(run)


def next_launch_opens_top(run):
    again = os.path.join(run.work, 'next-launch.trace')
    run.binary('--frames', '30', '--trace', again)
    with open(again) as f:
        entered = [l for l in map(json.loads, f) if l['kind'] == 'scene']
    expect(entered and entered[0]['name'] == TOP, f'the next launch opens {entered[:1]}, not the top screen')


def dial_drag(run):
    expect(run.events('select-mode'), 'the front button after the drag chose nothing')
    stage = params_of(run, STAGE)
    expect(stage == [{'mode': 'challenge'}], f'a drag of 110 left should bring challenge to the front: {stage}')


def dial_side(run):
    chosen = run.events('select-mode')
    expect(len(chosen) == 1 and chosen[0]['frame'] >= 260,
           f'the level mode after the snap-back or the locked time attack was chosen: {chosen}')
    expect(params_of(run, STAGE) == [{'mode': 'challenge'}], f'challenge after two side taps: {params_of(run, STAGE)}')
    expect(not run.scenes(SELECT), 'the level mode was chosen')


def level_fail_retry(run):
    select = run.scenes(SELECT)
    expect(select, 'the level select was not reached')
    stage = params_of(run, STAGE)
    expect(len(stage) == 2 and all(p.get('level') == 4 and p.get('mode') == 'level' for p in stage),
           f'level 5 is refused, level 4 is started and retried: {stage}')
    expect(run.events('failure'), 'the play did not fail')
    result = params_of(run, RESULT)
    expect(len(result) == 1 and result[0]['level'] == 4 and result[0]['mode'] == 'level', f'result scene: {result}')
    fail_at = run.first_frame('event', 'failure')
    result_at = run.first_frame('scene', RESULT)
    expect(result_at - fail_at >= 60, 'the result scene came before the 1000 ms white fade')


def select_scroll_top(run):
    bar = [e['args'][0] for e in run.events('scroll-bar')]
    expect(bar and all(v <= 0 for v in bar), f'the track near its top asks for the top of the list: {bar}')
    view = [e['args'][0] for e in run.events('scroll-view')]
    expect(view and view[-1] == 0, f'the list ends scrolled to the top: {view[-3:]}')


def pause_retry(run):
    expect(params_of(run, RESTART) == [{'mode': 'level', 'level': 2, 'isHard': False}],
           f'retry passes the play through the restart scene: {params_of(run, RESTART)}')
    stage = params_of(run, STAGE)
    expect(len(stage) == 2 and stage[1].get('level') == 2, f'the stage again after the restart: {stage}')


def pause_home(run):
    expect(params_of(run, SELECT)[-1:] == [{'level': 2}],
           f'home in the level mode returns to the level select with the level: {params_of(run, SELECT)}')


def music_off(run):
    expect(run.sql('select is_enable from bgm') == [(0,)], f'bgm switch stored as {run.sql("select is_enable from bgm")}')
    expect(any(l['kind'] == 'sound' and l['frame'] == 0 for l in run.lines), 'the music did not start at first')
    again = os.path.join(run.work, 'music-restart.trace')
    run.binary('--frames', '30', '--trace', again)
    with open(again) as f:
        sounds = [l for l in map(json.loads, f) if l['kind'] == 'sound']
    expect(not sounds, f'the music plays after a restart with it switched off: {sounds}')


def back_keys(run):
    names = [s['name'] for s in run.scenes()]
    expect(names == [TOP, SELECT, TOP], f'back on the level select returns to the top: {names}')
    key_at = 151
    expect(run.scenes()[2]['frame'] <= key_at + 1, 'the top screen after the back key came with a delay')
    alerts = run.kind('alert')
    expect(len(alerts) == 2 and alerts[0]['frame'] == 230, f'one quit alert per release, none on "down": {alerts}')
    expect(alerts[0]['title'] == 'ゲームの終了' and alerts[0]['message'] == 'アプリを終了しますか？'
           and alerts[0]['buttons'] == ['はい', 'いいえ'], f'the quit alert: {alerts[0]}')
    exits = run.kind('exit')
    expect(len(exits) == 1 and exits[0]['frame'] >= 290, f'"いいえ" keeps running, "はい" exits: {exits}')


def time_attack(run):
    expect(params_of(run, STAGE) == [{'mode': 'timeattack'}], f'time attack chosen: {params_of(run, STAGE)}')
    best = run.kv('highscoretimeattack')
    expect(best is not None and float(best) > 0, f'the time is stored as the best: {best!r}')
    top = params_of(run, TOP)
    shown = top[-1].get('score') if top else None
    expect(isinstance(shown, str) and re.fullmatch(r'\d{2,}:\d{2}:\d{2}', shown),
           f'the time leaves the success panel as mm:ss:hh: {shown!r}')
    t = int(float(best))
    expect(shown == f'{t // 100 // 60:02d}:{t // 100 % 60:02d}:{t % 100:02d}', f'{shown} is not the stored best {best}')


def buy_heroes(run):
    alerts = [(a['title'], a['message']) for a in run.kind('alert')]
    expect(alerts == [('アンロックできます', '貝を使ってガルモくんをアンロックしますか？'),
                      ('アンロックしました！', 'ガルモくんをアンロックしました！'),
                      ('貝が足りません', '貝を集めるとチポリくんがアンロックできます。')], f'alerts: {alerts}')
    expect(run.kv('diary-point') == '29', f'100 of 129 shells spent: {run.kv("diary-point")!r}')
    expect(run.kv('has-char-3') is not None and run.kv('has-char-2') is None, 'ownership')
    expect(run.kv('current-char') == '3', f'the bought hero plays next: {run.kv("current-char")!r}')


def continue_video(run):
    # The desktop has no ad network: the video counts as watched at once.
    video = run.first_frame('event', 'complete-video')
    expect(video, 'the video button did not complete a video')
    rescue = run.first_frame('event', 'rescue')
    expect(rescue and rescue >= video, 'the witch did not start the rescue after the video')
    expect(not run.events('failure') and not run.scenes(RESULT), 'the play failed despite the video')


# ---------------------------------------------------------------- nothing left behind, nothing stuck

def names_after(run, first_name):
    """Names of the scenes entered from the first entry of first_name on."""
    names = [x['name'] for x in run.scenes()]
    return names[names.index(first_name):] if first_name in names else []


def select_leaving(run):
    names = names_after(run, SELECT)
    expect(names == [SELECT, TOP, SELECT, TOP],
           f'the back key or a level tap during the header\'s slide changed the scene as well: {names}')


def dial_flyout(run):
    expect(not run.kind('alert'), f'the back key asked to quit during the fly-out: {run.kind("alert")}')
    opened = [p['name'] for p in run.kind('panel') if p.get('op') == 'open']
    expect(not opened, f'panels opened during the fly-out: {opened}')
    expect(params_of(run, STAGE)[:1] == [{'mode': 'level', 'level': 2, 'isHard': False}],
           f'a panel from the fly-out held the level select: level 2 did not start ({params_of(run, STAGE)})')


def back_panels(run):
    alerts = run.kind('alert')
    expect(len(alerts) == 1, f'back with the settings open asked to quit: {len(alerts)} alerts')
    settings = [p for p in run.kind('panel', 'setting')]
    expect([p['op'] for p in settings] == ['open', 'close'] and settings[1]['frame'] < alerts[0]['frame'],
           f'the first back closed the settings before the second asked to quit: {settings}')
    select_at = run.first_frame('scene', SELECT)
    tops = [x['frame'] for x in run.scenes(TOP) if x['frame'] > select_at]
    expect(len(tops) == 1 and tops[0] - select_at >= 150,
           f'back with the collection open left the level select at once ({select_at} -> {tops})')
    collection = run.kind('panel', 'collection')
    expect([p['op'] for p in collection] == ['open', 'close'] and collection[1]['frame'] < tops[0],
           f'the collection closed before the top screen came: {collection}')


def pause_landing(run):
    paused = run.first_frame('pause')
    resumed = run.first_frame('resume')
    success = run.first_frame('event', 'success')
    expect(paused and resumed and success, f'pause {paused}, resume {resumed}, success {success}')
    expect(success > resumed, f'"success" under the pause panel (paused {paused}, success {success}, resumed {resumed})')
    pause_panel = run.kind('panel', 'pause')
    expect([p['op'] for p in pause_panel] == ['open', 'close'] and pause_panel[1]['frame'] <= success,
           f'the pause panel was still open at the success: {pause_panel}')


def sweat_after_fall(run):
    failed = run.first_frame('event', 'failure')
    expect(failed, 'the play did not fail')
    blips = [l['frame'] for l in run.lines if l['frame'] > failed and
             (l['kind'] == 'sweat' or (l['kind'] == 'sound' and 'pyu3' in l.get('name', '')))]
    expect(not blips, f'the sweat kept sounding after the fall ({len(blips)} blips, from frame {blips[:1]})')


def knock_after_fall(run):
    failed = run.first_frame('event', 'failure')
    expect(failed, 'the play did not fail')
    later = [e['frame'] for e in run.events('get-score') if e['frame'] > failed]
    expect(not later, f'blocks scored after the play was lost, at frames {later}')
    expect(run.scenes(RESULT), 'the result scene did not come')


FLOWS = [
    Flow('first_launch', ['play', 'tutorial_pages.replay', 'dig', 'down', 'event=success', '3000', 'wait', '90',
                          'play', 'share.replay', 'wait', '30', 'play', 'success_ok.replay',
                          'until', f'scene={TOP}', '200'],
         first_launch, wait_after=30,  # the share panel: 40 frames after the camera
         shots=[(20, 'stage-tutorial-page'), (175, 'stage-tutorial-hole'), ('event=success+80', 'success-panel'),
                ('event=success+130', 'share-panel')]),
    # The same first launch with the data directory given relative to where the game is started.
    Flow('first_launch_relative', ['play', 'tutorial_pages.replay', 'dig', 'down', 'event=success', '3000', 'wait', '90',
                                   'play', 'share.replay', 'wait', '30', 'play', 'success_ok.replay',
                                   'until', f'scene={TOP}', '200'],
         first_launch, wait_after=30, relative=True),
    Flow('dial_drag', ['play', 'dial_drag.replay'], dial_drag, sql=READ + cleared(5), wait_after=60,
         shots=[(40, 'top')]),
    Flow('dial_side', ['play', 'dial_side.replay'], dial_side, sql=READ + cleared(5), wait_after=60),
    Flow('level_fail_retry', ['play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                              'play', 'select_level4.replay', 'dig', 'side', 'event=failure', '4000',
                              'until', f'scene={RESULT}', '120', 'play', 'result_retry.replay'],
         level_fail_retry, sql=READ + cleared(1), wait_after=30,
         shots=[('scene=' + SELECT + '+50', 'selectstage'), ('scene=' + RESULT + '+50', 'result')]),
    Flow('select_scroll_top', ['play', 'select_scroll_top.replay'], select_scroll_top, sql=READ, wait_after=40,
         shots=[(150, 'selectstage-level1'), (200, 'selectstage-top')]),
    Flow('pause_retry', ['play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                         'play', 'select_level2.replay', 'until', f'scene={STAGE}', '30', 'play', 'pause_retry.replay',
                         'until', f'scene={RESTART}', '120'],
         pause_retry, sql=READ + cleared(1), wait_after=60,
         shots=[('scene=' + STAGE + '+90', 'pause')]),
    Flow('pause_home', ['play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                        'play', 'select_level2.replay', 'until', f'scene={STAGE}', '30', 'play', 'pause_home.replay'],
         pause_home, sql=READ + cleared(1), wait_after=90),
    Flow('music_off', ['play', 'music_off.replay'], music_off, sql=READ, wait_after=60, shots=[(130, 'settings')]),
    Flow('back_keys', ['play', 'back_keys.replay'], back_keys, sql=READ, wait_after=20, shots=[(235, 'alert')]),
    Flow('time_attack', ['play', 'to_timeattack.replay', 'until', f'scene={STAGE}', '100',
                         'dig', 'down', 'event=success', '60000', 'wait', '90',
                         'play', 'success_next.replay', 'until', f'scene={TOP}', '200'],
         time_attack, sql=READ + cleared(30), wait_after=60,
         shots=[('event=success+80', 'success-timeattack'), ('last:scene=' + TOP + '+70', 'top-after-time-attack')]),
    Flow('buy_heroes', ['play', 'buy_heroes.replay'], buy_heroes, sql=READ + shells(129), wait_after=30,
         shots=[(100, 'collection')]),
    Flow('continue_video', ['play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                            'play', 'select_level11.replay', 'until', f'scene={STAGE}', '30',
                            'dig', 'side', 'continue-panel', '3000', 'play', 'continue_video.replay'],
         continue_video, sql=READ + cleared(9), wait_after=200, seed=4,  # seed 4 falls and wins the one-in-three draw
         shots=[('event=complete-video+-15', 'continue')]),
    Flow('select_leaving', ['play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                            'play', 'select_back_key.replay', 'until', f'scene={TOP}', '100', 'wait', '60',
                            'play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                            'play', 'select_back_level.replay'],
         select_leaving, sql=READ + cleared(1), wait_after=90),
    Flow('dial_flyout', ['play', 'dial_flyout.replay', 'until', f'scene={SELECT}', '100',
                         'play', 'select_level2.replay'],
         dial_flyout, sql=READ + cleared(1), wait_after=30),
    Flow('back_panels', ['play', 'top_settings_back.replay', 'until', f'scene={SELECT}', '100',
                         'play', 'select_collection_back.replay'],
         back_panels, sql=READ + cleared(1), wait_after=60),
    Flow('pause_landing', ['play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                           'play', 'select_level2.replay', 'until', f'scene={STAGE}', '30',
                           'dig', 'down', 'landing', '6000', 'play', 'pause_tap.replay', 'wait', '150',
                           'play', 'pause_continue.replay', 'until', 'event=success', '600'],
         pause_landing, sql=READ + cleared(1), wait_after=30),
    Flow('sweat_after_fall', ['play', 'dial_drag.replay', 'until', f'scene={STAGE}', '100',
                              'dig', 'side', 'event=failure', '6000'],
         sweat_after_fall, sql=READ + cleared(5), wait_after=300),
    Flow('knock_after_fall', ['play', 'to_select.replay', 'until', f'scene={SELECT}', '100',
                              'play', 'select_level4.replay', 'dig', 'side', 'event=failure', '4000', 'knock', '70'],
         knock_after_fall, sql=READ + cleared(1), wait_after=30),
]


def shot_frame(run, when):
    """A frame number, or "MATCH+N": N frames after the first trace line that matches ("last:MATCH+N":
    after the last one)."""
    if isinstance(when, int):
        return when
    last = when.startswith('last:')
    match, plus = when.removeprefix('last:').rsplit('+', 1)
    kind, _, name = match.partition('=')
    found = run.kind(kind, name or None)
    frame = (found[-1] if last else found[0])['frame'] if found else None
    if frame is None:
        raise Failed(f'no {match} for the screenshot')
    return frame + int(plus)


def main():
    build = sys.argv[1]
    wanted = set(sys.argv[2:])
    shots_dir = os.environ.get('MIPOTAFU_SHOTS_DIR')
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for flow in FLOWS:
            if wanted and flow.name not in wanted:
                continue
            if flow.pending and not wanted:
                print(f'skip flow {flow.name}: {flow.pending}')
                continue
            try:
                run = Run(flow, build, work, SIZES[0])
                run.play()
                flow.check(run)
                print(f'ok   flow {flow.name}')
            except Failed as e:
                failures += 1
                print(f'FAIL flow {flow.name}: {e}')
                continue
            if not shots_dir:
                continue
            os.makedirs(shots_dir, exist_ok=True)
            for size in SIZES:
                try:
                    sized = run if size == SIZES[0] else Run(flow, build, work, size)
                    if sized is not run:
                        sized.play()
                    for when, name in flow.shots:
                        sized.shot(shot_frame(sized, when), name, shots_dir)
                except Failed as e:
                    print(f'     no screenshots of {flow.name} at {size[0]}x{size[1]}: {e}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
