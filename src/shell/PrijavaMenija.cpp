// The main menu's login flow: account and guest login, the wait for both servers, logout, the menu state
// and the presence connection with its timers.
#include "shell/PrijavaMenija.h"

#include "webapi/Baza.h"
#include "webapi/BazaOdgovori.h"
#include "webapi/KartaHuba.h"
#include "webapi/Sesija.h"
#include "core/Stanje.h"
#include "core/ZasticeneVrijednosti.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/Prisustvo.h"
#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/DeviceId.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "shell/AvatariHolder.h"
#include "shell/Dugmad.h"
#include "shell/Profil.h"
#include "shell/RedDugmadi.h"
#include "base/ParseNumber.h"

namespace {
// Seconds between two downloads of the friend requests.
constexpr float razmakZahtjeva = 7200;
}  // namespace

PrijavaMenija::PrijavaMenija(platform::Component& vlasnik, Baza& baza, ZasticeneVrijednosti& sifra, PrijemPrisustva& prisustvo)
    : vlasnik_(vlasnik),
      baza_(baza),
      sifra_(sifra),
      prisustvo_(prisustvo)
{
    prisustvo_.NaSve(std::string(HubPoruke::BI), [this](const Polja& p) { PrimiBI(p); });
    prisustvo_.NaSve(std::string(HubPoruke::PR), [this](const Polja& p) { PrimiPR(p); });
}

void PrijavaMenija::Postavi(const Ekran& ekran, Usluge usluge)
{
    ekran_ = ekran;
    usluge_ = std::move(usluge);
}

void PrijavaMenija::PostaviSliku(const std::string& slika)
{
    if (slika.empty()) return;
    stanje().profil.igracSlika = slika;
    ekran_.slikaBtnSlika->setImage(slika);
}

void PrijavaMenija::OmoguciPrijavu(bool da)
{
    Dugmad::Omoguci(*ekran_.loginBtn, da);
    Dugmad::Omoguci(*ekran_.loginGostBtn, da);
}

void PrijavaMenija::PokreniCekanje()
{
    if (!cekajPovezivanjeAktivno_) vlasnik_.startRoutine(CekajPovezivanje(), "CekajPovezivanje");
}

void PrijavaMenija::PovezivanjeNaServere()
{
    if (stanje().profil.ulogovan) {
        // Back from a game, or a new avatar: only the picture changes.
        if (avatari_) PostaviSliku(avatari_->Slika(stanje().profil.igracSlikaNova));
        return;
    }
    OmoguciPrijavu(false);
    PokreniCekanje();
    vlasnik_.startRoutine(UlogujSe(), "UlogujSe");
}

bool PrijavaMenija::OtvoriPrisustvo()
{
    if (!Prisustvo::Otvori()) return false;
    stanje().veza.serverPovezan = true;
    stanje().veza.povezanSever = true;
    return true;
}

platform::Routine PrijavaMenija::VratiPrisustvo()
{
    while (stanje().profil.ulogovan && !stanje().veza.serverPovezan) {
        if (OtvoriPrisustvo()) {
            PokreniTajmere();
            co_return;
        }
        co_await platform::realSeconds(2);
    }
}

platform::Routine PrijavaMenija::UlogujSe()
{
    const auto zahtjev = baza_.posalji(baza_.Adrese().getDataNovi(stanje().profil.igracIme, stanje().profil.igracSifra, platform::DeviceId::get()));
    co_await *zahtjev;
    const std::string tijelo = zahtjev->odgovor();
    const auto podaci = Profil::CitajPodatke(tijelo);
    // The login holds only with a session and a hub ticket: without them nothing private gets through.
    if (podaci) co_await baza_.OtvoriSesiju(stanje().profil.igracIme, stanje().profil.igracSifra, stanje().profil.automatskoLogovanje);
    if (podaci && Sesija::Aktivna()) co_await KartaHuba::Preuzmi(baza_);
    if (!podaci || !Sesija::Aktivna() || stanje().veza.hubKarta.empty()) {
        Sesija::Zavrsi();
        stanje().profil.ulogovanBaza = false;
        OmoguciPrijavu(true);
        usluge_.poruka(usluge_.prevod(tijelo == BazaOdgovori::NEMA ? "Log.Osnovni.NemaKorisnika" : zahtjev->kljucGreske()));
        co_return;
    }
    Profil::PostaviIzPrijave(*podaci);
    if (avatari_) PostaviSliku(avatari_->Slika(stanje().profil.igracSlikaNova));
    stanje().profil.ulogovanBaza = true;
    if (!stanje().veza.serverPovezan && !OtvoriPrisustvo()) {
        OmoguciPrijavu(true);
        LogoutClick();
        usluge_.poruka(usluge_.prevod("MP.Greska.Greska"));
    }
    if (stanje().profil.automatskoLogovanje) Profil::ZapamtiPrijavu();
}

platform::Routine PrijavaMenija::CekajPovezivanje()
{
    cekajPovezivanjeAktivno_ = true;
    while (!(stanje().veza.povezanSever && stanje().profil.ulogovanBaza))
        co_await platform::seconds(0.1);
    ekran_.coinsTxt->setText(std::to_string(sifra_.DecryptInt(stanje().profil.coins)));
    ekran_.imeTxt->setPlainText(stanje().profil.igracIme);
    PrikaziNivo();
    PostaviSliku(stanje().profil.igracSlika);
    stanje().profil.ulogovan = true;
    if (stanje().veza.serverPovezan)
        PokreniTajmere();
    else if (!vlasnik_.routineRunning("VratiPrisustvo"))
        vlasnik_.startRoutine(VratiPrisustvo(), "VratiPrisustvo");
    const float sada = static_cast<float>(vlasnik_.engine().time().realTime());
    if (!stanje().profil.ulogovanKaoGost && sada - stanje().drustvo.vrijemeZahtjev > razmakZahtjeva) {
        stanje().drustvo.vrijemeZahtjev = sada;
        vlasnik_.startRoutine(baza_.SkiniZahtjeve(true), "SkiniZahtjeve");
    }
    AzurirajDugmice();
    cekajPovezivanjeAktivno_ = false;
}

