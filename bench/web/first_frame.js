// The game's start in the browser, first visit (fresh profile) and second (the same profile, the
// offline copy kept), on the loopback and on links throttled by DevTools' network conditions
// (set on the page and on every worker and service worker it starts, so that no file of the
// program escapes them): when the first frame is on the canvas after navigation, the bytes the
// page took from the network before it, and when the menu takes a tap (a tap on its play button
// that leads to the map; on a first visit the notice is answered as soon as it takes a tap).
// Prints one JSON line per link and run.
//   node bench/web/first_frame.js [runs] [link...]   (links: loopback 20mbit 4mbit)
'use strict';
const path = require('path');
const { POINTS, serve, launch, screens, sleep, tap } = require(path.join(__dirname, '../../tests/web/lib'));

const LINKS = {
  loopback: null,
  '20mbit': { bps: 20e6, latency: 20 },
  '4mbit': { bps: 4e6, latency: 40 },
};

// Bytes from the network before the first frame, counted on every target: from the first visit
// on, the service worker fetches the program's files for the page.
const counted = { bytes: 0, on: false };

async function throttle(session, link) {
  // (An answer the service worker gave the page is counted where the worker fetched it.)
  const viaWorker = new Set();
  session.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) viaWorker.add(e.requestId); });
  session.on('Network.loadingFinished', (e) => {
    if (counted.on && !viaWorker.has(e.requestId)) counted.bytes += e.encodedDataLength;
  });
  await session.send('Network.enable');
  if (link) {
    await session.send('Network.emulateNetworkConditions', {
      offline: false, latency: link.latency, downloadThroughput: link.bps / 8, uploadThroughput: link.bps / 8,
    });
  }
}

// Taps the point every quarter second until the screen asked for changes from `from`; the time
// (ms after `start`) of the tap that did it.
async function tapUntilLeft(page, from, point, start, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const at = Date.now() - start;
    await tap(page, ...point);
    await sleep(250);
    const seen = await screens(page);
    if (seen[seen.length - 1] !== from) return at;
  }
  throw new Error(`${from} took no tap in ${seconds} s`);
}

async function waitFor(page, name, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const seen = await screens(page);
    if (seen[seen.length - 1] === name) return;
    await sleep(100);
  }
  throw new Error(`${name} did not come in ${seconds} s: ${(await screens(page)).join(" > ")}`);
}

async function visit(browser, url, link) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  const cdp = await page.target().createCDPSession();
  counted.bytes = 0;
  counted.on = true;
  await throttle(cdp, link);
  const start = Date.now();
  await page.goto(url + '?trace');
  await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 600000, polling: 50 });
  counted.on = false;
  const firstMs = await page.evaluate('window.kelvaraFirstFrame');
  const firstBytes = counted.bytes;
  // The notice of a first visit, or the menu.
  let shown = [];
  for (let i = 0; i < 1200 && !['SceneInfoAwal', 'SceneMenu'].includes(shown[shown.length - 1]); ++i) {
    await sleep(100);
    shown = await screens(page);
  }
  if (shown[shown.length - 1] === 'SceneInfoAwal') await tapUntilLeft(page, 'SceneInfoAwal', POINTS.noticeOk, start, 60);
  await waitFor(page, 'SceneMenu', 120);
  const menuMs = await tapUntilLeft(page, 'SceneMenu', POINTS.menuPlay, start, 60);
  // Let the offline copy finish before the second visit.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 6000; ++i) {
      const c = await caches.open('kelvara-v1');
      if (await c.match('kelvara.data')) return;
      await new Promise((r) => setTimeout(r, 100));
    }
  });
  await page.close();
  return { first_frame_ms: Math.round(firstMs), bytes_before: firstBytes, menu_tap_ms: menuMs,
    notice: shown.includes('SceneInfoAwal') };
}

(async () => {
  const runs = Number(process.argv[2] || 1);
  const names = process.argv.slice(3).length ? process.argv.slice(3) : Object.keys(LINKS);
  const server = await serve();
  try {
    for (const name of names) {
      for (let r = 0; r < runs; ++r) {
        const { browser } = await launch();
        // Every worker and the service worker under the same link as the page.
        browser.on('targetcreated', async (t) => {
          if (!['service_worker', 'shared_worker', 'worker'].includes(t.type())) return;
          try { await throttle(await t.createCDPSession(), LINKS[name]); } catch (e) { /* gone already */ }
        });
        try {
          const first = await visit(browser, server.url, LINKS[name]);
          const second = await visit(browser, server.url, LINKS[name]);
          console.log(JSON.stringify({ link: name, first, second }));
        } finally {
          await browser.close();
        }
      }
    }
  } finally {
    server.stop();
  }
})();
