// The registered player's session with the backend: the token getSesija answers, kept encrypted, and the
// sequence number every private request carries; saved beside the saved login. Baza::OtvoriSesiju asks for
// one.
#pragma once

#include "webapi/SesijaZahtjeva.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Sesija {
public:
    Sesija() = delete;

    // getSesija's answer read as a token: exactly 64 lower-case hex digits; anything else ("NEMA",
    // "Greska", a damaged body) is no session.
    static std::optional<std::string> Token(std::string_view odgovor);
    // A new session: the token replaces the old one, the sequence starts again. With snimi both go to the
    // preferences (the token under the build's value encryptor, as the saved password).
    static void Pocni(std::string_view token, bool snimi);
    // The session ends (logout, a failed login): gone from memory and from the preferences.
    static void Zavrsi();
    // The saved session, read at start-up beside the saved login; a damaged token counts as none.
    static void Ucitaj();
    static bool Aktivna();

    // The session for BazaUrl, or nothing without one (a guest, nobody logged in).
    static std::optional<SesijaZahtjeva> ZaZahtjeve();
    // The next sequence number (one higher than the last); saved when the session is.
    static std::int64_t SljedeciBroj();
};
