// The per-frame sending routines of the hub connections and the shared send lists.
#include "hub/NoobHubSlanje.h"

#include "core/Globals.h"
#include "core/Util.h"
#include "hub/NoobHub.h"
#include "platform/Element.h"
#include "platform/Engine.h"

#include <algorithm>

NoobHubSlanje::NoobHubSlanje() : provjeraInterneta([] { return Util::CheckInternet(); }) {}

void NoobHubSlanje::awake()
{
    if (created) {
        element().destroy();
        return;
    }
    created = true;
    prvi_ = true;
    element().keepAcrossScreens();
    vrijeme = sada();
}

void NoobHubSlanje::onEnable()
{
    if (!prvi_)
        return;
    startRoutine(Posalji(), "Posalji");
    startRoutine(ProvjeraZastarjelih(), "ProvjeraZastarjelih");
}

void NoobHubSlanje::onDestroy()
{
    if (prvi_)
        created = false;
}

void NoobHubSlanje::onQuit()
{
    if (!prvi_)
        return;
    for (const SaljiClass& zapis : poruke)
        if (std::shared_ptr<NoobHub> server = zapis.server.lock(); server && zapis.poruka != "0")
            server->send(zapis.poruka);
    poruke.clear();
    const auto rok = std::chrono::steady_clock::now() + rokGasenja;
    for (const std::shared_ptr<NoobHub>& server : {Globals::server, Globals::server2})
        if (server && server->socket_ready) {
            server->tcp_socket.finish(rok);
            server->socket_ready = false;
        }
}

float NoobHubSlanje::sada() const
{
    return static_cast<float>(engine().time().gameTime());
}

bool NoobHubSlanje::internetDostupan() const
{
    return provjeraInterneta().find(oznakaInterneta) != std::string::npos;
}

void NoobHubSlanje::ProvjeriPoslato(std::size_t i)
{
    const SaljiClass& zapis = poruke[i];
    if (!zapis.saProvjerom)
        return;
    bool vecCeka = std::any_of(poslatePoruke.begin(), poslatePoruke.end(),
        [&](const SaljiClass& z) { return z.poruka == zapis.poruka; });
    if (vecCeka)
        return;
    poslatePoruke.push_back(SaljiClass{zapis.server, zapis.poruka, true, sada()});
    vrijeme = sada();
}

platform::Routine NoobHubSlanje::Posalji()
{
    for (;;) {
        // Records appended during a pass (also while it waits after a failure) are written in the same pass.
        for (std::size_t i = 0; i < poruke.size();) {
            std::shared_ptr<NoobHub> server = poruke[i].server.lock();
            // A dropped client counts as closed: its record leaves unwritten, as "0" records do.
            bool upisano = !server || poruke[i].poruka == "0" || server->send(poruke[i].poruka);
            if (!upisano) {
                vrijeme = sada();
                if (sada() - server->ponovoPovezan < 1.0f) {
                    // It died again right after its reconnect (a proxy whose hub is down): the probe and the
                    // connect block the frame, so try once a second, not every frame.
                    co_await platform::seconds(1);
                } else if (internetDostupan() && server->setupSocket()) {
                    server->ponovoPovezan = sada();
                    if (!server->kanal.empty())
                        server->subscribe(server->kanal);
                    co_await platform::nextFrame();
                } else {
                    // Network or hub down: try again in a second, for as long as it takes; the queue waits
                    // behind this record and recovers once the hub is back.
                    co_await platform::seconds(1);
                }
                continue;
            }
            // A dropped client can never be written to again: nothing of it waits for an acknowledgement.
            if (server)
                ProvjeriPoslato(i);
            poruke[i].poruka.assign(1, '0');  // the text "0": written
            ++i;
        }
        std::erase_if(poruke, [](const SaljiClass& zapis) { return zapis.poruka == "0"; });
        co_await platform::nextFrame();
    }
}

platform::Routine NoobHubSlanje::ProvjeraZastarjelih()
{
    for (;;) {
        if (sada() - vrijeme > razmakPonavljanja) {
            for (const SaljiClass& zapis : poslatePoruke)
                if (std::shared_ptr<NoobHub> server = zapis.server.lock())
                    server->send(zapis.poruka);
            vrijeme = sada();
        }
        co_await platform::nextFrame();
    }
}

NoobHubSlanje& NoobHubSlanje::MozeSlati(platform::Engine& engine)
{
    // The live instance always sits among the surviving objects, whatever element carries it.
    if (NoobHubSlanje* postojeci = engine.survivors().getInChildren<NoobHubSlanje>())
        return *postojeci;
    platform::Element& nosilac = engine.survivors().addChild(imeKomponente);
    return nosilac.add<NoobHubSlanje>();
}
