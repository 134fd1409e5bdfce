// The page's side of the game: the saved game kept in IndexedDB, copied there
// soon after each change and at once when the page is hidden or closed; and
// what the page's tests may ask the game.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  // The copies to IndexedDB: at most one every kBatchMs after a change, and one
  // at once when the page is hidden or closed. Each copy is one transaction
  // (all of it or nothing) whose writes are all asked for before the handler
  // that starts it returns, and committed at once: a page being closed gets no
  // later turn to finish a copy in.
  var kBatchMs = 250;
  var kMount = '/save';
  var known = null;   // each file's time as IndexedDB holds it (null: not known)
  var knownAt = 0;    // when those times were read: a file changed within that millisecond is copied again
  var running = 0;    // copies whose transaction has not finished
  var pending = false;
  var last = 0;
  var timer = null;
  var ready = false;  // the saved files have been read from IndexedDB: nothing is copied before

  // The saved files' times, in milliseconds, by path.
  function localTimes() {
    var times = {};
    IDBFS.getLocalSet(FS.lookupPath(kMount).node.mount, function (error, set) {
      if (error) throw error;
      Object.keys(set.entries).forEach(function (path) { times[path] = set.entries[path].timestamp.getTime(); });
    });
    return times;
  }

  function finished(error) {
    Module.cavetapCopies = (Module.cavetapCopies || 0) + 1;
    if (error) console.warn('cavetap: the saved game could not be copied to the browser storage: ' + error);
    if (Module.onSaved) Module.onSaved(!error);
    if (pending && running === 0) later();
  }

  function copy() {
    timer = null;
    if (!ready) return;
    pending = false;
    last = Date.now();
    var lookedAt = Date.now();
    var times;
    try {
      times = localTimes();
    } catch (error) {
      return finished(error);
    }
    var before = known, beforeAt = knownAt;
    IDBFS.getDB(kMount, function (error, db) {
      if (error) return finished(error);
      var transaction, store;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        // Folders before the files in them; gone files before their folders.
        Object.keys(times).sort().forEach(function (path) {
          if (before && before[path] === times[path] && times[path] < beforeAt) return;
          IDBFS.loadLocalEntry(path, function (error, entry) {
            if (error) throw error;
            store.put(entry, path);
          });
        });
        if (before) Object.keys(before).sort().reverse().forEach(function (path) {
          if (!(path in times)) store.delete(path);
        });
      } catch (error) {
        if (transaction) try { transaction.abort(); } catch (ended) {}
        return finished(error);
      }
      ++running;
      transaction.oncomplete = function () {
        --running;
        // Transactions finish in the order they began: the last one's files are IndexedDB's.
        known = times;
        knownAt = lookedAt;
        finished(null);
      };
      transaction.onabort = function () {
        --running;
        finished(transaction.error || 'the copy was cut off');
      };
      if (transaction.commit) transaction.commit();
    });
  }

  function later() {
    if (timer !== null) return;
    if (running > 0) { pending = true; return; }
    timer = setTimeout(copy, Math.max(0, last + kBatchMs - Date.now()));
  }

  // When the page is hidden or closed: the last presses are played (the page
  // gets no more animation frames), then everything is copied at once.
  function now() {
    if (timer !== null) { clearTimeout(timer); timer = null; }
    if (Module._cavetap_page_frame && Module.calledRun) {
      try { Module._cavetap_page_frame(); } catch (error) { console.warn('cavetap: the last frame failed: ' + error); }
    }
    copy();
  }

  Module.cavetapFilesChanged = later;
  // What the game shows and keeps, for the page's tests: the buttons on screen
  // (their centres in canvas pixels from the top left), a stored value and a label's text.
  Module.cavetapButtons = function () {
    return UTF8ToString(Module._cavetap_page_buttons()).split('\n').filter(Boolean).map(function (line) {
      var parts = line.split(' ');
      return { path: parts[0], operation: parts[1], x: Number(parts[2]), y: Number(parts[3]) };
    });
  };
  Module.cavetapStored = function (key) {
    var bytes = lengthBytesUTF8(key) + 1, text = _malloc(bytes);
    stringToUTF8(key, text, bytes);
    var answer = UTF8ToString(Module._cavetap_page_stored(text));
    _free(text);
    return answer;
  };
  Module.cavetapText = function (path) {
    var bytes = lengthBytesUTF8(path) + 1, text = _malloc(bytes);
    stringToUTF8(path, text, bytes);
    var answer = UTF8ToString(Module._cavetap_page_text(text));
    _free(text);
    return answer;
  };
  Module.cavetapSaveNow = now;
  // Whether a copy is running or waiting to.
  Module.cavetapCopying = function () { return running > 0 || timer !== null || pending; };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') now();
  });
  window.addEventListener('pagehide', now);

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = '/save';
    ENV.XDG_CACHE_HOME = '/save/cache';
    ENV.XDG_DOCUMENTS_DIR = '/save/documents';
    ENV.CAVETAP_FONT_DIR = '/fonts';
    ENV.SDL_VIDEODRIVER = 'emscripten';
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('cavetap-saved-game');
    FS.syncfs(true, function (error) {
      if (error) {
        console.warn('cavetap: the browser storage could not be read: ' + error);
      } else {
        // What was read is what IndexedDB holds: later copies write only what changes.
        knownAt = Date.now();
        known = localTimes();
      }
      ready = true;
      removeRunDependency('cavetap-saved-game');
    });
  });
})();
