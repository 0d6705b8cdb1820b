// The menu on the screens children hold: a phone both ways, a tablet at twice the pixels, a
// laptop. Each page starts, draws the game whole, and asks a phone held upright to turn.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { ROOT, serve, launch, waitForScreen, sleep } = require('./lib');

const OUT = process.env.KELVARA_WEB_SHOTS || path.join(ROOT, 'build/web/shots');
const SHAPES = [
  { name: 'phone-upright', width: 390, height: 844, dpr: 3, mobile: true, turn: true },
  { name: 'phone-sideways', width: 844, height: 390, dpr: 3, mobile: true, turn: false },
  { name: 'tablet', width: 1024, height: 768, dpr: 2, mobile: true, turn: false },
  { name: 'laptop', width: 1440, height: 900, dpr: 1, mobile: false, turn: false },
];

test('every screen shape shows the game whole', { timeout: 300000 }, async () => {
  fs.mkdirSync(OUT, { recursive: true });
  const server = await serve();
  const { browser } = await launch();
  try {
    for (const s of SHAPES) {
      const page = await browser.newPage();
      await page.setViewport({ width: s.width, height: s.height, deviceScaleFactor: s.dpr,
        isMobile: s.mobile, hasTouch: s.mobile });
      await page.goto(server.url + '?trace');
      await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 60000 });
      await waitForScreen(page, 'SceneInfoAwal', 40);
      await sleep(1500);
      const look = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        const turn = getComputedStyle(document.getElementById('turn')).display !== 'none';
        return { left: b.left, top: b.top, width: b.width, height: b.height, turn };
      });
      await page.screenshot({ path: path.join(OUT, `${s.name}.png`) });
      assert.strictEqual(look.turn, s.turn, `${s.name}: the ask to turn`);
      // Whole and centred: inside the window, touching two opposite edges.
      assert.ok(look.left >= -0.5 && look.top >= -0.5, s.name);
      assert.ok(look.left + look.width <= s.width + 0.5 && look.top + look.height <= s.height + 0.5, s.name);
      assert.ok(Math.abs(look.width - s.width) < 1 || Math.abs(look.height - s.height) < 1, s.name);
      await page.close();
    }
  } finally {
    await browser.close();
    server.stop();
  }
});
