// The per-frame sending routines of the hub connections over the send lists of the connection state.
#include "hub/NoobHubSlanje.h"

#include "core/Stanje.h"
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
    for (const SaljiClass& zapis : stanje().veza.poruke)
        if (std::shared_ptr<NoobHub> server = zapis.server.lock(); server && zapis.poruka != "0")
            server->send(zapis.poruka);
    stanje().veza.poruke.clear();
    const auto rok = std::chrono::steady_clock::now() + rokGasenja;
    for (const std::shared_ptr<NoobHub>& server : {stanje().veza.server, stanje().veza.server2})
        if (server && server->socket_ready) {
            server->tcp_socket.finish(rok);
            server->socket_ready = false;
        }
}

float NoobHubSlanje::sada() const
{
    return static_cast<float>(engine().time().gameTime());
}

void NoobHubSlanje::ProvjeriPoslato(std::size_t i)
{
    const SaljiClass& zapis = stanje().veza.poruke[i];
    if (!zapis.saProvjerom)
        return;
    bool vecCeka = std::any_of(stanje().veza.poslatePoruke.begin(), stanje().veza.poslatePoruke.end(),
        [&](const SaljiClass& z) { return z.poruka == zapis.poruka; });
    if (vecCeka)
        return;
    stanje().veza.poslatePoruke.push_back(SaljiClass{zapis.server, zapis.poruka, true, sada()});
    vrijeme = sada();
}

bool NoobHubSlanje::PokusajPonovo(NoobHub& server)
{
    vrijeme = sada();
    if (sada() < server.sljedeciPokusaj)
        return false;
    // One answer serves every client for a second. The probe's GET runs over frames: until it answers, the
    // clients stay as they are and ask again in the next frame.
    if (!provjera_ && (sada() - zadnjaProvjera_ >= 1.0f || !internetBio_))
        provjera_ = provjeraInterneta();
    if (provjera_) {
        if (!provjera_->poll())
            return false;
        internetBio_ = provjera_->odgovor().find(oznakaInterneta) != std::string::npos;
        zadnjaProvjera_ = sada();
        provjera_.reset();
    }
    if (!internetBio_) {
        server.sljedeciPokusaj = sada() + 1.0f;
        return false;
    }
    if (!server.setupSocket()) {
        // The network is there but the hub is not (yet): a refused connect costs little, so try again soon,
        // so that a hub that comes back is reached within a fraction of a second.
        server.sljedeciPokusaj = sada() + razmakPokusaja;
        return false;
    }
    // A connection that dies right after its reconnect (a proxy whose hub is down) is tried once a second:
    // the connect blocks the frame.
    server.sljedeciPokusaj = sada() + 1.0f;
    if (!server.kanal.empty())
        server.subscribe(server.kanal);
    // What still waits for its acknowledgement goes out again at once, not at the next resend pass: the
    // other side may have missed it while the connection was down.
    for (const SaljiClass& zapis : stanje().veza.poslatePoruke)
        if (zapis.server.lock().get() == &server)
            server.send(zapis.poruka);
    return true;
}

platform::Routine NoobHubSlanje::Posalji()
{
    for (;;) {
        // A failed write holds back only the later records of its own client (each connection keeps its
        // order); the other connection's records go on, so a presence connection that cannot come back
        // never starves the match.
        std::vector<const NoobHub*> zastali;
        for (std::size_t i = 0; i < stanje().veza.poruke.size(); ++i) {
            std::shared_ptr<NoobHub> server = stanje().veza.poruke[i].server.lock();
            if (server && std::ranges::find(zastali, server.get()) != zastali.end())
                continue;
            // A dropped client counts as closed: its record leaves unwritten, as "0" records do.
            bool upisano = !server || stanje().veza.poruke[i].poruka == "0" || server->send(stanje().veza.poruke[i].poruka);
            if (!upisano && PokusajPonovo(*server))
                upisano = server->send(stanje().veza.poruke[i].poruka);
            if (!upisano) {
                zastali.push_back(server.get());
                continue;
            }
            // A dropped client can never be written to again: nothing of it waits for an acknowledgement.
            if (server)
                ProvjeriPoslato(i);
            stanje().veza.poruke[i].poruka.assign(1, '0');  // the text "0": written
        }
        std::erase_if(stanje().veza.poruke, [](const SaljiClass& zapis) { return zapis.poruka == "0"; });
        co_await platform::nextFrame();
    }
}

platform::Routine NoobHubSlanje::ProvjeraZastarjelih()
{
    for (;;) {
        if (sada() - vrijeme > razmakPonavljanja) {
            for (const SaljiClass& zapis : stanje().veza.poslatePoruke)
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
