// The keys of the persistent preferences, spelled once: every screen and service that stores or reads a
// preference uses these.
#pragma once

namespace KljuceviPrefs {

inline constexpr const char* jezik = "jezik";
inline constexpr const char* zvukMuzika = "zvukMuzika";
inline constexpr const char* zvukEfekti = "zvukEfekti";
inline constexpr const char* vrijemeOglas = "vrijemeOglas";
inline constexpr const char* odgledanPrvi = "odgledanPrvi";
inline constexpr const char* odgledanDrugi = "odgledanDrugi";
inline constexpr const char* automatskoLogovanje = "automatskoLogovanje";
inline constexpr const char* IgracIme = "IgracIme";
inline constexpr const char* IgracSifra = "IgracSifra";
// The saved login's session token (encrypted like IgracSifra) and its last sequence number (decimal text).
inline constexpr const char* IgracSesija = "IgracSesija";
inline constexpr const char* IgracSesijaBroj = "IgracSesijaBroj";
inline constexpr const char* ocjena_ocjenio = "ocjena_ocjenio";
inline constexpr const char* ocjena_brojIgara = "ocjena_brojIgara";
inline constexpr const char* GostIme = "GostIme";

}  // namespace KljuceviPrefs
