// The page's side of the browser build: arguments from the address, the save folder on
// IndexedDB, the loading bar and the "tap to start" cover, and the calls the game makes into
// the page (ppPersist, ppRunEnded, ppSharePng). Runs before the runtime; anything that needs FS
// or ENV waits for preRun, when they exist.

// --- arguments from the address ------------------------------------------------------------
// ?seed=7&autoplay=1&frames=3600&screenshot=300:/out/a.png → --seed 7 --autoplay --frames 3600
// --screenshot 300:/out/a.png. Repeated keys repeat. Only the game's own options pass: an
// address is typed by anybody, and the game stops at an unknown option.
var ppValueOptions = ['seed', 'frames', 'games', 'scene', 'input', 'autoplay-skill',
                      'screenshot', 'dump', 'size', 'data-dir'];
var ppFlagOptions = ['autoplay', 'headless'];

function ppArgumentsFrom(search) {
  var args = [];
  var ignored = [];
  new URLSearchParams(search).forEach(function (value, key) {
    if (ppFlagOptions.indexOf(key) >= 0) {
      if (value !== '0' && value !== 'false') args.push('--' + key);
    } else if (ppValueOptions.indexOf(key) >= 0) {
      args.push('--' + key, value);
    } else {
      ignored.push(key);
    }
  });
  if (ignored.length) console.log('Puddle Panic: ignored address options: ' + ignored.join(', '));
  return args;
}

Module['arguments'] = ppArgumentsFrom(window.location.search);
// A run driven from the address (tests, demos, benchmarks) starts without waiting for a tap.
var ppAutomated = Module['arguments'].some(function (a) {
  return ['--autoplay', '--frames', '--games', '--input', '--screenshot', '--dump'].indexOf(a) >= 0;
});

// --- the stage: the largest 9:16 box that fits, the rest of the window shows as bars --------
// Registered before SDL's own resize handler, so SDL reads the new size when it runs.
function ppFitStage() {
  var stage = document.getElementById('stage');
  if (!stage) return;
  var w = window.innerWidth;
  var h = Math.round(w * 16 / 9);
  if (h > window.innerHeight) {
    h = window.innerHeight;
    w = Math.round(h * 9 / 16);
  }
  stage.style.width = w + 'px';
  stage.style.height = h + 'px';
  stage.style.fontSize = (w / 20).toFixed(1) + 'px';
}
window.addEventListener('resize', ppFitStage);
ppFitStage();

// --- sound: browsers start an AudioContext suspended until the player touches the page ------
var ppAudioContexts = [];
(function () {
  var Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  class Tracked extends Base {
    constructor(options) {
      super(options);
      ppAudioContexts.push(this);
    }
  }
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
})();
function ppResumeAudio() {
  ppAudioContexts.forEach(function (c) {
    if (c.state === 'suspended') c.resume().catch(function () {});
  });
}
['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
  window.addEventListener(type, ppResumeAudio, true);
});

// --- loading bar and the tap cover -----------------------------------------------------------
var ppTapTexts = {
  English: 'Tap to start',
  French: 'Touchez pour commencer',
  Japanese: 'タップしてスタート',
  Chinese: '点击开始',
};
var ppLanguage = null;  // the language the player chose in the game, once the save is read

function ppBrowserLanguage() {
  var l = (navigator.language || '').toLowerCase();
  if (l.startsWith('fr')) return 'French';
  if (l.startsWith('ja')) return 'Japanese';
  if (l.startsWith('zh')) return 'Chinese';
  return 'English';
}

Module['setStatus'] = function (text) {
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  if (!fill || !status) return;
  // The data file's download reports "Downloading data... (done/total)".
  var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
  if (m && Number(m[2]) > 0) {
    var part = Math.min(1, Number(m[1]) / Number(m[2]));
    fill.style.width = (part * 100).toFixed(1) + '%';
    status.textContent = Math.round(part * 100) + ' %';
  } else if (!text) {
    fill.style.width = '100%';
  }
};

var ppTapPending = false;
var ppPersistReady = false;
Module['monitorRunDependencies'] = function (left) {
  // Only the tap is left: everything is loaded and the save folder is read.
  if (ppTapPending && ppPersistReady && left === 1) ppShowTap();
};

function ppShowTap() {
  var start = document.getElementById('start');
  var loading = document.getElementById('loading');
  if (!start) return ppStart();
  document.getElementById('tap').textContent =
      ppTapTexts[ppLanguage || ppBrowserLanguage()] || ppTapTexts.English;
  if (loading) loading.hidden = true;
  start.hidden = false;
  var go = function (e) {
    e.preventDefault();
    start.removeEventListener('pointerdown', go);
    start.removeEventListener('keydown', go);
    window.removeEventListener('keydown', go);
    ppStart();
  };
  start.addEventListener('pointerdown', go);
  window.addEventListener('keydown', go);
}

