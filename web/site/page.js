// The page around the game: the language, the loading bar, the shape of the screen, the offline
// copy, and a clear word when the page cannot run the game.
'use strict';
(function () {
  var english = (navigator.language || 'id').toLowerCase().indexOf('id') !== 0;
  var say = function (id, en) { return english ? en : id; };
  document.documentElement.lang = english ? 'en' : 'id';
  var canvas = document.getElementById('canvas');
  var fill = document.getElementById('fill');
  var statusText = document.getElementById('status');

  function stop(text) {
    document.getElementById('loading').style.display = 'none';
    document.getElementById('stopText').textContent = text;
    document.getElementById('stop').style.display = 'flex';
  }
  // The engine's threads share memory with the page: that needs an isolated page (the server's
  // Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy headers).
  if (!window.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
    stop(say('Permainan ini perlu dibuka dari server yang mengirim header COOP dan COEP.',
             'This game needs to be served with the COOP and COEP headers (see the README).'));
    return;
  }
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(function () {});

  // The game is drawn for a landscape screen: the canvas is made landscape once, then kept whole
  // and centred in whatever shape the window takes; a phone held upright is asked to turn.
  var w = Math.max(innerWidth, innerHeight), h = Math.min(innerWidth, innerHeight);
  function fit() {
    var s = Math.min(innerWidth / w, innerHeight / h);
    canvas.style.setProperty('width', (w * s) + 'px', 'important');
    canvas.style.setProperty('height', (h * s) + 'px', 'important');
    canvas.style.left = ((innerWidth - w * s) / 2) + 'px';
    canvas.style.top = ((innerHeight - h * s) / 2) + 'px';
  }
  document.getElementById('turnText').textContent =
    say('Putar perangkatmu agar mendatar untuk bermain.', 'Turn your device sideways to play.');
  document.getElementById('turn').classList.add('needed');
  addEventListener('resize', fit);
  fit();

  statusText.textContent = say('Memuat…', 'Loading…');
  var query = new URLSearchParams(location.search);
  var args = ['--assets', '/assets', '--lang', english ? 'en' : 'id', '--window', w + 'x' + h];
  if (query.has('trace')) args.push('--trace', '/tmp/trace.jsonl');
  // Settings over the built-in ones (every server's address) only on this machine's own loopback,
  // where the tests serve it: a link from elsewhere cannot point the game at other servers.
  var settings = /^(127\.0\.0\.1|localhost)$/.test(location.hostname) ? query.get('settings') || '' : '';
  if (settings) args.push('--settings', '/tmp/settings.json');
  window.Module = {
    canvas: canvas,
    arguments: args,
    settingsText: settings,
    // "Downloading data... (done/total)" while the asset package arrives.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = Math.round(100 * m[1] / m[2]) + '%';
    },
    onFirstFrame: function () {
      fill.style.width = '100%';
      document.getElementById('loading').style.display = 'none';
      fit();
      canvas.focus();
      window.kelvaraFirstFrame = performance.now();
    },
    // The program ended (the goodbye): the browser's back button leaves the page again.
    onProgramEnd: function () {
      removeEventListener('popstate', back);
      stop(say('Sampai jumpa!', 'Goodbye!'));
    },
    onAbort: function () {
      stop(say('Permainan berhenti karena kesalahan. Muat ulang halaman.', 'The game stopped on an error. Reload the page.'));
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
  };
  // The browser's back button is the game's back key: each press comes back to this page.
  function back() {
    if (Module._eng_web_back) Module._eng_web_back();
    history.pushState({ kelvara: true }, '');
  }
  history.pushState({ kelvara: true }, '');
  addEventListener('popstate', back);
  var s = document.createElement('script');
  s.src = 'kelvara.js';
  s.onerror = function () { stop(say('Permainan tidak dapat dimuat.', 'The game could not be loaded.')); };
  document.body.appendChild(s);
})();
