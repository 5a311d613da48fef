// Before the game starts: the preferences folder lives in the browser's IndexedDB
// (Emscripten's IDBFS), read in full before main() runs. Without IndexedDB (some private
// windows) the game still runs, with preferences that last as long as the page.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/prefs');
  try {
    FS.mount(IDBFS, {}, '/prefs');
  } catch (e) {
    console.warn('railshot: no browser storage; preferences last as long as the page');
    return;
  }
  addRunDependency('railshot-prefs');
  FS.syncfs(true, function (err) {
    if (err) console.warn('railshot: cannot read the browser storage: ' + err);
    removeRunDependency('railshot-prefs');
  });
});
