// The opponent through the hub: sending, the handshake, the poll and the online check.
#include "online/MrezniProtivnik.h"

#include "core/Globals.h"
#include "core/Utf8.h"
#include "core/Util.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "online/Mec.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "online/ZavrsiliSteNivoMP.h"
#include "single/Putanja.h"

#include <algorithm>
#include <cassert>
#include <set>

namespace {

using H = HubPoruke;

// Field i as an integer within [najmanje, najvise], or nothing.
std::optional<int> Broj(std::string_view poruka, std::size_t i, int najmanje, int najvise)
{
    std::optional<int> v = H::PoljeBroj(poruka, i);
    if (!v || *v < najmanje || *v > najvise)
        return std::nullopt;
    return v;
}

std::vector<int>& Put(int rijec)
{
    return rijec == 1 ? Globals::putRijeci1 : rijec == 2 ? Globals::putRijeci2
                                                         : Globals::putRijeci3;
}

std::string_view KodNapada(Smetnja s)
{
    switch (s) {
        case Smetnja::Bomba:
            return H::IsBmb;
        case Smetnja::Led:
            return H::IsLed;
        case Smetnja::Zemljotres:
            break;
    }
    return H::IsZem;
}

// When a silence began: none (-1) while the "Tu" came, else when it began, or now when it begins now.
int PocetakTisine(bool stigao, int pocetak, int sada)
{
    if (stigao)
        return -1;
    return pocetak < 0 ? sada : pocetak;
}

}  // namespace

MrezniProtivnik::MrezniProtivnik() : provjeraInterneta([] { return Util::CheckInternet(); }) {}

void MrezniProtivnik::Pocni(Mec& mec)
{
    mec_ = &mec;
    mec.startRoutine(ProvjeraOnline(), "ProvjeraOnline");
    revans.Pocni(mec);
    if (auto* panel = mec.svePogodjeno->getInChildren<ZavrsiliSteNivoMP>())
        panel->krajPrikazan = [this] { revans.Ponudi(); };
    // A player at the other end (not the computer) may be asked for friendship: a tap on their card opens
    // the opponent options. A guest has no account to ask from.
    platform::Element* karta = mec.engine().find("igrac2Okvir");
    platform::Element* opcije = mec.engine().find("protivnikOpcije");
    if (karta && opcije && Globals::ulogovan && !Globals::ulogovanKaoGost) {
        karta->setCatchesPointer(true);
        karta->add<platform::Button>().setAction([opcije] { opcije->setActive(true); });
    }
}

void MrezniProtivnik::PocetakKadra()
{
    ReceiveData();
}

