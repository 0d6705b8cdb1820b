// Shared pieces of the browser tests: the loopback server, Debian's Chromium, the canvas's
// design coordinates and the page's console.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.KELVARA_WEB_SITE || path.join(ROOT, 'build/web/site');

// Starts scripts/web-serve.py on a free loopback port; resolves to {url, stop}.
function serve(options = {}) {
  const args = [path.join(ROOT, 'scripts/web-serve.py'), SITE, '--port', '0', '--quiet'];
  if (options.noIsolation) args.push('--no-isolation');
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  // A test run cut short (a timeout, Ctrl-C) leaves no server behind.
  const end = () => child.kill('SIGTERM');
  process.once('exit', end);
  for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(1));
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const line = out.split('\n')[0];
      if (out.includes('\n')) {
        clearTimeout(timer);
        resolve({ url: line.trim(), stop: () => child.kill('SIGTERM') });
      }
    });
    child.on('exit', (code) => reject(new Error('the server ended: ' + code)));
  });
}

// The soak's misbehaving loopback server (scripts/bad_server.py), with the CORS headers a page
// needs; resolves to {base, seen(), stop}, seen() giving the requests it has had so far.
function badServer() {
  const child = spawn('python3', [path.join(ROOT, 'scripts/bad_server.py'), '--cors'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  process.once('exit', () => child.kill('SIGTERM'));
  const lines = [];
  let waiting = null;
  let out = '';
  child.stdout.on('data', (d) => {
    out += d;
    for (let at = out.indexOf('\n'); at >= 0; at = out.indexOf('\n')) {
      lines.push(out.slice(0, at));
      out = out.slice(at + 1);
    }
    if (waiting && lines.length) waiting(lines.shift());
  });
  const next = (seconds) => new Promise((resolve, reject) => {
    if (lines.length) return resolve(lines.shift());
    const timer = setTimeout(() => reject(new Error('the bad server did not answer')), seconds * 1000);
    waiting = (line) => { clearTimeout(timer); waiting = null; resolve(line); };
  });
  return next(10).then((base) => ({
    base: base.trim(),
    seen: async () => { child.stdin.write('\n'); return JSON.parse(await next(10)); },
    stop: () => { child.stdin.end(); child.kill('SIGTERM'); },
  }));
}

// Debian's Chromium, headless, in a fresh profile (or the one given, to keep it across runs).
async function launch(profile) {
  const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'kelvara-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', `--user-data-dir=${dir}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: 'new',
    protocolTimeout: 120000,
  });
  return { browser, profile: dir };
}

module.exports = { ROOT, SITE, serve, badServer, launch };

// The screens the page's trace has asked for so far, in order.
async function screens(page) {
  const text = await page.evaluate(() => (window.Module && Module.readTrace ? Module.readTrace() : ''));
  return text.split('\n').filter(Boolean).map((l) => JSON.parse(l))
    .filter((e) => e.ev === 'scene').map((e) => e.name);
}
// Every record the page's trace has seen written: key -> last value.
async function stored(page) {
  const text = await page.evaluate(() => (window.Module && Module.readTrace ? Module.readTrace() : ''));
  const out = {};
  for (const l of text.split('\n').filter(Boolean)) {
    const e = JSON.parse(l);
    if (e.ev === 'store') out[e.key] = e.value;
  }
  return out;
}
// Waits (bounded) until the last screen asked for is `name`.
async function waitForScreen(page, name, seconds = 40) {
  const end = Date.now() + seconds * 1000;
  let seen = [];
  while (Date.now() < end) {
    seen = await screens(page);
    if (seen[seen.length - 1] === name) return seen;
    await sleep(200);
  }
  throw new Error(`${name} did not come in ${seconds} s; screens: ${seen.join(' > ')}`);
}
function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
// A design point (origin bottom-left, 768 high, x across the visible width) in the canvas's CSS
// pixels on the page.
async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const s = r.height / 768;
  return { x: r.left + x * s, y: r.top + r.height - y * s };
}
// A tap at a design point, by the mouse or by a touch.
async function tap(page, x, y, how = 'mouse') {
  const p = await toPage(page, x, y);
  if (how === 'touch') await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y, { delay: 40 });
}

// Design points of the screens' buttons on a 1366 x 768 screen, from their own layout.
const POINTS = {
  noticeOk: [529, 259],
  menuPlay: [796, 260],
  menuCards: [683, 61],
  mapGame1: [329, 95],
  game1Clocks: [[261, 444], [1103, 446]],
  resultOnward: [766, 200],
  chooserFirst: [160, 340],
  editorSave: [1023, 125],  // 852 + the 171 of a 1366-wide screen
};

// A first visit from its first frame to the menu: the notice, answered once it takes taps.
async function toMenu(page, how = 'mouse') {
  await waitForScreen(page, 'SceneInfoAwal', 60);
  await sleep(1500);
  await tap(page, ...POINTS.noticeOk, how);
  await waitForScreen(page, 'SceneMenu');
  await sleep(2500);  // the menu's opening refuses taps
}

module.exports.POINTS = POINTS;
module.exports.toMenu = toMenu;
module.exports.screens = screens;
module.exports.stored = stored;
module.exports.waitForScreen = waitForScreen;
module.exports.sleep = sleep;
module.exports.tap = tap;
