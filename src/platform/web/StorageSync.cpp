// In the browser the data folder is an in-memory file system mounted over the browser's database
// (IDBFS): after each replaced file the folder is copied there, one sync at a time, so a reload finds it.
#include "platform/StorageSync.h"

#include <emscripten/emscripten.h>

namespace {

// FS.syncfs must not overlap itself: a write during a sync asks for one more sync after it.
// clang-format off
EM_JS(void, tessarionSyncDataFolder, (), {
    var state = Module.tessarionDataSync || (Module.tessarionDataSync = {running: false, again: false});
    if (state.running) {
        state.again = true;
        return;
    }
    state.running = true;
    var run = function () {
        FS.syncfs(false, function (error) {
            if (error) console.warn("tessarion: the data folder was not saved in the browser: " + error);
            if (state.again) {
                state.again = false;
                run();
            } else {
                state.running = false;
            }
        });
    };
    run();
});
// clang-format on

}  // namespace

namespace platform {

void StorageSync::written(const std::filesystem::path&) { tessarionSyncDataFolder(); }

}  // namespace platform
