// The names of the game's screens (also the names of their layouts), spelled once: every registration
// and every screen load uses these.
#pragma once

namespace ImenaEkrana {

inline constexpr const char* GlavniMeni = "Main_Menu";
inline constexpr const char* Single = "Single";
inline constexpr const char* Multiplayer = "Multiplayer";
inline constexpr const char* MPClassic = "MP_Classic";
inline constexpr const char* MPVersusCPU = "MP_VersusCPU";

}  // namespace ImenaEkrana