void MrezniProtivnik::Posalji(std::string poruka) const
{
    if (Globals::server2)
        Globals::server2->sendData(std::move(poruka), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
}

void MrezniProtivnik::NovaRunda()
{
    pocetakSpreman = true;
    if (!Globals::igracStrana)
        return;
    if (!mec_->NapraviTablu())
        return;
    Posalji(H::Spoji({H::Start, Globals::igracID, Globals::rijec1, Globals::rijec2, Globals::rijec3}));
    slova.clear();
    for (const std::string& s : mec_->mr)
        slova += s;
}

void MrezniProtivnik::JaPogodio(int rijec, int poeni)
{
    Posalji(H::Spoji({H::Pog, Globals::igracID, std::to_string(poeni), std::to_string(rijec)}));
}

void MrezniProtivnik::JaZavrsio(int bonus)
{
    Posalji(H::SpojiBroj(H::PogSve, Globals::igracID, bonus));
}

void MrezniProtivnik::MojeVrijemeIsteklo(int pogodjeno)
{
    Posalji(H::SpojiBroj(H::VrIst, Globals::igracID, pogodjeno));
}

void MrezniProtivnik::Napad(Smetnja smetnja)
{
    Posalji(H::Spoji({KodNapada(smetnja), Globals::igracID}));
}

void MrezniProtivnik::MecGotov(bool pobijedio)
{
    if (Globals::ulogovan && !Globals::ulogovanKaoGost)
        mec_->veze().PosaljiPoene(TabelaPoena::Mec, pobijedio ? 1 : 0);
}

void MrezniProtivnik::Izlazak()
{
    // Queued: the sending component writes it before the main menu closes the connection.
    if (Globals::server2)
        Globals::server2->sendData(H::Spoji({H::Izl, Globals::igracID}), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
}

void MrezniProtivnik::ZatvoriVezuMeca(bool saIzlaskom)
{
    if (Globals::server2) {
        if (saIzlaskom)
            Globals::server2->sendData(H::Spoji({H::Izl, Globals::igracID}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
        Globals::server2->unsubscribe();
    }
    Globals::server2Povezan = false;
    Globals::server2.reset();
}

void MrezniProtivnik::Zatvori()
{
    revans.Napusti();
    ZatvoriVezuMeca(false);
}

void MrezniProtivnik::Nastavak(int sekundi)
{
    Mec& m = *mec_;
    if (m.igraSpremna && sekundi > granicaPauze) {
        m.PrekinutaIgra();
        ZatvoriVezuMeca(true);
        return;
    }
    if (Globals::server2Povezan && Globals::server2)
        Globals::server2->sendData(H::Spoji({H::Tu, Globals::igracID}), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
    if (m.igraSpremna)
        m.vrijeme -= static_cast<float>(sekundi);
    m.vrijemeAktivno = !m.vrijemeVecZaustavljeno;
}

Protivnik::Nagrada MrezniProtivnik::NagradaPobjede() const
{
    return ZavrsiliSteNivoMP::NagradaMP();
}

void MrezniProtivnik::ReceiveData()
{
    if (!Globals::server2Povezan || !Globals::server2)
        return;
    // Held for the whole poll: applying a payload may close and drop the connection.
    std::shared_ptr<NoobHub> hub = Globals::server2;
    std::erase(hub->poruke, std::string(H::obradjena));
    hub->receiveData();
    for (std::size_t i = 0; i < hub->poruke.size(); ++i) {
        const std::string poruka = hub->poruke[i];
        hub->poruke[i] = H::obradjena;
        Primi(poruka);
        if (Globals::server2 != hub)
            return;
    }
}

bool MrezniProtivnik::PrimiPut(std::string_view poruka, int rijec)
{
    const std::string& r = rijec == 1 ? Globals::rijec1 : rijec == 2 ? Globals::rijec2
                                                                     : Globals::rijec3;
    const std::size_t duzina = utf8::length(r);
    std::vector<int> put;
    for (std::size_t k = 2; k < duzina + 2; ++k) {
        std::optional<int> polje = Broj(poruka, k, 1, 25);
        if (!polje)
            return false;
        // A path visits distinct neighbouring tiles.
        if (!put.empty() && (!Putanja::Susjedi(put.back(), *polje) || std::ranges::count(put, *polje) > 0))
            return false;
        put.push_back(*polje);
    }
    if (put.empty())
        return false;
    Put(rijec) = std::move(put);
    return true;
}

void MrezniProtivnik::Primi(std::string_view poruka)
{
    assert(mec_ && "Pocni comes first");
    Mec& m = *mec_;
    if (revans.Primi(poruka))
        return;
    const std::string_view kod = H::Kod(poruka);
    const std::optional<std::string_view> posiljalac = H::Polje(poruka, 1);
    if (!posiljalac)
        return;
    if (*posiljalac == Globals::igracID) {
        // The own echo: only the own "Tu" means something (the own link works).
        if (kod == H::Tu)
            jaOnline = true;
        return;
    }
    // Only the opponent of this match acts on it; a third id's payload is consumed without effect.
    if (*posiljalac != Globals::igracSuparnikID)
        return;

    if (kod == H::Start) {
        // A board's words: 4 to 9 tiles each, 22 tiles together.
        const auto r1 = H::Polje(poruka, 2), r2 = H::Polje(poruka, 3), r3 = H::Polje(poruka, 4);
        auto duzina = [](std::optional<std::string_view> r) { return r ? utf8::length(*r) : 0; };
        for (auto r : {r1, r2, r3})
            if (duzina(r) < 4 || duzina(r) > 9)
                return;
        if (duzina(r1) + duzina(r2) + duzina(r3) != 22)
            return;
        Globals::rijec1 = *r1;
        Globals::rijec2 = *r2;
        Globals::rijec3 = *r3;
        Posalji(H::Spoji({H::PrStart, Globals::igracID}));
    } else if (kod == H::PrStart) {
        Posalji(H::Spoji({H::Start2, Globals::igracID, slova}));
        const std::string_view kodovi[] = {H::Start3, H::Start4, H::Start5};
        for (int w = 1; w <= 3; ++w) {
            std::string p(kodovi[w - 1]);
            p += H::razdvajac;
            p += Globals::igracID;
            for (int polje : Put(w)) {
                p += H::razdvajac;
                p += std::to_string(polje);
            }
            Posalji(std::move(p));
        }
    } else if (kod == H::Start2) {
        const std::optional<std::string_view> tabla = H::Polje(poruka, 2);
        if (!tabla || utf8::length(*tabla) != 25)
            return;
        m.PrikaziSlova(*tabla);
    } else if (kod == H::Start3 || kod == H::Start4 || kod == H::Start5) {
        const int rijec = kod == H::Start3 ? 1 : kod == H::Start4 ? 2
                                                                  : 3;
        if (PrimiPut(poruka, rijec) && rijec == 3)
            Posalji(H::Spoji({H::Sinh1, Globals::igracID}));
    } else if (kod == H::Sinh1) {
        Posalji(H::Spoji({H::Sinh2, Globals::igracID}));
        m.UbaciSlovaUMrezu();
        ZapocniPocetak();
    } else if (kod == H::Sinh2) {
        ZapocniPocetak();
    } else if (kod == H::Pocni) {
        primioPocetak = true;
    } else if (kod == H::Pog) {
        const auto poeni = Broj(poruka, 2, 0, 25);
        const auto rijec = Broj(poruka, 3, 1, 3);
        if (poeni && rijec)
            m.SuparnikPogodio(*rijec, *poeni);
    } else if (kod == H::PogSve) {
        if (const auto bonus = Broj(poruka, 2, 0, 61))
            m.SuparnikZavrsio(*bonus);
    } else if (kod == H::VrIst) {
        if (const auto n = Broj(poruka, 2, 0, 3))
            m.SuparnikuIstekloVrijeme(*n);
    } else if (kod == H::Izl && H::Polje(poruka, 2) == izlazakZbogTisine) {
        // The opponent gave up waiting for this player: the match is lost here, not won.
        const bool mreza = provjeraInterneta().find(NoobHubSlanje::oznakaInterneta) != std::string::npos;
        m.GreskaUKonekciji(mreza ? serverNedostupan : provjeriteInternet);
    } else if (kod == H::Izl || kod == H::PrOd) {
        if (m.mecGotov)
            revans.Odbijen();
        m.SuparnikNapustio();
    } else if (kod == H::IsBmb) {
        m.PrimiNapad(Smetnja::Bomba);
    } else if (kod == H::IsLed) {
        m.PrimiNapad(Smetnja::Led);
    } else if (kod == H::IsZem) {
        m.PrimiNapad(Smetnja::Zemljotres);
    } else if (kod == H::Tu) {
        protivnikOnline = true;
    }
}

void MrezniProtivnik::ZapocniPocetak()
{
    if (!mec_->routineRunning("Pocetak"))
        mec_->startRoutine(Pocetak(), "Pocetak");
}

platform::Routine MrezniProtivnik::Pocetak()
{
    co_await platform::seconds(0.1);
    while (!pocetakSpreman)
        co_await platform::seconds(0.1);
    pocetakSpreman = false;
    Posalji(H::Spoji({H::Pocni, Globals::igracID}));
    while (!primioPocetak)
        co_await platform::seconds(0.1);
    primioPocetak = false;
    mec_->PocniRundu();
}

void MrezniProtivnik::ObavijestiTisinu(int tisina, bool mojaVeza)
{
    const int trajanje = tisina < 0 ? 0 : mec_->SekundeOdPocetka() - tisina;
    if (trajanje < pocetakObavijesti || mec_->mecGotov) {
        mec_->ObavijestVeze("");
        return;
    }
    const auto it = Globals::prevod.find(mojaVeza ? "Multi.VracamVezu" : "Multi.ProtivnikSeVraca");
    const std::string tekst = it != Globals::prevod.end() ? it->second : std::string();
    mec_->ObavijestVeze(tekst + " " + std::to_string(std::max(granicaTisine - trajanje, 0)) + " s");
}

void MrezniProtivnik::IstekaoRok()
{
    mec_->vrijemeAktivno = false;
    if (jaOnline) {
        // Told before this side leaves the room, so that the silent one, back or thawed, counts the match
        // as lost and not as won by this side's leaving.
        if (Globals::server2)
            Globals::server2->sendData(H::Spoji({H::Izl, Globals::igracID, izlazakZbogTisine}), NoobHub::Brza::Ne,
                NoobHub::SaProvjerom::Ne);
        mec_->SuparnikNapustio();
        return;
    }
    const bool mreza = provjeraInterneta().find(NoobHubSlanje::oznakaInterneta) != std::string::npos;
    mec_->GreskaUKonekciji(mreza ? serverNedostupan : provjeriteInternet);
}

platform::Routine MrezniProtivnik::ProvjeraOnline()
{
    // When the opponent's "Tu" (the own one's echo) stopped coming, in whole seconds since start; -1 while
    // it comes.
    int tisina = -1, mojaTisina = -1, prekinuto = -1;
    for (;;) {
        jaOnline = false;
        protivnikOnline = false;
        if (Globals::server2)
            Globals::server2->sendData(H::Spoji({H::Tu, Globals::igracID}), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
        // The notice counts down every second of the check's two.
        for (int s = 0; s < 2; ++s) {
            co_await platform::seconds(1);
            ObavijestiTisinu(protivnikOnline ? -1 : tisina, mojaTisina >= 0 && !jaOnline);
        }
        // A decided match has no silence to watch: its end panel stays as it is.
        if (mec_->mecGotov) {
            mec_->ObavijestVeze("");
            co_return;
        }
        const int sada = mec_->SekundeOdPocetka();
        tisina = PocetakTisine(protivnikOnline, tisina, sada);
        mojaTisina = PocetakTisine(jaOnline, mojaTisina, sada);
        // A link that died silently still looks open: make it again (the sending layer reconnects).
        if (mojaTisina >= 0 && sada - mojaTisina >= granicaTihogLinka && sada - prekinuto >= granicaTihogLinka &&
            Globals::server2 && Globals::server2->socket_ready) {
            prekinuto = sada;
            Globals::server2->PrekiniVezu("no echo on the match connection");
        }
        ObavijestiTisinu(tisina, mojaTisina >= 0);
        if (tisina < 0 || sada - tisina <= granicaTisine)
            continue;
        IstekaoRok();
        co_return;
    }
}
