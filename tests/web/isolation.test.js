// A page served without cross-origin isolation cannot share memory with the engine's workers: it
// says so in the player's language instead of staying blank, and loads nothing of the game.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { serve, launch } = require('./lib');

test('without COOP and COEP the page says why it cannot run', { timeout: 60000 }, async () => {
  const server = await serve({ noIsolation: true });
  const { browser } = await launch();
  try {
    const page = await browser.newPage();
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(server.url);
    await page.waitForSelector('#stop', { visible: true, timeout: 20000 });
    const text = await page.$eval('#stopText', (e) => e.textContent);
    assert.match(text, /COOP and COEP|COOP dan COEP/);
    assert.ok(!asked.some((p) => p.endsWith('kelvara.wasm') || p.endsWith('kelvara.data')), asked.join(' '));
  } finally {
    await browser.close();
    server.stop();
  }
});
