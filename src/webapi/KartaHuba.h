// The registered player's hub ticket: asked from getKartu after the login, kept in stanje().veza.hubKarta (the
// hub client presents it before every registered subscription) and asked again in the background before
// it runs out and at resume. Lives on a surviving element, so screen changes do not stop it.
#pragma once

#include "webapi/Baza.h"
#include "platform/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {
class Engine;
}

class KartaHuba : public platform::Component {
public:
    // The element Osiguraj creates.
    static constexpr const char* imeKomponente = "KartaHuba";
    // A ticket with less than this many seconds left is replaced.
    static constexpr std::int64_t rezervaSekundi = 5 * 60;
    // Real seconds between two looks at the ticket's expiry.
    static constexpr double razmakProvjere = 30;

    // Unix seconds now (the system clock); tests replace it.
    static inline std::function<std::int64_t()> sada;

    // Makes sure one instance exists on a surviving element of its own (start-up code).
    static KartaHuba& Osiguraj(platform::Engine& engine);

    // Asks getKartu for a ticket for stanje().profil.igracID under the session; an answer that is a ticket for
    // that id replaces stanje().veza.hubKarta, anything else leaves it as it was. Runs on the caller's component.
    static platform::Routine Preuzmi(Baza& baza);
    // The expiry (the middle field) of a ticket "id|expiry|mac", or nothing when it is not one.
    static std::optional<std::int64_t> Istek(std::string_view karta);
    // A session is on and the held ticket runs out within rezervaSekundi (or cannot be read).
    static bool TrebaNova();

    void start() override;
    void onResume() override;

private:
    platform::Routine Pazi();
    void OsvjeziAkoTreba();

    Baza baza_;
};
