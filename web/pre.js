// The page's side of the game: the saved game kept in IndexedDB, copied there
// soon after each change and at once when the page is hidden or closed; and
// what the page's tests may ask the game.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  // The copies to IndexedDB: at most one running, at most one every kBatchMs.
  var kBatchMs = 250;
  var copying = false;
  var pending = false;
  var last = 0;
  var timer = null;

  function copy() {
    timer = null;
    if (copying) { pending = true; return; }
    pending = false;
    copying = true;
    last = Date.now();
    FS.syncfs(false, function (error) {
      copying = false;
      Module.cavetapCopies = (Module.cavetapCopies || 0) + 1;
      if (error) console.warn('cavetap: the saved game could not be copied to the browser storage: ' + error);
      if (Module.onSaved) Module.onSaved(!error);
      if (pending) later();
    });
  }

  function later() {
    pending = true;
    if (timer !== null || copying) return;
    timer = setTimeout(copy, Math.max(0, last + kBatchMs - Date.now()));
  }

  function now() {
    if (timer !== null) { clearTimeout(timer); timer = null; }
    if (copying) { pending = true; return; }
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
      if (error) console.warn('cavetap: the browser storage could not be read: ' + error);
      removeRunDependency('cavetap-saved-game');
    });
  });
})();
