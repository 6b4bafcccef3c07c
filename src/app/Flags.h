#pragma once
// The game's command-line flags: one table row per flag (Flags.cpp), parsed into this struct.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/BuildConfiguration.h"
#include "base/Result.h"

namespace app {

struct Flags {
    bool headless = false;    // --headless: offscreen drawing, stepped frames
    std::int64_t frames = 0;  // --frames N: quit after N frames (0: run until quit)
    std::string screenshot;   // --screenshot FILE: PNG of the last frame
    int width = 540;          // --size WxH: screen pixels
    int height = 960;
    std::string dataDir;                      // --data-dir DIR: the player's data folder
    std::string assets;                       // --assets DIR: the assets folder
    std::optional<std::uint64_t> seed;        // --seed N: repeatable random numbers
    std::string screen;                       // --screen NAME: start on this screen instead of the first
    std::optional<platform::HubAddress> hub;  // --hub [tls://]HOST:PORT: the message hub instead of the configured one
    std::string backend;                      // --backend URL: the web backend's base address instead of the configured one
    std::string caFile;                       // --ca-file FILE: trusted authorities (PEM) of the hub's TLS and the backend's https
    bool autoplay = false;                    // --autoplay[=MODE]: the demo player plays (single player by default)
    int autoplayCpu = 0;                      // --autoplay=cpu:N: ... matches against the computer of strength N (1-5)
    int autoplayOnline = 0;                   // --autoplay=online (1, "Classic") or online-fun (2): random online matches
    std::string autoplayInvite;               // --autoplay=online-invite:NAME: friend matches, inviting the player NAME
    bool autoplayAccept = false;              // --autoplay=online-accept: friend matches, accepting requests and invitations
    int autoplayRematch = 0;                  // --autoplay-rematch N: ... presses Rematch at the end of its first N online matches
    std::string account;                      // --account NAME:PASSWORD: the demo player logs in with this account
    std::string accountPassword;
    bool localServers = false;    // --local-servers: start a local hub and backend where none listens
    int clockRate = 1;            // --clock-rate N: the game's clocks run N times as fast as the wall clock
    int outboxWaitCap = 60;       // --outbox-wait-cap S: the longest wait between two resends of a backend write
    bool firstFrameTime = false;  // --first-frame-time: print the steady clock's time when the first frame is shown
    bool help = false;            // --help
};

// True when the demo player plays against someone else: a headless run then keeps wall-clock pacing, so
// that its clocks, resends and silence checks agree with the other side's.
bool playsAgainstOthers(const Flags& flags);

// Parses argv (without the program name). An unknown flag, a missing or bad value gives one line naming it.
base::Result<Flags> parseFlags(const std::vector<std::string>& args);
// The --help text: one line per flag.
std::string flagsHelp();

}  // namespace app
