// The data directory in a web browser (linked into the page with --pre-js): emscripten's IDBFS
// mounted on it, so the player's files live in the browser's IndexedDB. Before main() runs the
// files are read back from IndexedDB (the game's preferences are read before the menu starts);
// after each write the engine calls Module.yfPersistData(), which copies the directory back.
// The path is the one DataDirectory::ResolvePath gives in the browser (kWebDataDirectory).
var yfDataDirectory = '/yulefire';

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir(yfDataDirectory);
  FS.mount(IDBFS, {}, yfDataDirectory);
  addRunDependency('yf-data-directory');
  FS.syncfs(true, function (error) {
    if (error) console.warn('yulefire: the saved data cannot be read (' + error + '); starting afresh');
    removeRunDependency('yf-data-directory');
  });
});

// One copy to IndexedDB at a time: a write during a copy asks for one more after it.
var yfPersisting = false, yfPersistAgain = false;
Module['yfPersistData'] = function () {
  if (yfPersisting) {
    yfPersistAgain = true;
    return;
  }
  yfPersisting = true;
  FS.syncfs(false, function (error) {
    yfPersisting = false;
    if (error) console.warn('yulefire: the data cannot be saved in the browser (' + error + ')');
    if (Module['onDataPersisted']) Module['onDataPersisted'](error);
    if (yfPersistAgain) {
      yfPersistAgain = false;
      Module['yfPersistData']();
    }
  });
};
