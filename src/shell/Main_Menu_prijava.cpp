// The main menu's login: account and guest login, the wait for both servers, logout, the menu state, the
// presence connection and its poll, pause and resume.
#include "shell/Main_Menu.h"

#include "core/Baneri.h"
#include "webapi/BazaOdgovori.h"
#include "webapi/KartaHuba.h"
#include "webapi/Sesija.h"
#include "core/Stanje.h"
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

void Main_Menu::PostaviSliku(const std::string& slika)
{
    if (slika.empty()) return;
    stanje().profil.igracSlika = slika;
    slikaBtnSlika->setImage(slika);
}

void Main_Menu::OmoguciPrijavu(bool da)
{
    Dugmad::Omoguci(*loginBtn, da);
    Dugmad::Omoguci(*loginGostBtn, da);
}

void Main_Menu::PokreniCekanje()
{
    // A failed account login leaves the wait running, so the next attempt joins it instead of
    // starting a second one.
    if (!cekajPovezivanjeAktivno_) startRoutine(CekajPovezivanje(), "CekajPovezivanje");
}

void Main_Menu::PovezivanjeNaServere()
{
    if (stanje().profil.ulogovan) {
        // Back from a game, or a new avatar: only the picture changes.
        if (avatari_) PostaviSliku(avatari_->Slika(stanje().profil.igracSlikaNova));
        return;
    }
    OmoguciPrijavu(false);
    PokreniCekanje();
    startRoutine(UlogujSe(), "UlogujSe");
}

bool Main_Menu::OtvoriPrisustvo()
{
    if (!Prisustvo::Otvori()) return false;
    stanje().veza.serverPovezan = true;
    stanje().veza.povezanSever = true;
    return true;
}

platform::Routine Main_Menu::VratiPrisustvo()
{
    while (stanje().profil.ulogovan && !stanje().veza.serverPovezan) {
        if (OtvoriPrisustvo()) {
            PokreniTajmere();
            co_return;
        }
        co_await platform::realSeconds(2);
    }
}

platform::Routine Main_Menu::UlogujSe()
{
    const auto zahtjev = baza.posalji(baza.Adrese().getDataNovi(stanje().profil.igracIme, stanje().profil.igracSifra, platform::DeviceId::get()));
    co_await *zahtjev;
    const std::string tijelo = zahtjev->odgovor();
    const auto podaci = Profil::CitajPodatke(tijelo);
    // The login holds only with a session and a hub ticket: without them nothing private gets through.
    if (podaci) co_await baza.OtvoriSesiju(stanje().profil.igracIme, stanje().profil.igracSifra, stanje().profil.automatskoLogovanje);
    if (podaci && Sesija::Aktivna()) co_await KartaHuba::Preuzmi(baza);
    if (!podaci || !Sesija::Aktivna() || stanje().veza.hubKarta.empty()) {
        Sesija::Zavrsi();
        stanje().profil.ulogovanBaza = false;
        OmoguciPrijavu(true);
        PrikaziPoruku(Prevod(tijelo == BazaOdgovori::NEMA ? "Log.Osnovni.NemaKorisnika" : zahtjev->kljucGreske()));
        co_return;
    }
    Profil::PostaviIzPrijave(*podaci);
    if (avatari_) PostaviSliku(avatari_->Slika(stanje().profil.igracSlikaNova));
    stanje().profil.ulogovanBaza = true;
    if (!stanje().veza.serverPovezan && !OtvoriPrisustvo()) {
        OmoguciPrijavu(true);
        LogoutClick();
        PrikaziPoruku(Prevod("MP.Greska.Greska"));
    }
    if (stanje().profil.automatskoLogovanje) Profil::ZapamtiPrijavu();
}

platform::Routine Main_Menu::CekajPovezivanje()
{
    cekajPovezivanjeAktivno_ = true;
    while (!(stanje().veza.povezanSever && stanje().profil.ulogovanBaza))
        co_await platform::seconds(0.1);
    coinsTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.coins)));
    imeTxt->setPlainText(stanje().profil.igracIme);
    PrikaziNivo();
    PostaviSliku(stanje().profil.igracSlika);
    stanje().profil.ulogovan = true;
    if (stanje().veza.serverPovezan)
        PokreniTajmere();
    else if (!routineRunning("VratiPrisustvo"))
        startRoutine(VratiPrisustvo(), "VratiPrisustvo");
    const float sada = static_cast<float>(engine().time().realTime());
    if (!stanje().profil.ulogovanKaoGost && sada - stanje().drustvo.vrijemeZahtjev > razmakZahtjeva) {
        stanje().drustvo.vrijemeZahtjev = sada;
        startRoutine(baza.SkiniZahtjeve(true), "SkiniZahtjeve");
    }
    AzurirajDugmice();
    cekajPovezivanjeAktivno_ = false;
}

