// A child's first evening in the browser, from a fresh profile: the splash, the notice, the menu,
// the map, game 1 won by its real taps, the result screen and on; then a reload keeps the star
// and skips the notice, the browser's back button goes back, and the game still starts with the
// network gone (the service worker).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { POINTS, serve, launch, screens, stored, waitForScreen, sleep, tap } = require('./lib');

async function open(browser, url, how) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768, hasTouch: how === 'touch' });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url + '?trace');
  await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 60000 });
  return { page, errors };
}

async function winGame1(page, how) {
  await sleep(2000);  // the opening refuses input
  for (let round = 0; round < 4; ++round) {
    for (const [x, y] of POINTS.game1Clocks) await tap(page, x, y, how);
    await sleep(1800);  // a clock's bounce
  }
}

for (const how of ['mouse', 'touch']) {
  test(`the first evening by ${how}, then a reload and offline`, { timeout: 240000 }, async () => {
    const server = await serve();
    const { browser } = await launch();
    try {
      let { page, errors } = await open(browser, server.url, how);
      assert.ok(await page.evaluate('crossOriginIsolated'), 'the page is isolated');
      await waitForScreen(page, 'SceneInfoAwal');
      await sleep(1500);
      await tap(page, ...POINTS.noticeOk, how);
      await waitForScreen(page, 'SceneMenu');
      await sleep(2500);
      await tap(page, ...POINTS.menuPlay, how);
      await waitForScreen(page, 'SceneMap');
      await sleep(2500);
      await tap(page, ...POINTS.mapGame1, how);
      await waitForScreen(page, 'SceneBermain01');
      await winGame1(page, how);
      await waitForScreen(page, 'SceneResult');
      const records = await stored(page);
      assert.strictEqual(records.userXp, 1, 'the won game gave its star');
      assert.strictEqual(records.state1, 2, 'game 1 is cleared');
      // Game 2 needs three stars: the onward button plays game 1 again. It takes taps once the
      // star has come; a child taps again when nothing happens.
      await sleep(3000);
      for (let i = 0; i < 5 && (await screens(page)).slice(-1)[0] === 'SceneResult'; ++i) {
        await tap(page, ...POINTS.resultOnward, how);
        await sleep(1500);
      }
      await waitForScreen(page, 'SceneBermain01');
      assert.deepStrictEqual(errors, []);
      // The records reach the browser's storage; a reload starts where the child left off.
      await page.evaluate(() => new Promise((r) => { Module.onSaved = r; Module.syncPlayerFolder(); }));
      await page.close();
      ({ page, errors } = await open(browser, server.url, how));
      const after = await waitForScreen(page, 'SceneMenu', 40);
      assert.ok(!after.includes('SceneInfoAwal'), 'the notice is not shown again: ' + after.join(' > '));
      await sleep(2500);
      await tap(page, ...POINTS.menuPlay, how);
      await waitForScreen(page, 'SceneMap');
      // The browser's back button is the back key: the map goes back to the menu.
      await sleep(2500);
      await page.goBack();
      await waitForScreen(page, 'SceneMenu');
      assert.deepStrictEqual(errors, []);
      // Offline after the first visit: the kept copy starts the game, with its records.
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        for (let i = 0; i < 300; ++i) {
          const c = await caches.open('kelvara-v1');
          if (await c.match('kelvara.data')) return;
          await new Promise((r) => setTimeout(r, 100));
        }
      });
      await page.setOfflineMode(true);
      await page.reload();
      await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 60000 });
      await waitForScreen(page, 'SceneMenu', 40);
      assert.deepStrictEqual(errors, []);
      await page.close();
    } finally {
      await browser.close();
      server.stop();
    }
  });
}
