// The player's data folder lives in the browser's database (IndexedDB, through emscripten's IDBFS). It is
// mounted and loaded before the program's main runs, so the first screen already finds the preferences,
// the saved login and the device identifier; each write copies it back (StorageSync.cpp).
Module.preRun = Module.preRun || [];
if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  FS.mkdir("/tessarion");
  FS.mount(IDBFS, {}, "/tessarion");
  addRunDependency("tessarion-data-folder");
  FS.syncfs(true, function (error) {
    // A browser that keeps nothing (a private window, a full disk) starts with an empty folder.
    if (error) console.warn("tessarion: the saved data could not be loaded: " + error);
    removeRunDependency("tessarion-data-folder");
  });
});
