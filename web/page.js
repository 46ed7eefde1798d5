// The page around the game: its save folder kept in IndexedDB, one game per save across tabs,
// the start of the game or of a console run, and what the tests call.
(function () {
  'use strict';
  const page = (window.brisktide = { out: [], err: [], started: false });
  let runtimeReady;
  const ready = new Promise((resolve) => (runtimeReady = resolve));

  Module.canvas = document.getElementById('game');
  Module.print = (text) => page.out.push(text);
  Module.printErr = (text) => {
    page.err.push(text);
    console.warn(text);
  };
  // A console run takes the caller's culture variables, as the desktop game does
  // (set before the page loads, since the game reads them as it starts).
  // (Appended: the packed assets wait in the same list.)
  Module.preRun = (Module.preRun || []).concat([() => Object.assign(ENV, window.brisktideEnvironment || {})]);
  Module.onFirstFrame = () => {
    page.firstFrameAt = performance.now();
    if (page.started) keepOffline();
  };
  // The next drawn frame as the player sees it, copied into a 2D canvas while the game's
  // drawing buffer still holds it (the browser clears that buffer once the frame is shown).
  const pictureWaiters = [];
  Module.onPictureDrawn = () => {
    const game = Module.canvas;
    const copy = document.createElement('canvas');
    copy.width = game.width;
    copy.height = game.height;
    copy.getContext('2d').drawImage(game, 0, 0);
    for (const resolve of pictureWaiters.splice(0)) resolve(copy);
  };
  page.nextPicture = () => new Promise((resolve) => {
    pictureWaiters.push(resolve);
    Module._brisktide_ask_picture();
  });
  Module.onRuntimeInitialized = () => {
    page.runtimeUp = true;
    runtimeReady();
  };

  // --- the player's touches, clicks and keys: what browsers allow only after one, in one
  // handler (the sound starts, and on a phone the page asks for the whole screen, a portrait
  // lock and storage that is never cleared to make room). Each hook runs at every gesture
  // until it says it is done by returning true.
  const gestureHooks = [];
  page.onGesture = (hook) => gestureHooks.push(hook);
  function onGesture(event) {
    for (let i = gestureHooks.length - 1; i >= 0; i--) {
      let done = false;
      try {
        done = gestureHooks[i](event) === true;
      } catch (error) {
        console.warn('gesture: ' + error);
      }
      if (done) gestureHooks.splice(i, 1);
    }
  }
  // (A touch counts as the player's action at its end: only then may a page go full screen.)
  for (const name of ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'keydown']) {
    window.addEventListener(name, onGesture, { capture: true, passive: true });
  }
  page.onGesture((event) => {
    const touch = event.type === 'touchend' || (event.type === 'pointerup' && event.pointerType === 'touch');
    if (!touch) return false;
    const root = document.documentElement;
    const lock = () => {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(() => {});
    };
    if (root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(lock, () => {});
    } else {
      lock();
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    return true;
  });

  // --- offline: the worker keeps this build for the next visits (asked once the game runs,
  // so it never competes with the first load)
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('offline.js').catch((error) =>
      console.warn('offline: the build cannot be kept for offline play: ' + error));
  }

  function notice(text) {
    const box = document.getElementById('notice');
    box.textContent = text;
    box.style.display = 'flex';
  }

  // --- the save folder, copied to IndexedDB one copy at a time
  let copying = null;
  let copyAgain = false;
  // The file system's copy never calls back when its transaction is aborted (a full quota):
  // after a while the next copy may start anyway. (The save's rows have their own store.)
  const kLongestCopyMs = 10000;
  function copyOnce() {
    return new Promise((resolve) => {
      const gaveUp = setTimeout(() => {
        console.warn('save: the save folder\'s copy to the browser did not finish');
        resolve();
      }, kLongestCopyMs);
      FS.syncfs(false, (error) => {
        clearTimeout(gaveUp);
        if (error) console.warn('save: cannot store the save folder in the browser: ' + error);
        resolve();
      });
    });
  }
  Module.persistSave = function () {
    if (copying) {
      copyAgain = true;
      return copying;
    }
    copying = (async () => {
      do {
        copyAgain = false;
        await copyOnce();
      } while (copyAgain);
      copying = null;
    })();
    return copying;
  };
  page.saved = () => copying || Promise.resolve();

  async function mountSave(dir) {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    await new Promise((resolve, reject) =>
      FS.syncfs(true, (error) => (error ? reject(error) : resolve())));
  }

  // One game per save: the lock is held for as long as the page lives.
  function holdSave(dir) {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('brisktide save ' + dir, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;
      });
    });
  }

  function saveDirOf(args) {
    const at = args.indexOf('--save-dir');
    return at >= 0 && at + 1 < args.length ? args[at + 1] : null;
  }

  // Everything before the game runs: the runtime, the save's lock and folder.
  async function prepare(args) {
    await ready;
    let dir = saveDirOf(args);
    if (!dir) {
      dir = '/save';
      args = ['--save-dir', dir].concat(args);
    }
    if (!(await holdSave(dir))) {
      const text = 'Brisktide is already open in another tab. Close it there to play here.';
      notice(text);
      Module.printErr('brisktide: ' + text);
      return null;
    }
    await mountSave(dir);
    if (Module.saveRows) await Module.saveRows.open(dir);
    return args;
  }

  // A console run, as the desktop's `brisktide --headless`: FILES are written into the page's
  // file system at their own paths first. Resolves once the save is stored.
  page.runConsole = async function (args, files) {
    await ready;
    // (No destructuring here: the toolchain's script minifier mangles it.)
    for (const path of Object.keys(files || {})) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, files[path]);
    }
    const full = await prepare(args);
    if (!full) return 3;
    page.started = true;
    const code = Module.callMain(full);
    await page.saved();
    return code;
  };

  // One console line on the running game; true when it succeeded.
  page.consoleLine = function (line) {
    const ok = Module.ccall('brisktide_console_line', 'number', ['string'], [line]) === 1;
    return ok;
  };

  // The game itself: flags from the address (?scene=Merge&seed=1), unless a test runs the
  // console instead (?console).
  const flags = ['scene', 'seed', 'clock', 'culture'];
  async function startGame() {
    const query = new URLSearchParams(location.search);
    if (query.has('console')) return;
    const args = [];
    for (const name of flags) if (query.has(name)) args.push('--' + name, query.get(name));
    const full = await prepare(args);
    if (!full) return;
    page.started = true;
    Module.callMain(full);
  }
  window.addEventListener('pagehide', () => {
    if (page.started && Module._brisktide_page_leaving) Module._brisktide_page_leaving();
  });
  startGame();
})();
