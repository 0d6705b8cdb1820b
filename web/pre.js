// Runs inside the program's own script, before main: the player's folder on IndexedDB, and the
// page's hooks (the page sets Module before loading the program).
(function () {
  // The workers load this script too: the folder and the page's events are the page's alone.
  if (typeof window === 'undefined' || Module['ENVIRONMENT_IS_PTHREAD']) return;
  var HOME = '/home/web_user';
  var syncing = false, again = false, timer = 0, failures = 0;

  // Copies the folder to IndexedDB; a write that comes while a copy runs is copied next.
  function syncOut() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      // A file renamed or removed while the copy ran fails it: the copy is tried again, a few
      // times, after the writer has moved on.
      if (err) {
        console.warn('records not saved to the browser yet:', err.message || err.name || err.errno || err);
        if (failures++ < 3) { changed(); return; }
      } else {
        failures = 0;
      }
      if (Module.onSaved) Module.onSaved(err);
      if (again) { again = false; syncOut(); }
    });
  }
  // Every write, rename and removal in the folder: the copy follows shortly after, so that a
  // commit's pages go together.
  function changed(path) {
    if (typeof path === 'string' && path.indexOf(HOME) !== 0) return;
    if (!timer) timer = setTimeout(syncOut, 100);
  }
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var out = original.apply(this, arguments);
      changed(pathOf(arguments));
      return out;
    };
  }

  Module.preRun = Module.preRun || [];
  // Settings over the built-in ones the page was opened with (?settings=JSON: the tests point
  // every server at their own).
  if (Module.settingsText) {
    Module.preRun.push(function () { FS.writeFile('/tmp/settings.json', Module.settingsText); });
  }
  Module.preRun.push(function () {
    FS.mount(IDBFS, {}, HOME);
    addRunDependency('player-folder');
    FS.syncfs(true, function (err) {
      if (err) console.warn('records not read from the browser:', err);
      watch('write', function (a) { return a[0] && a[0].path; });
      watch('rename', function (a) { return a[0]; });
      watch('unlink', function (a) { return a[0]; });
      watch('truncate', function (a) { return typeof a[0] === 'string' ? a[0] : undefined; });
      watch('ftruncate', function () { return undefined; });
      removeRunDependency('player-folder');
    });
  });
  Module.syncPlayerFolder = syncOut;
  // The trace a page opened with ?trace writes (the tests follow the screens through it).
  Module.readTrace = function () {
    try { return FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' }); } catch (e) { return ''; }
  };
  // Hidden or closed: copy at once, not after the short wait.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') syncOut();
  });
  window.addEventListener('pagehide', syncOut);
})();
