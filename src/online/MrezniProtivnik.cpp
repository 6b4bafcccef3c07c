// The opponent through the hub: sending, the handshake and its deadlines, the poll with the checks of the
// opponent's claims, and the online check.
#include "online/MrezniProtivnik.h"

#include "core/Stanje.h"
#include "core/Util.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/NoobHubSlanje.h"
#include "online/Mec.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "online/ZavrsiliSteNivoMP.h"

#include <algorithm>
#include <cassert>

namespace {

using H = HubPoruke;

// The number of a "PogSve" or "VrIst" within [najmanje, najvise], or nothing.
std::optional<int> Broj(const std::optional<H::PorukaBroj>& poruka, int najmanje, int najvise)
{
    if (!poruka || poruka->broj < najmanje || poruka->broj > najvise)
        return std::nullopt;
    return poruka->broj;
}

std::vector<int>& Put(int rijec)
{
    return rijec == 1 ? stanje().tabla.putRijeci1 : rijec == 2 ? stanje().tabla.putRijeci2
                                                               : stanje().tabla.putRijeci3;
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
    mec.every(0.25, 0.25, [this] { ProvjeriRok(); });
    mec.startRoutine(ProvjeraOnline(), "ProvjeraOnline");
    revans.Pocni(mec);
    if (auto* panel = mec.svePogodjeno->getInChildren<ZavrsiliSteNivoMP>())
        panel->krajPrikazan = [this] { revans.Ponudi(); };
    // A player at the other end (not the computer) may be asked for friendship: a tap on their card opens
    // the opponent options. A guest has no account to ask from.
    platform::Element* karta = mec.engine().find("igrac2Okvir");
    platform::Element* opcije = mec.engine().find("protivnikOpcije");
    if (karta && opcije && stanje().profil.ulogovan && !stanje().profil.ulogovanKaoGost) {
        karta->setCatchesPointer(true);
        karta->add<platform::Button>().setAction([opcije] { opcije->setActive(true); });
    }
}

void MrezniProtivnik::PocetakKadra()
{
    // A match ended by a connection error takes nothing more from the connection.
    if (provjeraGreske_) {
        JaviGresku();
        return;
    }
    ReceiveData();
}

void MrezniProtivnik::Posalji(std::string poruka) const
{
    if (stanje().veza.server2)
        stanje().veza.server2->sendData(std::move(poruka), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Da);
}

void MrezniProtivnik::NovaRunda()
{
    pocetakSpreman = true;
    if (!stanje().mec.igracStrana) {
        // The generator's "Start" may have come while this side still showed the last round's result.
        if (korak_ == Korak::Nista)
            Cekaj(Korak::CekaStart);
        return;
    }
    if (!mec_->NapraviTablu())
        return;
    Posalji(H::Spoji({H::Start, stanje().profil.igracID, stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3}));
    slova.clear();
    for (const std::string& s : mec_->mr)
        slova += s;
    Cekaj(Korak::CekaPrStart);
}

void MrezniProtivnik::JaPogodio(int rijec, int poeni)
{
    Posalji(H::Spoji({H::Pog, stanje().profil.igracID, std::to_string(poeni), std::to_string(rijec)}));
}

void MrezniProtivnik::JaZavrsio(int bonus)
{
    Posalji(H::SpojiBroj(H::PogSve, stanje().profil.igracID, bonus));
}

void MrezniProtivnik::MojeVrijemeIsteklo(int pogodjeno)
{
    Posalji(H::SpojiBroj(H::VrIst, stanje().profil.igracID, pogodjeno));
}

void MrezniProtivnik::Napad(Smetnja smetnja)
{
    Posalji(H::Spoji({KodNapada(smetnja), stanje().profil.igracID}));
}

void MrezniProtivnik::MecGotov(bool pobijedio)
{
    if (stanje().profil.ulogovan && !stanje().profil.ulogovanKaoGost)
        mec_->veze().PosaljiPoene(TabelaPoena::Mec, pobijedio ? 1 : 0);
}

void MrezniProtivnik::Izlazak()
{
    // Queued: the sending component writes it before the main menu closes the connection.
    if (stanje().veza.server2)
        stanje().veza.server2->sendData(H::Spoji({H::Izl, stanje().profil.igracID}), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
}

void MrezniProtivnik::ZatvoriVezuMeca(bool saIzlaskom)
{
    if (stanje().veza.server2) {
        if (saIzlaskom)
            stanje().veza.server2->sendData(H::Spoji({H::Izl, stanje().profil.igracID}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
        stanje().veza.server2->unsubscribe();
    }
    stanje().veza.server2Povezan = false;
    stanje().veza.server2.reset();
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
    if (stanje().veza.server2Povezan && stanje().veza.server2)
        stanje().veza.server2->sendData(H::Spoji({H::Tu, stanje().profil.igracID}), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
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
    if (!stanje().veza.server2Povezan || !stanje().veza.server2)
        return;
    // Held for the whole poll: applying a payload may close and drop the connection.
    std::shared_ptr<NoobHub> hub = stanje().veza.server2;
    std::erase(hub->poruke, std::string(H::obradjena));
    hub->receiveData();
    for (std::size_t i = 0; i < hub->poruke.size(); ++i) {
        const std::string poruka = hub->poruke[i];
        hub->poruke[i] = H::obradjena;
        Primi(poruka);
        if (stanje().veza.server2 != hub)
            return;
    }
}

void MrezniProtivnik::Primi(std::string_view poruka)
{
    assert(mec_ && "Pocni comes first");
    Mec& m = *mec_;
    if (revans.Primi(poruka))
        return;
    const std::string_view kod = H::Kod(poruka);
    const std::optional<std::string_view> posiljalac = H::Posiljalac(poruka);
    if (!posiljalac)
        return;
    if (*posiljalac == stanje().profil.igracID) {
        // The own echo: only the own "Tu" means something (the own link works).
        if (kod == H::Tu)
            jaOnline = true;
        return;
    }
    // Only the opponent of this match acts on it; a third id's payload is consumed without effect.
    if (*posiljalac != stanje().mec.igracSuparnikID)
        return;
    Cuo();

    if (kod == H::Start) {
        // Only the generator sends boards, and none replaces the board of a round in play.
        if (stanje().mec.igracStrana || m.mecGotov || (m.igraSpremna && !m.rundaOdlucena))
            return;
        const auto start = H::CitajStart(poruka);
        if (!start || !prijem_.Rijeci(start->rijeci[0], start->rijeci[1], start->rijeci[2]))
            return;
        stanje().tabla.rijec1 = start->rijeci[0];
        stanje().tabla.rijec2 = start->rijeci[1];
        stanje().tabla.rijec3 = start->rijeci[2];
        // The last round's paths are no board for these words.
        for (int w = 1; w <= 3; ++w)
            Put(w).clear();
        Cekaj(Korak::CekaTablu);
        Posalji(H::Spoji({H::PrStart, stanje().profil.igracID}));
    } else if (kod == H::PrStart) {
        if (korak_ != Korak::CekaPrStart)
            return;
        Posalji(H::Spoji({H::Start2, stanje().profil.igracID, slova}));
        const std::string_view kodovi[] = {H::Start3, H::Start4, H::Start5};
        for (int w = 1; w <= 3; ++w)
            Posalji(H::Put(kodovi[w - 1], stanje().profil.igracID, Put(w)));
        Cekaj(Korak::CekaSinh1);
    } else if (kod == H::Start2) {
        if (korak_ != Korak::CekaTablu)
            return;
        const auto start2 = H::CitajStart2(poruka);
        prijem_.Slova(start2 ? start2->slova : std::string_view());
        PrimiDioTable();
    } else if (const auto rijec = H::RijecPuta(poruka)) {
        if (korak_ != Korak::CekaTablu)
            return;
        prijem_.Put(poruka, *rijec);
        PrimiDioTable();
    } else if (kod == H::Sinh1) {
        if (korak_ != Korak::CekaSinh1)
            return;
        Posalji(H::Spoji({H::Sinh2, stanje().profil.igracID}));
        m.UbaciSlovaUMrezu();
        Cekaj(Korak::CekaPocni);
        ZapocniPocetak();
    } else if (kod == H::Sinh2) {
        if (korak_ != Korak::CekaSinh2)
            return;
        Cekaj(Korak::CekaPocni);
        ZapocniPocetak();
    } else if (kod == H::Pocni) {
        primioPocetak = true;
    } else if (kod == H::Pog || kod == H::PogSve || kod == H::VrIst) {
        // The all-found of the round just decided (the match's last one too), come late (a slow or restored
        // link): when this player finished that round too, both count it, as when it comes in time.
        if (kod == H::PogSve && (!m.igraSpremna || m.mecGotov) && m.jaZavrsio) {
            if (const auto bonus = Broj(H::CitajPogSve(poruka), 0, 61))
                m.SuparnikZavrsio(*bonus);
            return;
        }
        // Claims belong to a round in play, and none counts once the match is over.
        if (!m.igraSpremna || m.mecGotov)
            return;
        if (kod == H::Pog) {
            const auto pog = H::CitajPog(poruka);
            if (pog && Vjeruj(Provjera().Pogodak(pog->rijec, pog->poeni, SekundiRunde())))
                m.SuparnikPogodio(pog->rijec, pog->poeni);
        } else if (kod == H::PogSve) {
            const auto pogSve = H::CitajPogSve(poruka);
            // Sent when it was last heard before a stall, at the earliest: what the link held back does not
            // cost the bonus.
            if (pogSve && Vjeruj(Provjera().Zavrsio(pogSve->broj, std::max(0.0, SekundiRunde() - Zastoj()))))
                m.SuparnikZavrsio(pogSve->broj);
        } else if (const auto n = Broj(H::CitajVrIst(poruka), 0, 3)) {
            // The clock-out waits for this count: a wrong one is counted, and the finds believed stand.
            const int vjerovano = Provjera().pogodjeno();
            (void)Vjeruj(Provjera().Isteklo(*n));
            if (!m.mecGotov)
                m.SuparnikuIstekloVrijeme(vjerovano);
        }
    } else if (const auto izl = H::CitajIzl(poruka); izl && izl->razlog == H::izlazakZbogTisine) {
        // The opponent gave up waiting for this player: the match is lost here, not won.
        GreskaVeze();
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
        cuoProvjeru_ = true;
    }
}

void MrezniProtivnik::Cekaj(Korak korak)
{
    korak_ = korak;
    rok_ = mec_->engine().time().gameTime() + rokKoraka;
}

void MrezniProtivnik::ProvjeriRok()
{
    Mec& m = *mec_;
    if (korak_ == Korak::Nista || m.mecGotov)
        return;
    // A round in play has nothing left to wait for.
    if (m.igraSpremna && !m.rundaOdlucena) {
        korak_ = Korak::Nista;
        return;
    }
    if (m.engine().time().gameTime() > rok_) {
        // An opponent whose online check was heard and then went silent may be reconnecting: the silence rule
        // decides about it. The deadline is for one that talks but does not send the step.
        const double sada = m.engine().time().realTime();
        if (cuoProvjeru_ && (!zadnjiPrijem_ || sada - *zadnjiPrijem_ > granicaZastoja)) {
            rok_ = m.engine().time().gameTime() + rokKoraka;
            return;
        }
        korak_ = Korak::Nista;
        GreskaVeze();
    }
}

void MrezniProtivnik::GreskaVeze()
{
    if (provjeraGreske_)
        return;
    // As while the probe blocked the frame: the clock, the timers and the routines stop before it answers.
    mec_->vrijemeAktivno = false;
    mec_->stopRoutines();
    mec_->cancelTimers();
    provjeraGreske_ = provjeraInterneta();
    JaviGresku();
}

void MrezniProtivnik::JaviGresku()
{
    if (!provjeraGreske_->poll())
        return;
    const bool mreza = provjeraGreske_->odgovor().find(NoobHubSlanje::oznakaInterneta) != std::string::npos;
    provjeraGreske_.reset();
    mec_->GreskaUKonekciji(mreza ? serverNedostupan : provjeriteInternet);
}

void MrezniProtivnik::PrimiDioTable()
{
    if (!prijem_.Cijela())
        return;
    for (int w = 1; w <= 3; ++w)
        Put(w) = prijem_.put(w);
    slova = prijem_.slova();
    mec_->PrikaziSlova(slova);
    prijem_.Isprazni();
    Cekaj(Korak::CekaSinh2);
    Posalji(H::Spoji({H::Sinh1, stanje().profil.igracID}));
}

ProvjeraPogodaka& MrezniProtivnik::Provjera()
{
    if (rundaProvjere_ != mec_->runda) {
        rundaProvjere_ = mec_->runda;
        provjera_.NovaRunda({stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3});
    }
    return provjera_;
}

void MrezniProtivnik::Cuo()
{
    const double sada = mec_->engine().time().realTime();
    if (zadnjiPrijem_ && sada - *zadnjiPrijem_ > granicaZastoja)
        zastoj_ = {*zadnjiPrijem_, sada};
    zadnjiPrijem_ = sada;
}

double MrezniProtivnik::Zastoj() const
{
    const double sada = mec_->engine().time().realTime();
    return zastoj_ && sada - zastoj_->second <= prijemPoslijeZastoja ? zastoj_->second - zastoj_->first : 0;
}

double MrezniProtivnik::SekundiRunde() const
{
    return mec_->engine().time().realTime() - mec_->pocetakRunde;
}

bool MrezniProtivnik::Vjeruj(std::optional<ProvjeraPogodaka::Razlog> provjera)
{
    if (!provjera)
        return true;
    Mec& m = *mec_;
    if (static_cast<int>(provjera_.odbijeni().size()) < ProvjeraPogodaka::granica || m.mecGotov)
        return false;
    std::string razlog;
    for (ProvjeraPogodaka::Razlog r : provjera_.odbijeni()) {
        if (!razlog.empty())
            razlog += ',';
        razlog += ProvjeraPogodaka::Tekst(r);
    }
    if (stanje().profil.ulogovan && !stanje().profil.ulogovanKaoGost)
        m.veze().PrijaviVaranje(razlog);
    m.PobjedaProtivVaralice();
    return false;
}

void MrezniProtivnik::ZapocniPocetak()
{
    // A second run would compete for the same two flags, so a repeated Sinh1 or Sinh2 must not
    // start one.
    if (!mec_->routineRunning("Pocetak"))
        mec_->startRoutine(Pocetak(), "Pocetak");
}

platform::Routine MrezniProtivnik::Pocetak()
{
    co_await platform::seconds(0.1);
    while (!pocetakSpreman)
        co_await platform::seconds(0.1);
    pocetakSpreman = false;
    Posalji(H::Spoji({H::Pocni, stanje().profil.igracID}));
    // The other side started when it sent its Pocni: looked for every frame (not every 0.1 s), so that
    // the two clocks start within a frame of the payload's arrival and show the same second.
    while (!primioPocetak)
        co_await platform::nextFrame();
    primioPocetak = false;
    korak_ = Korak::Nista;
    mec_->PocniRundu();
}

void MrezniProtivnik::ObavijestiTisinu(int tisina, bool mojaVeza)
{
    const int trajanje = tisina < 0 ? 0 : mec_->SekundeOdPocetka() - tisina;
    if (trajanje < pocetakObavijesti || mec_->mecGotov) {
        mec_->ObavijestVeze("");
        return;
    }
    const auto it = stanje().tabla.prevod.find(mojaVeza ? "Multi.VracamVezu" : "Multi.ProtivnikSeVraca");
    const std::string tekst = it != stanje().tabla.prevod.end() ? it->second : std::string();
    mec_->ObavijestVeze(tekst + " " + std::to_string(std::max(granicaTisine - trajanje, 0)) + " s");
}

void MrezniProtivnik::IstekaoRok()
{
    mec_->vrijemeAktivno = false;
    if (jaOnline) {
        // Told before this side leaves the room, so that the silent one, back or thawed, counts the match
        // as lost and not as won by this side's leaving.
        if (stanje().veza.server2)
            stanje().veza.server2->sendData(H::Spoji({H::Izl, stanje().profil.igracID, H::izlazakZbogTisine}), NoobHub::Brza::Ne,
                NoobHub::SaProvjerom::Ne);
        mec_->SuparnikNapustio();
        return;
    }
    GreskaVeze();
}

platform::Routine MrezniProtivnik::ProvjeraOnline()
{
    // When the opponent's "Tu" (the own one's echo) stopped coming, in whole seconds since start; -1 while
    // it comes.
    int tisina = -1, mojaTisina = -1, prekinuto = -1;
    for (;;) {
        jaOnline = false;
        protivnikOnline = false;
        if (stanje().veza.server2)
            stanje().veza.server2->sendData(H::Spoji({H::Tu, stanje().profil.igracID}), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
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
            stanje().veza.server2 && stanje().veza.server2->socket_ready) {
            prekinuto = sada;
            stanje().veza.server2->PrekiniVezu("no echo on the match connection");
        }
        ObavijestiTisinu(tisina, mojaTisina >= 0);
        if (tisina < 0 || sada - tisina <= granicaTisine)
            continue;
        IstekaoRok();
        co_return;
    }
}
