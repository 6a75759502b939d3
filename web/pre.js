// The page's side of the game, run inside the module before main: saves in IndexedDB, audio
// unlocked by the first touch, the page's visibility, history back as the back key, sharing.
Module.canvas = Module.canvas || document.getElementById('canvas');
// "?trace" in the address: the game writes its trace lines to /tmp/trace.jsonl (read by the test).
if (/[?&]trace\b/.test(location.search)) Module.arguments = ['--trace', '/tmp/trace.jsonl'];

// Saves: /data lives in IndexedDB. It is read back before main, and written out after every
// frame that committed a save (the engine calls mipotafuSyncSaves), and when the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('mipotafu-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('mipotafu: the saved game could not be read from the browser storage', err);
    removeRunDependency('mipotafu-saves');
  });
});

(function () {
  var syncing = false, again = false;
  Module.mipotafuFlushes = 0;
  Module.mipotafuSyncSaves = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function done(err) {
      if (err) console.warn('mipotafu: the game could not be saved in the browser storage', err);
      if (again) { again = false; FS.syncfs(false, done); return; }
      syncing = false;
      Module.mipotafuFlushes++;
    });
  };
  Module.mipotafuSavesSettled = function () { return !syncing; };
})();

// Browsers start audio suspended until the player touches the page.
(function () {
  var unlocked = false;
  function context() { return Module.SDL2 && Module.SDL2.audioContext; }
  function unlock() {
    var ctx = context();
    if (!ctx) return;
    unlocked = true;
    if (ctx.state === 'suspended') ctx.resume();
  }
  ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
  // Hidden: the loop stops on its own (no animation frames, and the engine sees the page hidden);
  // the sound stops with it and the saves are written out.
  document.addEventListener('visibilitychange', function () {
    var ctx = context();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend();
      if (Module.calledRun) {
        Module._mipotafu_page_hidden();
        Module.mipotafuSyncSaves();
      }
    } else if (ctx && unlocked) {
      ctx.resume();
    }
  });
  window.addEventListener('pagehide', function () { if (Module.calledRun) Module.mipotafuSyncSaves(); });
})();

// The browser's back (a phone's back gesture) is the game's back key: one history entry of our
// own is kept on top, and each time the browser pops it the game hears "back" and it is put back.
(function () {
  var leaving = false;
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    history.pushState({ mipotafu: true }, '');
    window.addEventListener('popstate', function () {
      if (leaving) return;
      history.pushState({ mipotafu: true }, '');
      Module._mipotafu_back_key();
    });
  });
  // The game asked to end: leave the page the way the player came, or show the end if there is
  // nowhere to go back to (a tap starts the game again).
  Module.mipotafuLeave = function () {
    leaving = true;
    document.body.classList.add('ended');
    if (history.length > 2) history.go(-2);
    document.body.addEventListener('click', function () { location.reload(); });
  };
})();

// Sharing: the Web Share API with the picture where the browser can share files, else the
// picture is downloaded and the text shared (or nothing more, without the API).
Module.mipotafuShare = function (bytes, name, text, url) {
  var file = bytes ? new File([bytes], name || 'share-mipotafu.jpg', { type: /\.png$/.test(name) ? 'image/png' : 'image/jpeg' }) : null;
  var data = { text: text };
  if (url) data.url = url;
  function download() {
    if (!file) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }
  var withFile = file ? Object.assign({ files: [file] }, data) : data;
  if (navigator.share && navigator.canShare && navigator.canShare(withFile)) {
    navigator.share(withFile).catch(function (e) { if (e.name !== 'AbortError') download(); });
  } else {
    download();
    if (navigator.share && (text || url)) navigator.share(data).catch(function () {});
  }
};

// The time from the page's start to the first drawn frame, for the benchmark page and the test.
Module.mipotafuFramePresented = function () {
  if (Module.mipotafuFirstFrameMs === undefined) Module.mipotafuFirstFrameMs = performance.now();
  Module.mipotafuFrames = (Module.mipotafuFrames || 0) + 1;
};
