// The offline copy: every file of the game is kept after the first visit. Online, the network
// answers first (a new build is taken at once); offline, the kept copy answers.
'use strict';
var CACHE = 'kelvara-v1';
var FILES = ['./', 'index.html', 'page.js', 'manifest.webmanifest', 'icon-128.png', 'icon-256.png',
             'kelvara.js', 'kelvara.worker.js', 'kelvara.wasm', 'kelvara.data'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});
self.addEventListener('activate', function (e) {
  e.waitUntil(self.clients.claim());
});
self.addEventListener('fetch', function (e) {
  var url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith(fetch(e.request).then(function (answer) {
    if (answer.ok) {
      var copy = answer.clone();
      caches.open(CACHE).then(function (c) { c.put(e.request, copy); });
    }
    return answer;
  }).catch(function () {
    return caches.match(e.request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
