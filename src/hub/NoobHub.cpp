// The hub client's connection, framing of outgoing texts, queueing and the receive step.
#include "hub/NoobHub.h"

#include "core/Stanje.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHubSlanje.h"
#include "hub/RezacOkvira.h"
#include "platform/BuildConfiguration.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/ValueEncryptor.h"
#include "base/Verify.h"

#include <algorithm>
#include <cassert>
#include <charconv>

NoobHub::NoobHub()
{
    const platform::BuildConfiguration& konfiguracija = platform::BuildConfiguration::shared();
    const platform::ValueEncryptor& sifra = platform::ValueEncryptor::build();
    host = sifra.DecryptString(konfiguracija.encrypted("hubHost"));
    port = sifra.DecryptInt(konfiguracija.encrypted("hubPort"));
    nacinVeze = konfiguracija.hubConnection();
}

bool NoobHub::setupSocket()
{
    platform::TcpClient veza;
    const platform::TcpStatus stanje = veza.connect(host, port, nacinVeze);
    if (stanje != platform::TcpStatus::Connected) {
        // A refused certificate is a setting to mend, not a network to wait for: say so (once per reason,
        // not on every retry of the sending layer).
        if (stanje == platform::TcpStatus::TlsFailed && greskaVeze != veza.lastError())
            platform::logLine(platform::LogKind::Warning, "hub " + host + ":" + std::to_string(port) + ": " + veza.lastError());
        greskaVeze = veza.lastError();
        return false;
    }
    greskaVeze.clear();
    veza.setNoDelay(platform::NoDelay::On);
    tcp_socket = std::move(veza);
    socket_ready = true;
    prekinuta = false;
    return true;
}

void NoobHub::subscribe(const std::string& channel)
{
    if (!socket_ready && !prekinuta)
        return;
    kanal = channel;
    igracID = std::string(HubPoruke::Polje(channel, 1).value_or(""));
    if (!socket_ready)
        return;
    // The hub takes a registered id only from a connection that showed that player's ticket first.
    std::string okviri;
    if (!igracID.empty() && !HubPoruke::JeGost(igracID) && !stanje().veza.hubKarta.empty())
        okviri = HubPoruke::OkvirPoruke(HubPoruke::ZahtjevUlaz(stanje().veza.hubKarta));
    okviri += HubPoruke::OkvirPretplate(channel);
    const std::string_view ime = HubPoruke::ImeKanala(channel);
    if (ime != sobaBrojeva) {
        sobaBrojeva.clear();
        brojevi = {};
    }
    if (ime.starts_with(HubPoruke::kanalMeca)) {
        // Room payloads come numbered from here on, and after a reconnect the hub first sends what this
        // client missed. A hub that does not number drops the request.
        sobaBrojeva.assign(ime);
        okviri += HubPoruke::OkvirPoruke(HubPoruke::ZahtjevNastavi(brojevi.oznaka, brojevi.zadnji));
    }
    if (!tcp_socket.write(okviri))
        izgubiVezu("subscribing failed");
}

bool NoobHub::send(std::string_view payload)
{
    if (prekinuta)
        return false;
    if (!socket_ready || payload.empty())
        return true;
    if (tcp_socket.write(HubPoruke::OkvirPoruke(payload)))
        return true;
    izgubiVezu("sending failed");
    return false;
}

void NoobHub::izgubiVezu(std::string_view zasto)
{
    platform::logLine(platform::LogKind::Warning, "hub " + host + ":" + std::to_string(port) + ": connection lost (" + std::string(zasto) + "), reconnecting");
    tcp_socket.close();
    socket_ready = false;
    prekinuta = true;
    // Bytes after the last complete frame belong to a frame that will never end; the next connection is a
    // fresh stream.
    const std::size_t kraj = receiveMsg.rfind(HubPoruke::porukaKraj);
    receiveMsg.erase(kraj == std::string::npos ? 0 : kraj + HubPoruke::porukaKraj.size());
    // Nothing may be queued on a quiet connection: ask the sending layer to reconnect all the same (an empty
    // record writes nothing once the connection is back).
    if (std::weak_ptr<NoobHub> ja = weak_from_this(); !ja.expired())
        stanje().veza.poruke.push_back(SaljiClass{std::move(ja), std::string(), false, 0});
}

std::string NoobHub::OznakaVremena(float sekunde)
{
    char tekst[32];
    auto [kraj, ec] = std::to_chars(tekst, tekst + sizeof tekst, sekunde);
    VERIFY(ec == std::errc{}, "a float always fits in 32 characters");
    std::string oznaka(HubPoruke::potvrdaOznaka);
    oznaka.append(tekst, kraj);
    return oznaka;
}

void NoobHub::sendData(std::string payload, Brza brza, SaProvjerom saProvjerom)
{
    if (brza == Brza::Da) {
        // On a lost connection the payload waits in the queue for the reconnect instead of vanishing.
        if (send(payload) || !prekinuta)
            return;
        saProvjerom = SaProvjerom::Ne;
    }
    std::weak_ptr<NoobHub> ja = weak_from_this();
    assert(!ja.expired() && "a NoobHub that queues must be held by std::shared_ptr");
    if (saProvjerom == SaProvjerom::Da)
        payload += OznakaVremena(static_cast<float>(platform::Clock::secondsSinceStart()));
    stanje().veza.poruke.push_back(SaljiClass{std::move(ja), std::move(payload), saProvjerom == SaProvjerom::Da, 0});
}

void NoobHub::receiveData()
{
    if (!socket_ready)
        return;
    // Bytes are kept as they are (UTF-8), so a character split between two reads is joined before the
    // payload is cut.
    const platform::TcpReceive procitano = tcp_socket.receive(data);
    const char* izgubljena = procitano.what == platform::TcpReceived::Closed ? "closed by the hub"
        : procitano.what == platform::TcpReceived::Failed                    ? "receiving failed"
                                                                             : nullptr;
    if (procitano.what == platform::TcpReceived::Data)
        receiveMsg.append(reinterpret_cast<const char*>(data.data()), procitano.count);
    RezacOkvira::Ishod ishod =
        RezacOkvira::Izrezi(receiveMsg, igracID, stanje().veza.primljeneUnikatnePoruke, poruke, brojevi);
    if (receiveMsg.size() > najviseNeobradjenog) {
        receiveMsg.clear();
        izgubljena = "too much unframed input";
    }
    if (izgubljena)
        izgubiVezu(izgubljena);
    for (const std::string& tekst : ishod.potvrdjene)
        std::erase_if(stanje().veza.poslatePoruke, [&](const SaljiClass& zapis) { return zapis.poruka == tekst; });
    for (std::string& potvrda : ishod.zaPotvrdu)
        sendData(std::move(potvrda), Brza::Ne, SaProvjerom::Ne);
}

void NoobHub::clearData()
{
    tcp_socket.flush();
    receiveMsg.clear();
    poruke.clear();
}

void NoobHub::BrisiPoruke(Poslate poslate, Unikatne unikatne)
{
    if (poslate == Poslate::Da)
        stanje().veza.poslatePoruke.clear();
    if (unikatne == Unikatne::Da)
        stanje().veza.primljeneUnikatnePoruke.clear();
}

void NoobHub::closeSocket()
{
    if (!socket_ready && !prekinuta)
        return;
    BrisiPoruke(Poslate::Da, Unikatne::Da);
    tcp_socket.close();
    socket_ready = false;
    prekinuta = false;
}

void NoobHub::unsubscribe()
{
    closeSocket();
}

void NoobHub::PrekiniVezu(std::string_view zasto)
{
    if (socket_ready)
        izgubiVezu(zasto);
}
