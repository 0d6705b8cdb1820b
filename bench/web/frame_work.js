// Frame work per screen in the browser beside the native program, on the same walk in one run:
// the splash, the loading screen, the first-run notice, the menu, the map and game 1. Each side's
// figures are its own trace's `frames` events (the work of a frame, before it is presented): the
// browser's page (WebGL on Chromium's software renderer, headless), the native program headless
// (its software surface). Prints one JSON line per screen: p50 and p99 in ms, and the ratio.
//   node bench/web/frame_work.js [native program]   (default build/release/src/kelvara)
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { ROOT, POINTS, serve, launch, toMenu, waitForScreen, sleep, tap } = require(path.join(__dirname, '../../tests/web/lib'));

const WALK = ['SceneSplash', 'SceneLoading', 'SceneInfoAwal', 'SceneMenu', 'SceneMap', 'SceneBermain01'];
const GAME_SECONDS = 8;

function framesOf(text) {
  const out = {};
  for (const l of text.split('\n').filter(Boolean)) {
    const e = JSON.parse(l);
    if (e.ev === 'frames' && e.count > 0) out[e.scene] = e;  // the last word on each screen
  }
  return out;
}

async function browserWalk() {
  const server = await serve();
  const { browser } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    await page.goto(server.url + '?trace');
    await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 60000 });
    await toMenu(page);
    await tap(page, ...POINTS.menuPlay);
    await waitForScreen(page, 'SceneMap');
    await sleep(3000);
    await tap(page, ...POINTS.mapGame1);
    await waitForScreen(page, 'SceneBermain01');
    await sleep(GAME_SECONDS * 1000);
    // Back to the map: the game's screen says its figures when it changes.
    await page.keyboard.press('Escape');
    await sleep(3000);
    return framesOf(await page.evaluate(() => Module.readTrace()));
  } finally {
    await browser.close();
    server.stop();
  }
}

function nativeWalk(program) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvara-frames-'));
  const at = (p) => `tap ${p[0]} ${p[1]}`;
  const script = ['wait 16', 'wait 3', at(POINTS.noticeOk), 'wait 3', at(POINTS.menuPlay), 'wait 3',
    at(POINTS.mapGame1), `wait ${GAME_SECONDS + 1}`, 'key back', 'wait 3', 'quit'].join('\n') + '\n';
  fs.writeFileSync(path.join(dir, 'walk.txt'), script);
  const trace = path.join(dir, 'trace.jsonl');
  const r = spawnSync(program, ['--headless', '--window', '1366x768', '--offline', '--data-dir', path.join(dir, 'data'),
    '--assets', path.join(ROOT, 'build/debug/assets'), '--script', path.join(dir, 'walk.txt'), '--trace', trace],
  { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'pipe'] });
  if (r.status !== 0) throw new Error('the native walk failed: ' + r.stderr);
  const out = framesOf(fs.readFileSync(trace, 'utf8'));
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

(async () => {
  const program = process.argv[2] || path.join(ROOT, 'build/release/src/kelvara');
  const native = nativeWalk(program);
  const web = await browserWalk();
  for (const scene of WALK) {
    const w = web[scene], n = native[scene];
    if (!w || !n) { console.log(JSON.stringify({ scene, missing: !w ? 'browser' : 'native' })); continue; }
    console.log(JSON.stringify({ scene, browser_p50: w.p50_ms, browser_p99: w.p99_ms, native_p50: n.p50_ms,
      native_p99: n.p99_ms, ratio_p50: +(w.p50_ms / n.p50_ms).toFixed(2), ratio_p99: +(w.p99_ms / n.p99_ms).toFixed(2),
      frames: [w.count, n.count] }));
  }
})();