void Main_Menu::LoginGostClick()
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
        PrikaziPoruku(Prevod("MP.Greska.Greska"));
        return;
    }
    Profil::PostaviGosta();
    stanje().profil.ulogovanKaoGost = true;
}

void Main_Menu::LogoutClick()
{
    stanje().profil.ulogovanBaza = stanje().veza.povezanSever = stanje().profil.ulogovan = stanje().profil.ulogovanKaoGost = false;
    stanje().profil.igracIme.clear();
    stanje().profil.igracSifra.clear();
    stanje().profil.automatskoLogovanje = false;
    stanje().drustvo.zahtjevi.clear();
    Sesija::Zavrsi();
    Prisustvo::Zatvori();
    RewardedOglas->setActive(false);
    AzurirajDugmice();
    Profil::ZaboraviPrijavu();
    pozivZaPrijateljstvo->setActive(false);
}

void Main_Menu::PrikaziNivo()
{
    const std::string rijec = Prevod("Stat.Level");
    levelTxt->setText((rijec.empty() ? std::string() : rijec + " ") + std::to_string(stanje().profil.igracLevel));
}

void Main_Menu::AzurirajDugmice()
{
    const bool da = stanje().profil.ulogovan;
    OmoguciPrijavu(!da);
    // Logged in, the two login buttons are gone rather than greyed.
    loginBtn->element().setActive(!da);
    loginGostBtn->element().setActive(!da);
    for (platform::Button* dugme : {igraca2Btn, tabelaBtn, slikaBtn, kupiBtn, logoutBtn})
        Dugmad::Omoguci(*dugme, da);
    slikaBtn->element().setActive(da);
    coinsOkvir->setActive(da);
    levelOkvir->setActive(da);
    shareButton->element().setActive(da);
    pozivZaIgruBtn->element().setActive(da && !stanje().profil.ulogovanKaoGost);
    RedDugmadi::Centriraj({&tabelaBtn->element(), &kupiBtn->element(), &pozivZaIgruBtn->element(), &shareButton->element()},
        razmakIkona);
    if (da) {
        PokreniOglasTajmer();
        return;
    }
    ZaustaviTajmere();
    Prisustvo::Zatvori();
    onlineTxt->setText("OFFLINE");
    onlineTxt->setColor({sivaOffline, sivaOffline, sivaOffline, 1});
}

void Main_Menu::PokreniTajmere()
{
    // Keeps a repeated call from leaving two polls running, but also cancels the video timer, so
    // PokreniOglasTajmer has to come after this method.
    ZaustaviTajmere();
    tajmerPrijem_ = every(0.001, 0.05, [this] { ReceiveData(); });
    tajmerBrojIgraca_ = every(0.001, 20, [this] { ZahtjevZaBrojIgraca(); });
}

void Main_Menu::ZaustaviTajmere()
{
    cancelTimer(tajmerPrijem_);
    cancelTimer(tajmerBrojIgraca_);
    cancelTimer(tajmerOglas_);
    tajmerPrijem_ = tajmerBrojIgraca_ = tajmerOglas_ = 0;
}

void Main_Menu::ZahtjevZaBrojIgraca()
{
    if (stanje().veza.server) stanje().veza.server->sendData(HubPoruke::ZahtjevBI(stanje().tabla.jezik), NoobHub::Brza::Ne, NoobHub::SaProvjerom::Ne);
}

void Main_Menu::ReceiveData() { prisustvo_.ReceiveData(); }

void Main_Menu::PrimiBI(const Polja& polja)
{
    if (polja.size() < 4) return;
    // The counts go into markup, so only numbers are shown.
    const auto naHubu = base::parseNumber<int>(polja[1]), uJeziku = base::parseNumber<int>(polja[3]);
    if (naHubu && uJeziku) {
        onlineTxt->setColor({1, 1, 1, 1});
        onlineTxt->setText("<color=yellow>" + Prevod("Main.Online") + " " + std::to_string(*uJeziku) + " / </color><color=orange>" +
            std::to_string(*naHubu) + "</color>");
    }
    if (const auto verzija = base::parseNumber<int>(polja[2])) stanje().veza.verzijaServera = *verzija;
}

void Main_Menu::PrimiPR(const Polja& polja)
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

// Leaves ulogovan alone, which is how onResume knows there is a login to restore.
void Main_Menu::onPause()
{
    ZaustaviTajmere();
    Prisustvo::Zatvori();
    Baneri::SakrijMainMenu();
}

void Main_Menu::onResume()
{
    tabela->setActive(false);
    if (!stanje().veza.serverPovezan && startOK_ && stanje().profil.ulogovan && Prisustvo::Otvori()) {
        stanje().veza.serverPovezan = true;
        PokreniTajmere();
    }
    if (startOK_ && stanje().profil.ulogovan) PokreniOglasTajmer();
    Baneri::PrikaziMainMenu();
}
