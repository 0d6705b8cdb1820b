// A greeting card saved in the browser becomes a download, and its bytes are a whole PNG.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { POINTS, serve, launch, waitForScreen, sleep, tap } = require('./lib');

// A PNG's signature, then chunks whose lengths add up to the file and end with IEND.
function isWholePng(bytes) {
  const sig = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(sig)) return false;
  let at = 8;
  while (at + 12 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    at += 12 + length;
    if (type === 'IEND') return at === bytes.length;
  }
  return false;
}

test('a saved card is a download of a whole PNG', { timeout: 180000 }, async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvara-downloads-'));
  const server = await serve();
  const { browser } = await launch();
  try {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    await page.goto(server.url + '?trace');
    await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 60000 });
    await waitForScreen(page, 'SceneInfoAwal');
    await sleep(1500);
    await tap(page, ...POINTS.noticeOk);
    await waitForScreen(page, 'SceneMenu');
    await sleep(2500);
    await tap(page, ...POINTS.menuCards);
    await waitForScreen(page, 'ScenePilihKartuLebaran');
    await sleep(2500);
    await tap(page, ...POINTS.chooserFirst);
    await waitForScreen(page, 'SceneEditKartuLebaran');
    await sleep(2500);
    await tap(page, ...POINTS.editorSave);
    let files = [];
    for (let i = 0; i < 150 && files.length === 0; ++i) {
      await sleep(200);
      files = fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
    }
    assert.strictEqual(files.length, 1, 'one download: ' + fs.readdirSync(downloads).join(' '));
    assert.ok(isWholePng(fs.readFileSync(path.join(downloads, files[0]))), files[0] + ' is a whole PNG');
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});
