// The page's side of the game in the browser, run before the program starts: the command line from the
// page's address, the player's data folder kept in IndexedDB, and the game's log kept where a test can
// read it (window.kickdiscLog, besides the console).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var page = typeof window !== 'undefined' ? window : {};
  var log = page.kickdiscLog = page.kickdiscLog || [];
  var dataFolder = '/kickdisc-data';
  Module.print = function (line) { log.push(line); console.log(line); };
  Module.printErr = function (line) { log.push(line); console.warn(line); };

  // ?seed=7&screen=Game-vx&input=match.txt&frames=600 ... as the desktop's --seed 7 --screen Game-vx ...
  // Values pass as they are; the program checks them as it checks its command line. `input` names a
  // script beside the page (a plain file name), read into the program's files before it starts.
  var params = new URLSearchParams(page.location ? page.location.search : '');
  var valued = ['seed', 'screen', 'frames', 'seconds', 'clock', 'ads', 'autoplay-mode', 'matches', 'teams',
    'cpu-level'];
  var flags = ['offline'];
  var args = [];
  valued.forEach(function (name) { if (params.has(name)) args.push('--' + name, params.get(name)); });
  flags.forEach(function (name) { if (params.has(name)) args.push('--' + name); });
  if (params.has('autoplay')) {
    args.push('--autoplay');
    if (params.get('autoplay')) args.push(params.get('autoplay'));
  }
  if (params.has('frame-times')) args.push('--frame-times', '/tmp/frame-times.txt');
  if (!params.has('ads-config')) args.push('--ads-config', '/config/simulated-ads.conf');
  var input = params.get('input');
  if (input !== null) args.push('--input', '/input/' + input);
  var canvas = page.document ? page.document.getElementById('canvas') : null;
  if (canvas) {
    var box = canvas.getBoundingClientRect();
    args.push('--window', Math.max(1, Math.round(box.width)) + 'x' + Math.max(1, Math.round(box.height)));
  }
  Module.arguments = args;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (input !== null) {
      addRunDependency('kickdisc-input');
      FS.mkdir('/input');
      var done = function (text) {
        if (text !== null) FS.writeFile('/input/' + input, text);
        removeRunDependency('kickdisc-input');
      };
      if (!/^[A-Za-z0-9._-]+$/.test(input) || input.startsWith('.')) {
        Module.print('web: the input script "' + input + '" is not a plain file name beside the page');
        done(null);
      } else {
        fetch(input).then(function (r) { return r.ok ? r.text() : null; }).then(done, function () { done(null); });
      }
    }
    // The store's folder is read back from IndexedDB before the program opens it. When the browser refuses
    // (private mode, no quota, IndexedDB off), the program is given no folder and keeps its values in memory.
    addRunDependency('kickdisc-storage');
    var refused = function (why) {
      Module.print('web: the browser keeps no data for this page (' + why + '); progress is kept in memory');
      removeRunDependency('kickdisc-storage');
    };
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) return refused('no IndexedDB');
      FS.mkdir(dataFolder);
      FS.mount(IDBFS, {}, dataFolder);
      FS.syncfs(true, function (err) {
        if (err) return refused('reading it back failed: ' + err);
        ENV.KICKDISC_WEB_DATA = dataFolder;
        removeRunDependency('kickdisc-storage');
      });
    } catch (e) {
      refused(String(e));
    }
  });

  // After each commit the folder is written through to IndexedDB; a commit that comes while one is on its
  // way is written with the next, so writes never overlap and the last one always lands.
  var writing = false, again = false;
  Module.kickdiscWriteThrough = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) {
        // What the browser refused is gone from its storage: the store plays on in memory and says so.
        Module.print('prefs: the browser did not keep the last changes (' + err + ')');
        again = false;
        Module.ccall('kickdisc_storage_lost', null, ['string'], ['the browser did not keep a write: ' + err]);
        return;
      }
      if (again) { again = false; Module.kickdiscWriteThrough(); }
    });
  };
  Module.kickdiscEnded = function () { page.kickdiscEnded = true; };
  // The screen each frame has shown and when (ms since the page began to load), and the time each of the
  // last frames took to run, for whoever measures the page: window.kickdiscScreens, window.kickdiscFrames.
  var screens = page.kickdiscScreens = [];
  Module.kickdiscScreen = function (name) {
    page.kickdiscScreen = name;
    screens.push({ name: name, shownAt: performance.now() });
    Module.print("web: showing '" + name + "'");
  };
  var frames = page.kickdiscFrames = { ms: new Float32Array(3600), screen: new Array(3600), count: 0 };
  var frameStart = 0;
  Module.preMainLoop = function () { frameStart = performance.now(); };
  Module.postMainLoop = function () {
    var slot = frames.count++ % frames.ms.length;
    frames.ms[slot] = performance.now() - frameStart;
    frames.screen[slot] = page.kickdiscScreen;
  };
  // A stored value, or `fallback` when the store has none: kickdiscStored('PlayerMoney', 0).
  page.kickdiscStored = function (key, fallback) {
    return Module.ccall('kickdisc_stored_int', 'number', ['string', 'number'], [key, fallback]);
  };
})();
