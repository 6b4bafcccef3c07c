// The sending side of the hub connections: two routines over the send lists of the connection state
// (stanje().veza) that run once per frame for the life of the application: Posalji writes the outgoing
// queue (reconnecting a client whose write fails) and ProvjeraZastarjelih resends what still waits for an
// acknowledgement.
#pragma once

#include "core/ProvjeraInterneta.h"
#include "platform/Component.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NoobHub;

class NoobHubSlanje : public platform::Component {
public:
    // The name under which layouts add this component, and the element MozeSlati creates.
    static constexpr const char* imeKomponente = "NoobHubSlanje";
    // Seconds without sending activity before the waiting payloads are written again.
    static constexpr float razmakPonavljanja = 2.0f;
    // A probe result holding this text means the network is reachable.
    static constexpr const char* oznakaInterneta = "schema.org/WebPage";
    // Game seconds between two connects of a client while the network is there but the hub refuses.
    static constexpr float razmakPokusaja = 0.25f;

    // An instance already exists; a second one destroys itself on creation.
    static inline bool created = false;
    // Game seconds of the last sending activity: start, a failed write, the first write of an acknowledged
    // payload, or a resend pass.
    float vrijeme = 0;
    // The connectivity probe (Util::CheckInternet by default): answers with the first characters of a
    // well-known page, or "" on failure. Replaceable, so that tests never depend on the internet.
    std::function<std::unique_ptr<ProvjeraInterneta>()> provjeraInterneta;

    NoobHubSlanje();

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    // The application ends: what is queued is written once, without reconnecting, and both connections
    // close so that it reaches the hub, waiting at most rokGasenja for that.
    void onQuit() override;

    static constexpr std::chrono::milliseconds rokGasenja{500};

    // After record i of poruke was written: an acknowledged one joins poslatePoruke unless a record with the
    // same text is already waiting, and counts as sending activity.
    void ProvjeriPoslato(std::size_t i);

    // Makes sure one sending component exists: adds it on a surviving element of its own when none does.
    // For start-up code that runs before the first hub message is queued.
    static NoobHubSlanje& MozeSlati(platform::Engine& engine);

private:
    platform::Routine Posalji();
    platform::Routine ProvjeraZastarjelih();
    float sada() const;
    // After a failed write of `server`: reconnects and resubscribes it when its next try is due and the
    // network is reachable. True when it is connected again.
    bool PokusajPonovo(NoobHub& server);

    // This instance set `created` (a duplicate that destroys itself must not clear it).
    bool prvi_ = false;
    // The last probe's answer and when it came; the probe under way, which every client waits for.
    bool internetBio_ = false;
    float zadnjaProvjera_ = -1e9f;
    std::unique_ptr<ProvjeraInterneta> provjera_;
};