void PrijavaMenija::LoginGostClick()
{
    // A guest has no session: no request of a former login is signed for it.
    Sesija::Zavrsi();
    PokreniCekanje();
    OmoguciPrijavu(false);
    PostaviSliku(praznaProfilSlikaGost);
    stanje().profil.ulogovanBaza = true;
    if (!stanje().veza.serverPovezan && !OtvoriPrisustvo()) {
        OmoguciPrijavu(true);
        LogoutClick();
        usluge_.poruka(usluge_.prevod("MP.Greska.Greska"));
        return;
    }
    Profil::PostaviGosta();
    stanje().profil.ulogovanKaoGost = true;
}

void PrijavaMenija::LogoutClick()
{
    stanje().profil.ulogovanBaza = stanje().veza.povezanSever = stanje().profil.ulogovan = stanje().profil.ulogovanKaoGost = false;
    stanje().profil.igracIme.clear();
    stanje().profil.igracSifra.clear();
    stanje().profil.automatskoLogovanje = false;
    stanje().drustvo.zahtjevi.clear();
    Sesija::Zavrsi();
    Prisustvo::Zatvori();
    ekran_.RewardedOglas->setActive(false);
    AzurirajDugmice();
    Profil::ZaboraviPrijavu();
    ekran_.pozivZaPrijateljstvo->setActive(false);
}

void PrijavaMenija::PrikaziNivo()
{
    const std::string rijec = usluge_.prevod("Stat.Level");
    ekran_.levelTxt->setText((rijec.empty() ? std::string() : rijec + " ") + std::to_string(stanje().profil.igracLevel));
}

void PrijavaMenija::AzurirajDugmice()
{
    const bool da = stanje().profil.ulogovan;
    OmoguciPrijavu(!da);
    // Logged in, the two login buttons are gone rather than greyed.
    ekran_.loginBtn->element().setActive(!da);
    ekran_.loginGostBtn->element().setActive(!da);
    for (platform::Button* dugme : {ekran_.igraca2Btn, ekran_.tabelaBtn, ekran_.slikaBtn, ekran_.kupiBtn, ekran_.logoutBtn})
        Dugmad::Omoguci(*dugme, da);
    ekran_.slikaBtn->element().setActive(da);
    ekran_.coinsOkvir->setActive(da);
    ekran_.levelOkvir->setActive(da);
    ekran_.shareButton->element().setActive(da);
    ekran_.pozivZaIgruBtn->element().setActive(da && !stanje().profil.ulogovanKaoGost);
    RedDugmadi::Centriraj({&ekran_.tabelaBtn->element(), &ekran_.kupiBtn->element(), &ekran_.pozivZaIgruBtn->element(), &ekran_.shareButton->element()},
        razmakIkona);
    if (da) {
        usluge_.pokreniOglas();
        return;
    }
    ZaustaviTajmere();
    Prisustvo::Zatvori();
    ekran_.onlineTxt->setText("OFFLINE");
    ekran_.onlineTxt->setColor({sivaOffline, sivaOffline, sivaOffline, 1});
}

void PrijavaMenija::PokreniTajmere()
{
    ZaustaviTajmere();
    tajmerPrijem_ = vlasnik_.every(0.001, 0.05, [this] { prisustvo_.ReceiveData(); });
    tajmerBrojIgraca_ = vlasnik_.every(0.001, 20, [this] { ZahtjevZaBrojIgraca(); });
}

void PrijavaMenija::ZaustaviTajmere()
{
    vlasnik_.cancelTimer(tajmerPrijem_);
    vlasnik_.cancelTimer(tajmerBrojIgraca_);
    tajmerPrijem_ = tajmerBrojIgraca_ = 0;
    usluge_.zaustaviOglas();
}

void PrijavaMenija::ZahtjevZaBrojIgraca()
{
    if (stanje().veza.server) stanje().veza.server->sendData(HubPoruke::ZahtjevBI(stanje().tabla.jezik), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
}

void PrijavaMenija::PrimiBI(const Polja& polja)
{
    if (polja.size() < 4) return;
    // The counts go into markup, so only numbers are shown.
    const auto naHubu = base::parseNumber<int>(polja[1]), uJeziku = base::parseNumber<int>(polja[3]);
    if (naHubu && uJeziku) {
        ekran_.onlineTxt->setColor({1, 1, 1, 1});
        ekran_.onlineTxt->setText("<color=yellow>" + usluge_.prevod("Main.Online") + " " + std::to_string(*uJeziku) + " / </color><color=orange>" +
            std::to_string(*naHubu) + "</color>");
    }
    if (const auto verzija = base::parseNumber<int>(polja[2])) stanje().veza.verzijaServera = *verzija;
}

void PrijavaMenija::PrimiPR(const Polja& polja)
{
    stanje().drustvo.prijateljiOnline.clear();
    if (polja.size() < 2) return;
    std::string_view lista = polja[1];
    for (std::size_t pocetak = 0;;) {
        const std::size_t kraj = lista.find(HubPoruke::razdvajacIds, pocetak);
        stanje().drustvo.prijateljiOnline.emplace_back(lista.substr(pocetak, kraj == std::string_view::npos ? lista.npos : kraj - pocetak));
        if (kraj == std::string_view::npos) break;
        pocetak = kraj + 1;
    }
}
