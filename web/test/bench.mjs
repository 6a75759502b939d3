// The browser's performance figures, for the README: node bench.mjs SITE_DIR
// Start to the first drawn frame over several loads of the game (median), the download, and the
// desktop's frame benchmark of the deepest plays run in the page (bench.html). Prints; asserts
// nothing (times on a shared machine are not pass or fail).
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, mkdtempSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const loads = Number(process.argv[3] || 7);
const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];

const download = ['mipotafu.wasm', 'mipotafu.data', 'mipotafu.js', 'index.html']
  .map((f) => gzipSync(readFileSync(join(site, f)), { level: 9 }).length).reduce((a, b) => a + b, 0);
console.log(`download, gzip -9: ${(download / 1024 / 1024).toFixed(2)} MiB`);

const server = spawn('python3', [join(here, '..', 'serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((r) => server.stdout.on('data', (d) => { const m = /localhost:(\d+)/.exec(String(d)); if (m) r(`http://127.0.0.1:${m[1]}/`); }));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--no-first-run', '--disable-sync', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const phone = { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' };
const profiles = [];
async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'mipotafu-bench-'));
  profiles.push(profile);
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args, protocolTimeout: 1800000 });
  const page = await browser.newPage();
  await page.emulate(phone);
  return { browser, page };
}
async function firstFrame(page) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.mipotafuFirstFrameMs !== undefined, { timeout: 120000 });
  return page.evaluate(() => Module.mipotafuFirstFrameMs);
}
const report = (what, v) => console.log(`start to the first drawn frame, ${what}: median ${median(v).toFixed(0)} ms of ${v.length} loads (${v.map((x) => x.toFixed(0)).join(', ')})`);
// A first visit: a fresh browser profile each time, so nothing is cached (no compiled code, no files).
const colds = [];
for (let i = 0; i < loads; i++) {
  const { browser, page } = await launch();
  try { colds.push(await firstFrame(page)); } finally { await browser.close(); }
}
report('first visit (fresh profile)', colds);
const { browser, page } = await launch();
try {
  await firstFrame(page);  // fills this profile's caches; not counted
  const warms = [];
  for (let i = 0; i < loads; i++) warms.push(await firstFrame(page));
  report('a return visit (same profile, reloads)', warms);
  await page.goto(url + 'bench.html', { waitUntil: 'load' });
  await page.waitForFunction(() => document.title === 'done', { timeout: 1800000, polling: 1000 });
  console.log(await page.evaluate(() => document.getElementById('out').textContent));
} finally {
  await browser.close();
  server.kill();
  for (const p of profiles) rmSync(p, { recursive: true, force: true });
}
