// The save's rows in IndexedDB, written at every commit: the game hands over each commit's
// rows and they are stored in one small transaction at once, so a tab closed right after a
// change keeps it. The save file in the page's folder is still copied out after its commits
// and is what a save from before this store starts from; rows stored here are newer and win.
// A transaction started as the page goes may not finish (a reload drops it), so the rows of
// the leaving commit are also written where a write is done at once (localStorage), read back
// and moved into the store by the next page.
// A failed write is retried with a growing pause, a store cleared under the game is made
// again from the game's memory, and the game is told while the rows cannot be stored.
(function () {
  'use strict';
  const kStore = 'rows';
  const kFirstRetryMs = 250;
  const kLongestRetryMs = 30000;

  const rows = (Module.saveRows = {
    lastWords: null,     // the localStorage key of the leaving commit's rows
    db: null,
    name: null,
    loaded: [],          // the rows found at the start, for restore()
    pending: new Map(),  // key -> row, not yet in a transaction that completed
    writing: null,       // the rows of the transaction under way
    retryMs: 0,
    retryTimer: null,
    failing: false,
    stored: 0,           // transactions completed, for the tests
  });

  function tell(failing, why) {
    if (rows.failing === failing) return;
    rows.failing = failing;
    if (failing) console.warn('save: cannot store the game\'s rows in the browser: ' + why);
    if (Module._brisktide_browser_storage) {
      Module.ccall('brisktide_browser_storage', null, ['number', 'string'], [failing ? 1 : 0, why || '']);
    }
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(rows.name, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kStore, { keyPath: 'key' });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('blocked'));
    });
  }

  // A database closed under the game (the site's data cleared) or wanted by another version.
  function watch(db) {
    const lost = () => {
      if (rows.db !== db) return;
      rows.db = null;
      try { db.close(); } catch (e) { /* already closed */ }
      reopen(true);
    };
    db.onclose = lost;
    db.onversionchange = lost;
  }

  async function reopen(everyRow) {
    try {
      rows.db = await openDatabase();
      watch(rows.db);
      // A cleared store holds nothing: the game's memory gives every value back.
      if (everyRow && Module._brisktide_store_every_row) Module._brisktide_store_every_row();
      else rows.flush();
    } catch (error) {
      tell(true, String(error));
      retryLater(() => reopen(everyRow));
    }
  }

  function retryLater(again) {
    rows.retryMs = Math.min(kLongestRetryMs, rows.retryMs ? rows.retryMs * 2 : kFirstRetryMs);
    clearTimeout(rows.retryTimer);
    rows.retryTimer = setTimeout(() => {
      rows.retryTimer = null;
      again();
    }, rows.retryMs);
  }

  // Reads what the store holds; called by the page before the game starts.
  rows.open = async function (dir) {
    rows.name = 'brisktide rows ' + dir;
    rows.lastWords = 'brisktide unstored rows ' + dir;
    try {
      rows.db = await openDatabase();
      watch(rows.db);
      rows.loaded = await new Promise((resolve, reject) => {
        const request = rows.db.transaction(kStore, 'readonly').objectStore(kStore).getAll();
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    } catch (error) {
      rows.db = null;
      rows.loaded = [];
      tell(true, String(error));
      retryLater(() => reopen(true));
    }
    // The last page's leaving rows are newer than the store: they go over it, and into it.
    let left = [];
    try {
      left = JSON.parse(localStorage.getItem(rows.lastWords) || '[]');
      localStorage.removeItem(rows.lastWords);
    } catch (error) { /* no localStorage, or not ours: nothing left */ }
    if (Array.isArray(left) && left.length) {
      const byKey = new Map();
      rows.loaded.forEach((row) => byKey.set(row.key, row));
      left.forEach((row) => {
        if (row && typeof row.key === 'string') {
          byKey.set(row.key, row);
          rows.pending.set(row.key, row);
        }
      });
      rows.loaded = Array.from(byKey.values());
    }
  };

  // Rows not yet in a completed transaction, kept where the next page finds them even if the
  // page is gone before the transaction ends.
  function writeLastWords() {
    if (!rows.lastWords) return;
    const unstored = new Map();
    if (rows.writing) rows.writing.forEach((row, key) => unstored.set(key, row));
    rows.pending.forEach((row, key) => unstored.set(key, row));
    try {
      if (unstored.size) localStorage.setItem(rows.lastWords, JSON.stringify(Array.from(unstored.values())));
      else localStorage.removeItem(rows.lastWords);
    } catch (error) { /* full or refused: the transaction is all there is */ }
  }

  // The rows found at the start go into the game's store (they are newer than its file).
  rows.restore = function () {
    for (const row of rows.loaded) {
      Module.ccall('brisktide_restore_row', null, ['string', 'number', 'number', 'string'],
        [row.key, row.type, row.number, row.text]);
    }
    if (rows.failing) tell(true, 'the rows cannot be stored');  // the game is up: it is told now
    rows.loaded = [];
  };

  rows.put = function (key, type, number, text) {
    rows.pending.set(key, { key: key, type: type, number: number, text: text });
  };

  // Starts a transaction with every pending row (one at a time; rows of a commit during it
  // wait for its end).
  rows.flush = function () {
    if (!rows.db || rows.writing || rows.pending.size === 0 || rows.retryTimer) return;
    const batch = rows.pending;
    rows.pending = new Map();
    rows.writing = batch;
    const failed = (why) => {
      if (rows.writing !== batch) return;
      rows.writing = null;
      // Kept for the next try, under any newer value of the same key.
      // (No destructuring: the toolchain's script minifier mangles it.)
      batch.forEach((row, key) => {
        if (!rows.pending.has(key)) rows.pending.set(key, row);
      });
      tell(true, why);
      retryLater(() => (rows.db ? rows.flush() : reopen(true)));
    };
    let tx;
    try {
      tx = rows.db.transaction(kStore, 'readwrite', { durability: 'strict' });
      const store = tx.objectStore(kStore);
      for (const row of batch.values()) store.put(row);
    } catch (error) {
      failed(String(error));  // a closed database throws at once
      return;
    }
    if (document.visibilityState === 'hidden') writeLastWords();  // it may never come back
    tx.oncomplete = () => {
      rows.writing = null;
      rows.retryMs = 0;
      rows.stored++;
      tell(false, '');
      rows.flush();
    };
    tx.onerror = () => failed(String(tx.error));
    tx.onabort = () => failed(String(tx.error || 'aborted'));
  };

  // After the page's own leaving commit (its listener was added first).
  window.addEventListener('pagehide', writeLastWords);

  // Lasting storage, asked for with the first touch (browsers grant it only after one).
  const ask = () => {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  };
  for (const kind of ['pointerdown', 'touchstart', 'keydown']) {
    window.addEventListener(kind, ask, { once: true, capture: true });
  }
})();