function ppStart() {
  var start = document.getElementById('start');
  if (start) start.hidden = true;
  ppResumeAudio();
  ppTapPending = false;
  removeRunDependency('pp-tap');
}

// --- frames: the first drawn frame is the page's "ready" moment ------------------------------
// The game's frame loop runs from requestAnimationFrame; counting the callbacks that run after
// main started gives the tests a frame count and the benchmark its time to the first frame.
window.ppFrames = 0;
var ppMainStarted = false;
(function () {
  var raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return raf(function (t) {
      callback(t);
      if (!ppMainStarted) return;
      if (window.ppFrames++ === 0) window.ppFirstFrameMs = performance.now();
    });
  };
})();

// --- the save folder on IndexedDB --------------------------------------------------------------
// The game writes its save file and leaderboard store under XDG_DATA_HOME as on desktop (temp
// file, then rename), then calls ppPersist, which copies the folder to IndexedDB. Syncs never
// overlap: a call during one runs once more after it, so the last write always lands.
var ppPersistBusy = false;
var ppPersistAgain = false;
var ppPersistWaiters = [];
window.ppPersisted = 0;

Module['ppPersist'] = function () {
  if (ppPersistBusy) {
    ppPersistAgain = true;
    return;
  }
  ppPersistBusy = true;
  FS.syncfs(false, function done(err) {
    if (err) console.warn('Puddle Panic: saving to IndexedDB failed: ' + err);
    if (ppPersistAgain) {
      ppPersistAgain = false;
      FS.syncfs(false, done);
      return;
    }
    ppPersistBusy = false;
    window.ppPersisted++;
    var waiters = ppPersistWaiters;
    ppPersistWaiters = [];
    waiters.forEach(function (w) { w(); });
  });
};

// Calls `then` once no sync is running or queued.
function ppWhenPersisted(then) {
  if (ppPersistBusy) ppPersistWaiters.push(then);
  else then();
}

// A run with --frames or --games has ended: tell the page (and the tests) once the last save
// is on IndexedDB, so a reload right after finds it.
Module['ppRunEnded'] = function (code) {
  ppWhenPersisted(function () { window.ppDone = code; });
};

// --- sharing a screenshot --------------------------------------------------------------------
Module['ppSharePng'] = function (path) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (e) {
    console.warn('Puddle Panic: no picture to share at ' + path);
    return;
  }
  var name = path.split('/').pop() || 'puddle-panic.png';
  var blob = new Blob([bytes], {type: 'image/png'});
  var done = function (how) { window.ppLastShare = {name: name, size: bytes.length, how: how}; };
  var download = function () {
    var url = URL.createObjectURL(blob);
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    done('download');
  };
  var file = null;
  try {
    file = new File([blob], name, {type: 'image/png'});
  } catch (e) {}
  if (file && navigator.canShare && navigator.canShare({files: [file]})) {
    navigator.share({files: [file], title: 'Puddle Panic'}).then(function () { done('share'); },
        function (e) {
          // The player closing the share sheet is an answer; anything else (no user
          // activation left, no share target) falls back to the download.
          if (e && e.name === 'AbortError') done('cancelled');
          else download();
        });
  } else {
    download();
  }
};

// --- before main: folders, environment, the save folder read back ------------------------------
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/persist';
  ENV['XDG_CACHE_HOME'] = '/tmp/cache';
  FS.mkdir('/persist');
  FS.mkdirTree('/tmp/cache');
  FS.mount(IDBFS, {}, '/persist');
  Module['ppFS'] = FS;

  // Files a test places before the start (an input script), as {path: text}.
  var files = window.ppPreloadFiles || {};
  Object.keys(files).forEach(function (path) {
    var dir = path.substring(0, path.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    FS.writeFile(path, files[path]);
  });

  if (!ppAutomated) {
    ppTapPending = true;
    addRunDependency('pp-tap');
  }
  addRunDependency('pp-persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Puddle Panic: reading the save from IndexedDB failed: ' + err);
    try {
      var save = JSON.parse(FS.readFile('/persist/puddle-panic/saveFile.json', {encoding: 'utf8'}));
      if (typeof save.language === 'string' && ppTapTexts[save.language]) ppLanguage = save.language;
    } catch (e) {}  // a first visit has no save yet
    ppPersistReady = true;
    removeRunDependency('pp-persist');
  });
});

Module['onRuntimeInitialized'] = function () {
  var loading = document.getElementById('loading');
  if (loading) loading.hidden = true;
  ppMainStarted = true;
  window.ppMainStartMs = performance.now();
};
