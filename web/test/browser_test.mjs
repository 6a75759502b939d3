// The browser build played in Debian's chromium, as a phone would: node browser_test.mjs SITE [SHOTS]
// The first launch is played by real touch events (tutorial pages, the block in the hole, the
// level cleared by a player that looks where the hero is, OK to the top screen); a reload must
// find the progress kept; screenshots at two phone shapes are written to SHOTS and checked for
// the letterbox; no console errors.
// The game's own trace (the page asks for it with "?trace") says what happened.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const [site, shots = ''] = process.argv.slice(2);
if (!site) {
  console.error('usage: node browser_test.mjs SITE_DIR [SHOTS_DIR]');
  process.exit(2);
}
if (shots) mkdirSync(shots, { recursive: true });

const STAGE = 'lib/app/view/stage', TOP = 'lib/app/view/top', RESULT = 'lib/app/view/result';
// Phone shapes in CSS pixels and device scale: a 1170 x 2532 phone and a 1080 x 1920 one.
const TALL = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SHORT = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const MARGIN = [18, 18, 23];  // the engine's margin colour, 0.07 0.07 0.09

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} browser: ${what}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [join(here, '..', 'serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /localhost:(\d+)/.exec(String(d));
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the static server ended (${code})`)));
  });
}

const { server, url } = await serve();
const profile = mkdtempSync(join(tmpdir(), 'mipotafu-chromium-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--no-first-run', '--disable-sync', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  userDataDir: profile, args, protocolTimeout: 60000 });

const errors = [];
browser.on('targetcreated', (t) => { if (t.type() === 'page') console.log(`browser: the game opened ${t.url()}`); });
const page = await browser.newPage();
page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
page.on('pageerror', (e) => errors.push(String(e)));
page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));

async function trace() {
  const text = await page.evaluate(() => {
    try { return Module.FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' }); } catch (e) { return ''; }
  });
  return text.split('\n').filter(Boolean).map((l) => JSON.parse(l));
}
const scenes = (t) => t.filter((l) => l.kind === 'scene').map((l) => l.name);
const events = (t) => t.filter((l) => l.kind === 'event').map((l) => l.name);
const tutorialSteps = (t) => t.filter((l) => l.kind === 'tutorial').map((l) => l.step);

async function waitFor(what, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const t = await trace();
    if (what(t)) return true;
    if (Date.now() > end) return false;
    await sleep(100);
  }
}

async function open(shape) {
  await page.emulate({ viewport: shape, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36' });
  await page.goto(url + '?trace', { waitUntil: 'load' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.mipotafuFirstFrameMs !== undefined, { timeout: 120000 });
  return page.evaluate(() => Module.mipotafuFirstFrameMs);
}

// Content units of the 320 x 480 area to CSS pixels of the page, by the engine's letterbox.
// A loaded machine now and then fails or stalls a touch in the browser's own plumbing; try again.
async function tapAt(shape, x, y) {
  const scale = Math.min(shape.width / 320, shape.height / 480);
  const ox = (shape.width - 320 * scale) / 2, oy = (shape.height - 480 * scale) / 2;
  for (let attempt = 1; ; attempt++) {
    try {
      return await page.touchscreen.tap(ox + x * scale, oy + y * scale);
    } catch (e) {
      if (attempt >= 3 || !/Protocol error|timed out/.test(String(e))) throw e;
      console.log(`browser: touch at ${x},${y} failed (${String(e).split('\n')[0]}); again`);
      await sleep(500);
    }
  }
}

// Level 1 played as a player new to it plays: the block nearest below the hero each time (the
// game tells where the hero and the reachable blocks are, as the autoplay bot sees them). Real
// physics lets the hero slide off now and then, whatever the taps; a player then presses "try
// again" and goes through the tutorial once more, and so does this one, until the time is up. A
// play that knocks nothing for long (a hero come to rest where no tap moves it) is restarted
// from the pause panel.
async function playLevelOne(shape, seconds) {
  const start = Date.now(), end = start + seconds * 1000;
  const scale = Math.min(shape.width / 320, shape.height / 480);
  const pauseY = 40 - Math.max(0, shape.height / scale - 480) / 2;  // the button hugs the top edge
  let taps = 0, restarts = 0, knocks = 0, lastKnock = Date.now();
  for (;;) {
    const t = await trace();
    const attempts = 1 + restarts + events(t).filter((e) => e === 'failure').length;
    const done = (cleared) => ({ cleared, attempts, taps, seconds: (Date.now() - start) / 1000 });
    if (events(t).includes('success')) return done(true);
    if (Date.now() > end) return done(false);
    const knocked = events(t).filter((e) => e === 'get-score').length;
    if (knocked !== knocks) [knocks, lastKnock] = [knocked, Date.now()];
    if (scenes(t).at(-1) === RESULT) {
      await tapAt(shape, 160, 400);  // "try again", alone in the middle while level 1 was never cleared
      await waitFor((u) => scenes(u).at(-1) !== RESULT, 5);
      continue;
    }
    const step = tutorialSteps(t).at(-1);
    if (step !== 'end' && step !== undefined) {
      await sleep(300);  // a page takes a tap only after a moment
      await tapAt(shape, ...(step === 5 ? [156, 260] : [200, 200]));
      await waitFor((u) => tutorialSteps(u).length > tutorialSteps(t).length, 5);
      lastKnock = Date.now();
      continue;
    }
    if (Date.now() - lastKnock > 20000 && scenes(t).at(-1) === STAGE) {
      const paused = (u) => u.some((l, i) => i >= t.length && l.kind === 'panel' && l.name === 'pause' && l.op === 'open');
      await tapAt(shape, 280, pauseY);
      if (await waitFor(paused, 5)) {
        await sleep(300);
        await tapAt(shape, 160, 240);  // "retry" in the middle of the pause panel
        if (await waitFor((u) => scenes(u).length > scenes(t).length, 5)) restarts++;
      }
      lastKnock = Date.now();
      continue;
    }
    const sight = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._mipotafu_sight())));
    if (!sight.ready || !sight.hero || sight.targets.length === 0) {
      await sleep(100);
      continue;
    }
    const [hx, hy] = sight.hero;
    const score = ([x, y]) => Math.abs(x - hx) + (y > hy ? 0.3 : 3) * Math.abs(y - hy);
    const [x, y] = sight.targets.reduce((best, p) => (score(p) < score(best) ? p : best));
    await tapAt(shape, x, y);
    taps++;
    await sleep(150);
  }
}

// The page's pixels, and where the letterbox puts the 320 x 480 area in them.
async function screenshotCheck(shape, name) {
  const png = await page.screenshot({ type: 'png' });
  if (shots) writeFileSync(join(shots, name), png);
  const probe = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const px = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3));
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const gl = document.getElementById('canvas');
    return { w: img.width, h: img.height, canvas: [canvas.left, canvas.top, canvas.width, canvas.height],
      drawable: [gl.width, gl.height], px: { leftMiddle: px(1, img.height >> 1), rightMiddle: px(img.width - 2, img.height >> 1),
        centre: px(img.width >> 1, img.height >> 1), topMiddle: px(img.width >> 1, 1), bottomMiddle: px(img.width >> 1, img.height - 2) } };
  }, png.toString('base64'));
  const dpr = shape.deviceScaleFactor;
  check(probe.w === shape.width * dpr && probe.h === shape.height * dpr, `${name}: the screenshot is the phone's ${shape.width * dpr} x ${shape.height * dpr} pixels`);
  check(JSON.stringify(probe.canvas) === JSON.stringify([0, 0, shape.width, shape.height]), `${name}: the canvas fills the page (${probe.canvas})`);
  check(probe.drawable[0] === shape.width * dpr && probe.drawable[1] === shape.height * dpr,
    `${name}: the game draws at the phone's own pixels (${probe.drawable})`);
  const isMargin = (p) => p.every((v, i) => Math.abs(v - MARGIN[i]) <= 2);
  // Portrait phones are taller than 2:3, so the area spans the width and the bands (margin the
  // game may paint over) lie above and below it: the middle row is the game's to its edges.
  check(!isMargin(probe.px.leftMiddle) && !isMargin(probe.px.rightMiddle) && !isMargin(probe.px.centre),
    `${name}: the 320-wide area spans the page's width, no side bands (${JSON.stringify(probe.px)})`);
}

try {
  // ---- first launch: level 1 with the tutorial over it
  const firstFrameMs = await open(TALL);
  console.log(`browser: first frame ${firstFrameMs.toFixed(0)} ms after the page started loading`);
  check(await waitFor((t) => scenes(t).includes(STAGE), 30), 'the first launch opens the stage');
  check(scenes(await trace())[0] === STAGE, 'the stage is the first scene');
  await waitFor((t) => tutorialSteps(t).includes(1), 20);
  await sleep(400);
  await screenshotCheck(TALL, 'browser-tutorial-390x844.png');
  for (let pageNo = 1; pageNo <= 4; pageNo++) {
    await tapAt(TALL, 200, 200);
    check(await waitFor((t) => tutorialSteps(t).includes(pageNo + 1), 20), `a tap turns tutorial page ${pageNo}`);
    await sleep(500);
  }
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  check(audio === 'running', `the first touch unlocked the sound (audio context ${audio})`);
  await tapAt(TALL, 156, 260);  // the block in the hole
  check(await waitFor((t) => tutorialSteps(t).includes('end'), 20), 'knocking the block in the hole ends the tutorial');

  // ---- the level, played by touch until it is cleared
  const play = await playLevelOne(TALL, 240);
  console.log(`browser: level 1 ${play.cleared ? 'cleared' : 'not cleared'} in ${play.attempts} attempt(s), ${play.taps} taps, ${play.seconds.toFixed(0)} s`);
  if (!play.cleared) {
    // What the play did instead, for whoever looks at a failed run: the stage's events and scenes.
    const t = await trace();
    console.log(`browser: events ${JSON.stringify(events(t).slice(-12))}, scenes ${JSON.stringify(scenes(t).slice(-4))}`);
  }
  const cleared = play.cleared;
  check(cleared, 'level 1 is cleared by touch');
  await sleep(1800);
  await screenshotCheck(TALL, 'browser-success-390x844.png');
  await tapAt(TALL, 160, 264);  // OK on the success panel
  check(await waitFor((t) => scenes(t).at(-1) === TOP, 30), 'OK on the success panel leads to the top screen');
  await sleep(1500);
  check(await page.waitForFunction(() => Module.mipotafuFlushes > 0 && Module.mipotafuSavesSettled(), { timeout: 30000 })
    .then(() => true, () => false), 'the saves were written to the browser storage');

  // ---- a reload finds the progress kept: the top screen first, the clear in the database
  await open(TALL);
  check(await waitFor((t) => scenes(t).length > 0, 30), 'the reloaded game enters a scene');
  check(scenes(await trace())[0] === TOP, `after the reload the top screen comes first (${scenes(await trace())})`);
  const kept = await page.evaluate(() => {
    // The database file and its write-ahead log: a commit may not have reached the file yet.
    const text = (f) => { try { return new TextDecoder('latin1').decode(Module.FS.readFile(f)); } catch (e) { return ''; } };
    const db = text('/data/app.db') + text('/data/app.db-wal');
    return { read: db.includes('tutorial-stage1'), star: db.includes('level-star1') };
  });
  check(kept.read && kept.star, `the tutorial mark and level 1's stars are in the stored save (${JSON.stringify(kept)})`);
  await sleep(1500);
  await screenshotCheck(TALL, 'browser-top-390x844.png');

  // ---- a second phone shape
  await open(SHORT);
  await waitFor((t) => scenes(t).includes(TOP), 30);
  await sleep(1500);
  await screenshotCheck(SHORT, 'browser-top-360x640.png');

  // ---- the browser's back is the back key: on the top screen it asks before quitting
  await page.goBack();
  check(await waitFor((t) => t.some((l) => l.kind === 'alert' && l.title === 'ゲームの終了'), 20),
    'the browser\'s back on the top screen asks "ゲームの終了"');
  check(page.url().startsWith(url), 'and the page stays');
  await sleep(800);
  await screenshotCheck(SHORT, 'browser-quit-alert-360x640.png');

  check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);

  // ---- a stored save that cannot be read: kept aside, and the game starts afresh
  const garbage = 'this is not a database, only what a torn write left behind\n'.repeat(80);
  await page.evaluate(async (text) => {
    for (const f of ['/data/app.db-wal', '/data/app.db-shm']) { try { Module.FS.unlink(f); } catch (e) {} }
    Module.FS.writeFile('/data/app.db', text);
    await new Promise((done) => Module.FS.syncfs(false, done));
  }, garbage);
  const seenErrors = errors.length;
  await open(TALL);
  check(await waitFor((t) => scenes(t).length > 0, 30), 'with a broken save the game still starts');
  check(scenes(await trace())[0] === STAGE, `and starts afresh on the first level (${scenes(await trace())})`);
  const aside = await page.evaluate(() => Module.FS.readdir('/data').filter((f) => /^app-unreadable-.*\.db$/.test(f))
    .map((f) => new TextDecoder().decode(Module.FS.readFile('/data/' + f))));
  check(aside.length === 1 && aside[0] === garbage, `the broken save is kept aside, unchanged (${aside.length} file(s))`);
  check(!errors.slice(seenErrors).some((e) => !/unreadable|could not be read|app\.db/i.test(e)),
    `no other errors after the broken save${errors.length > seenErrors ? ': ' + errors.slice(seenErrors).join(' | ') : ''}`);
} catch (e) {
  check(false, `the run broke off: ${e.stack || e}`);
  if (errors.length) console.log(`console errors: ${errors.join(' | ')}`);
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures ? `browser: ${failures} check(s) failed` : 'browser: all checks passed');
process.exit(failures ? 1 : 0);
