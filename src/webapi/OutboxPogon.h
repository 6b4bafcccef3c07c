// Drives the game's outbox (Outbox::Zajednicki) from the frame loop: it loads the entries kept from an
// earlier run at start-up and sends what is due every frame, whatever screen is up.
#pragma once

#include "webapi/Outbox.h"
#include "platform/Component.h"

namespace platform {
class Engine;
}

class OutboxPogon : public platform::Component {
public:
    // The element Osiguraj creates.
    static constexpr const char* imeKomponente = "OutboxPogon";

    // Makes sure one instance exists on a surviving element of its own (start-up code), with these waits
    // between resends; the entries kept from an earlier run are loaded now.
    static OutboxPogon& Osiguraj(platform::Engine& engine, Outbox::Cekanja cekanja = {});

    // On the engine's real time, which a faster game clock speeds up too.
    void update() override;
};
