// A logged-in player's session as the private requests carry it: what BazaUrl needs of it, apart from
// where the session is kept (Sesija).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The token getSesija answered and the source of the sequence numbers (one call for each URL built, each
// number one higher than the last).
struct SesijaZahtjeva {
    std::string token;
    std::function<std::int64_t()> sljedeciBroj;
};
