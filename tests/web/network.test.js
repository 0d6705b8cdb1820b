// The game's requests in the browser against the soak's misbehaving loopback server, now
// answering a page on another origin: the house-ads list and its pictures, the ad response. Each
// fails the way it does on the desktop (too large, dropped, redirected into this machine, not
// answered, unreadable without CORS), and whatever comes, the child still gets to the menu.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { serve, badServer, launch, toMenu, sleep } = require('./lib');

const LIST = '/cross/v1/ads_request/';
const AD = '/ad?';
// The downloader's codes (engine/net's Downloader.h).
const NETWORK = -1, TOO_LARGE = -4, REFUSED = -5;

// Where the house ads (`list`) and the ad response (`ad`) are asked for, by the bad server's first
// path segment, and how each ends: true, or the failure's code and words of its message.
const CASES = [
  { name: 'answers that arrive', list: '', ad: '', expect: { list: true, ad: true, picture: [REFUSED, /not a picture/] } },
  { name: 'too large and dropped half way', list: 'huge', ad: 'drop',
    expect: { list: [TOO_LARGE, /larger than/], ad: [NETWORK, /failed/] } },
  { name: 'redirected into this machine, and no CORS', list: 'inward', ad: 'nocors',
    expect: { list: [NETWORK, /redirected into this machine/], ad: [NETWORK, /failed/] } },
  { name: 'never answered', list: 'never', ad: 'never', expect: { list: [NETWORK, /timed out/], ad: [NETWORK, /timed out/] } },
];

async function downloads(page) {
  const text = await page.evaluate(() => (window.Module && Module.readTrace ? Module.readTrace() : ''));
  return text.split('\n').filter(Boolean).map((l) => JSON.parse(l)).filter((e) => e.ev === 'download');
}

// Waits (bounded) for the download of an address with `part` in it; returns its event.
async function downloadOf(page, part, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = (await downloads(page)).find((e) => e.url.includes(part));
    if (found) return found;
    await sleep(250);
  }
  throw new Error(`no download of ${part} in ${seconds} s: ${JSON.stringify(await downloads(page))}`);
}

async function check(kind, event, warnings, expected) {
  if (expected === true) {
    assert.strictEqual(event.ok, true, `${kind} arrives: ${event.url}`);
    return;
  }
  assert.strictEqual(event.ok, false, `${kind} fails: ${event.url}`);
  const [code, words] = expected;
  // The log line reaches the console a moment after the trace has the event.
  const find = () => warnings.find((w) => w.includes(`download of ${event.url} failed`));
  for (let i = 0; i < 50 && !find(); ++i) await sleep(100);
  const said = find();
  assert.ok(said, `${kind}: the failure is in the log: ${warnings.join('\n')}`);
  assert.ok(said.includes(`(${code})`) && words.test(said), `${kind}: ${said}`);
}

for (const c of CASES) {
  test(`requests ${c.name}`, { timeout: 120000 }, async () => {
    const site = await serve();
    const bad = await badServer();
    const { browser } = await launch();
    try {
      const at = (variant) => bad.base + (variant ? '/' + variant : '');
      const settings = {
        cross_promo_base: at(c.list), native_ad_base: at(c.ad), geolocation_base: at(c.ad),
        apps_site_base: bad.base, store_site_base: bad.base, shop_redirect_base: bad.base,
        maker_domain: '127.0.0.1', host_fetch_timeout_s: 2,
      };
      const page = await browser.newPage();
      await page.setViewport({ width: 1366, height: 768 });
      const errors = [];
      const warnings = [];
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => warnings.push(m.text()));
      await page.goto(`${site.url}?trace&settings=${encodeURIComponent(JSON.stringify(settings))}`);
      await page.waitForFunction('window.kelvaraFirstFrame', { timeout: 60000 });
      // The connection's own time (10 s) bounds an unanswered request.
      await check('the house-ads list', await downloadOf(page, LIST, 40), warnings, c.expect.list);
      await check('the ad response', await downloadOf(page, AD, 40), warnings, c.expect.ad);
      if (c.expect.picture) await check('a picture', await downloadOf(page, '/p/1.png', 20), warnings, c.expect.picture);
      // The requests were the page's own, from its origin, to the addresses the settings gave.
      const seen = await bad.seen();
      const origin = new URL(site.url).origin;
      // (A hop to the other port is the browser's own doing, before the answer can be judged.)
      const port = Number(new URL(bad.base).port);
      const lists = seen.filter((r) => r.port === port && r.path.includes(LIST));
      assert.ok(lists.length >= 1 && lists.every((r) => r.origin === origin), JSON.stringify(seen));
      assert.ok(lists[0].path.startsWith(c.list ? `/${c.list}/` : LIST), lists[0].path);
      // The game goes on: the notice, then the menu.
      await toMenu(page);
      assert.deepStrictEqual(errors, []);
    } finally {
      await browser.close();
      bad.stop();
      site.stop();
    }
  });
}
