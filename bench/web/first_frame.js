// When the game's first frame is on the canvas after navigation on the loopback, first visit
// (fresh profile) and second (the same profile, offline copy kept), and the bytes the page took
// from the network before it. Prints one JSON line per run. (DevTools' throttling of the page
// left the program's files unthrottled here, so the slow links are not measured yet.)
//   node bench/web/first_frame.js [runs]      (after scripts/web.sh --build; npm ci in tests/web)
'use strict';
const path = require('path');
const { serve, launch } = require(path.join(__dirname, '../../tests/web/lib'));

const LINKS = [{ name: 'loopback' }];

async function visit(browser, url, link) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  if (link.bps) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: link.latency, downloadThroughput: link.bps / 8, uploadThroughput: link.bps / 8,
    });
  }
  await page.goto(url);
  await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 300000, polling: 50 });
  const ms = await page.evaluate('window.kelvaraFirstFrame');
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  // Let the offline copy finish before the second visit.
  await page.evaluate(async () => {
    for (let i = 0; i < 600; ++i) {
      const c = await caches.open('kelvara-v1');
      if (await c.match('kelvara.data')) return;
      await new Promise((r) => setTimeout(r, 100));
    }
  });
  await page.close();
  return { ms: Math.round(ms), bytes };
}

(async () => {
  const runs = Number(process.argv[2] || 1);
  const server = await serve();
  try {
    for (const link of LINKS) {
      for (let r = 0; r < runs; ++r) {
        const { browser } = await launch();
        try {
          const first = await visit(browser, server.url, link);
          const second = await visit(browser, server.url, link);
          console.log(JSON.stringify({ link: link.name, first_ms: first.ms, first_bytes: first.bytes,
            second_ms: second.ms, second_bytes: second.bytes }));
        } finally {
          await browser.close();
        }
      }
    }
  } finally {
    server.stop();
  }
})();
