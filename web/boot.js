// Runs inside the game's module before main(): puts the per-user folder on IndexedDB.
// SDL's per-user folder in a page is /libsdl/<org>/<app>; the whole of /libsdl is kept, read
// in before main() starts (so the options and progress are there when the game loads them)
// and written out after every save the game makes (BrowserFileSystem calls storeUserFolder).

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tumblegrot-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('tumblegrot: cannot read the saved games: ' + err);
    removeRunDependency('tumblegrot-saves');
  });
});

// One copy out at a time; saves made meanwhile are taken by one more copy after it.
var tgStore = { busy: false, again: false, done: 0 };
Module['storeUserFolder'] = function () {
  if (tgStore.busy) {
    tgStore.again = true;
    return;
  }
  tgStore.busy = true;
  FS.syncfs(false, function (err) {
    tgStore.busy = false;
    if (err) console.error('tumblegrot: cannot store the saved games: ' + err);
    else tgStore.done++;
    if (tgStore.again) {
      tgStore.again = false;
      Module['storeUserFolder']();
    }
  });
};
// True while a save has not reached IndexedDB yet (the page asks before it reloads).
Module['isStoring'] = function () {
  return tgStore.busy || tgStore.again;
};
