#pragma once
// SIGTERM and SIGINT as a request to quit: the frame loop asks received() and ends the way a closed window
// does, so the game says goodbye on its connections before the process goes.

namespace platform {

class QuitSignal {
public:
    // Installs the handlers (once is enough; again is harmless).
    static void install();
    static bool received();
};

}  // namespace platform
