// A greeting card saved in the browser goes to the share sheet where there is one, else becomes a
// download; either way its bytes are a whole PNG.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { POINTS, serve, launch, toMenu, waitForScreen, sleep, tap } = require('./lib');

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

// How the browser offers the card: Chromium's own (no share sheet for files here), a share sheet
// that takes it, one that refuses (the card is saved instead), one the child closes (nothing).
const SHEETS = [
  { name: 'without a share sheet', sheet: null, download: true, shared: false },
  { name: 'through a share sheet', sheet: 'take', download: false, shared: true },
  { name: 'when the share sheet refuses', sheet: 'NotAllowedError', download: true, shared: false },
  { name: 'not when the child closes the sheet', sheet: 'AbortError', download: false, shared: false },
];

// Stands in for the browser's share sheet before the page starts: it keeps the files it is given.
function fakeSheet(answer) {
  window.sharedFiles = [];
  navigator.canShare = (data) => !!(data && data.files && data.files.length);
  navigator.share = async (data) => {
    for (const f of data.files) window.sharedFiles.push({ name: f.name, type: f.type, bytes: Array.from(new Uint8Array(await f.arrayBuffer())) });
    if (answer !== 'take') throw new DOMException('no', answer);
  };
}

for (const c of SHEETS) test(`a saved card is offered ${c.name}`, { timeout: 180000 }, async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvara-downloads-'));
  const server = await serve();
  const { browser } = await launch();
  try {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const page = await browser.newPage();
    if (c.sheet) await page.evaluateOnNewDocument(fakeSheet, c.sheet);
    await page.setViewport({ width: 1366, height: 768 });
    await page.goto(server.url + '?trace');
    await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 60000 });
    await toMenu(page);
    await tap(page, ...POINTS.menuCards);
    await waitForScreen(page, 'ScenePilihKartuLebaran');
    await sleep(2500);
    await tap(page, ...POINTS.chooserFirst);
    await waitForScreen(page, 'SceneEditKartuLebaran');
    await sleep(2500);
    await tap(page, ...POINTS.editorSave);
    // The sheet is asked at once; a download, when there is one, follows.
    let files = [];
    let shared = [];
    for (let i = 0; i < 150 && files.length === 0; ++i) {
      await sleep(200);
      files = fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
      if (c.sheet) shared = await page.evaluate('window.sharedFiles');
      if (!c.download && shared.length > 0) {
        await sleep(3000);  // long enough for a wrong download to land
        files = fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
        break;
      }
    }
    assert.strictEqual(files.length, c.download ? 1 : 0, 'downloads: ' + fs.readdirSync(downloads).join(' '));
    if (c.download) assert.ok(isWholePng(fs.readFileSync(path.join(downloads, files[0]))), files[0] + ' is a whole PNG');
    if (c.sheet) {
      assert.strictEqual(shared.length, 1, 'the sheet was offered the card');
      assert.ok(shared[0].name.endsWith('.png') && shared[0].type === 'image/png', shared[0].name);
      assert.ok(isWholePng(Buffer.from(shared[0].bytes)), 'the shared file is a whole PNG');
    }
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});
