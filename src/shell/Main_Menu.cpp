// The main menu: binding, start-up, captions, layout fit and the way to the modes.
#include "shell/Main_Menu.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "core/Iskustvo.h"
#include "core/ImenaEkrana.h"
#include "core/KljuceviPrefs.h"
#include "core/Konst.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/Prisustvo.h"
#include "localization/IzborJezika.h"
#include "localization/Jezik.h"
#include "localization/Tastatura.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"
#include "platform/Preferences.h"
#include "platform/Toggle.h"
#include "shell/AvatariHolder.h"
#include "shell/OcjenaPrefs.h"
#include "shell/PorukaDijalog.h"
#include "shell/Profil.h"
#include "single/PracenjePrsta.h"
#include "sound/Zvuk.h"
#include "base/ParseNumber.h"

#include <cmath>
#include <utility>

namespace {

// Caption labels and their translation keys ("loginTxt" is composed of two keys and set apart).
constexpr std::pair<const char*, const char*> kNatpisi[] = {
    {"prviIgracTxt", "Main.1Igrac"},
    {"drugiIgracTxt", "Main.2Igraca"},
    {"loginGostTxt", "Main.LoginGost"},
    {"logoutTxt", "Main.LogoutFB"},
    {"izlazakTxt", "Main.IzlazakIzIgre"},
    {"izlazakDaTxt", "Sve.Da"},
    {"updateText1But", "Sve.Da"},
    {"izlazakNeTxt", "Sve.Ne"},
    {"updateText2But", "Sve.Ne"},
    {"mpClassicTxt", "MP.Classic"},
    {"mpClassic2Txt", "MP.Classic"},
    {"cpuClassic", "MP.Classic"},
    {"mpFunTxt", "MP.Fun"},
    {"mpFun2Txt", "MP.Fun"},
    {"cpuFun", "MP.Fun"},
    {"mpPrijateljTxt", "MP.Prijatelj"},
    {"mpIzadjiTxt", "Sve.Izadji"},
    {"mpIzadji2Txt", "Sve.Izadji"},
    {"statIzadjiTxt", "Sve.Izadji"},
    {"kupiIzadjiTxt", "Sve.Izadji"},
    {"tabIzlazTxt", "Sve.Izadji"},
    {"cpuIzadji", "Sve.Izadji"},
    {"statLevelTxt", "Stat.Level"},
    {"statXPTxt", "Stat.XPPoeni"},
    {"kupiResetTxt", "Kupi.Reset"},
    {"kupiKupiTxt", "Kupi.Kupi"},
    {"tabSingleTxt", "Tabela.Single"},
    {"tabMultiTxt", "Tabela.Multi"},
    {"tabMojNajboljiTxt", "Tabela.MojRezultat"},
    {"tabPoeniTxt", "Tabela.Poeni"},
    {"tabDnevniTxt", "Tabela.Dnevni"},
    {"tabSedmicniTxt", "Tabela.Sedmicni"},
    {"tabMjesecniTxt", "Tabela.Mjesecni"},
    {"tabUkupnoTxt", "Tabela.Ukupno"},
    {"tabPorukaBazaTxt", "Tabela.PorukaBaza"},
    {"pomocPocetakTekst", "Pomoc.Pocetak"},
    {"pomocIgraciTekst", "Pomoc.Igraci"},
    {"pozivZaIgruText", "PozivZaIgru.Text"},
    {"pozivZaIgruPrihvatiTxt", "PozivZaIgru.Prihvati"},
    {"pozivZaIgruOdbijTxt", "PozivZaIgru.Odbij"},
    {"updateText1", "Update.Text1"},
    {"updateText2", "Update.Text2"},
    {"ocijeniText", "Ocijeni.Text"},
    {"ocijeniSada", "Ocijeni.Sada"},
    {"ocijeniKasnije", "Ocijeni.Kasnije"},
    {"ocijeniNeprikazuj", "Ocijeni.Neprikazuj"},
    {"RewardedOglasTxt", "Main.OglasText"},
    {"RewardedOglasDugmeTxt", "Sve.Da"},
    {"nemaPrijateljaTxt", "Main.NemaPrijatelja"},
    {"nemaPrijatelja2Txt", "Main.NemaPrijatelja2"},
    {"cpuProtiv", "MP.Kompjutera"},
    {"cpuPocni", "MP.Start"},
    {"cpuNivo", "MP.CpuLevel"},
    {"pozvizaPrijateljstvoTxt", "Main.PozivZaPrijateljstvo"},
};

// Zastave by the flag index of Jezik (EN, NJ, FR, SR, HR).
constexpr const char* kZastave[] = {"zastava_EN", "zastava_NJ", "zastava_FR", "zastava_SR", "zastava_HR"};

}  // namespace

Main_Menu::Main_Menu() = default;
Main_Menu::~Main_Menu() = default;

void Main_Menu::bind(platform::LayoutBinder& b)
{
    b("multiplayerMeni", multiplayerMeni);
    b("biranjeJezika", biranjeJezika);
    b("izlazakIzIgre", izlazakIzIgre);
    b("statistikaMeni", statistikaMeni);
    b("kupiMeni", kupiMeni);
    b("pozivZaIgru", pozivZaIgru);
    b("tastatura", tastatura);
    b("tast", tast);
    b("update", update_);
    b("ocijeniIgru", ocijeniIgru);
    b("tabela", tabela);
    b("pomocPocetak", pomocPocetak);
    b("pomocIgraci", pomocIgraci);
    b("porukaDijalog", porukaDijalog);
    b("RewardedOglas", RewardedOglas);
    b("RewardedOglasNagrada", RewardedOglasNagrada);
    b("poljeitipkeCanvas", poljeitipkeCanvas);
    b("tastaturaCanvas", tastaturaCanvas);
    b("logovanje", logovanje);
    b("pozivZaPrijateljstvo", pozivZaPrijateljstvo);
    b("loginBtn", loginBtn);
    b("loginGostBtn", loginGostBtn);
    b("logoutBtn", logoutBtn);
    b("igrac1Btn", igrac1Btn);
    b("igraca2Btn", igraca2Btn);
    b("tabelaBtn", tabelaBtn);
    b("slikaBtn", slikaBtn);
    b("slikaBtn", slikaBtnSlika);
    b("kupiBtn", kupiBtn);
    b("jezikBtn", jezikBtn);
    b("jezikBtn", zastava);
    b("pozivZaIgruBtn", pozivZaIgruBtn);
    b("shareButton", shareButton);
    b("btnShare", btnShare);
    b("zvukMuzikaBtn", zvukMuzikaBtn);
    b("zvukEfektiBtn", zvukEfektiBtn);
    b("coinsTxt", coinsTxt);
    b("coinsOkvir", coinsOkvir);
    b("levelOkvir", levelOkvir);
    b("gornjaTraka", gornjaTraka);
    b("imeTxt", imeTxt);
    b("levelTxt", levelTxt);
    b("onlineTxt", onlineTxt);
    b("loginTxt", loginTxt);
    b("porukaDijalog/text", porukaDijalogTxt);
    b("nagradaTxt", nagradaTxt);
    prijava_.Postavi({.loginBtn = loginBtn, .loginGostBtn = loginGostBtn, .logoutBtn = logoutBtn, .igraca2Btn = igraca2Btn, .tabelaBtn = tabelaBtn, .slikaBtn = slikaBtn, .kupiBtn = kupiBtn, .pozivZaIgruBtn = pozivZaIgruBtn, .shareButton = shareButton, .coinsOkvir = coinsOkvir, .levelOkvir = levelOkvir, .RewardedOglas = RewardedOglas, .pozivZaPrijateljstvo = pozivZaPrijateljstvo, .coinsTxt = coinsTxt, .imeTxt = imeTxt, .levelTxt = levelTxt, .onlineTxt = onlineTxt, .slikaBtnSlika = slikaBtnSlika},
        {.poruka = [this](const std::string& tekst) { PrikaziPoruku(tekst); },
            .prevod = &Main_Menu::Prevod,
            .pokreniOglas = [this] { PokreniOglasTajmer(); },
            .zaustaviOglas = [this] {
                cancelTimer(tajmerOglas_);
                tajmerOglas_ = 0; }});
    natpisi_.clear();
    for (const auto& [ime, kljuc] : kNatpisi) {
        platform::Label* label = nullptr;
        b(ime, label);
        natpisi_.emplace_back(label, kljuc);
    }
}

float Main_Menu::FaktorVelicine(int sirina, int visina) { return PracenjePrsta::FaktorVisine(sirina, visina); }

void Main_Menu::OdrediVelicinuPolja()
{
    PracenjePrsta::OdrediVelicinuPolja(*poljeitipkeCanvas, engine().screenWidth(), engine().screenHeight());
    PracenjePrsta::OdrediVelicinuPolja(*tastaturaCanvas, engine().screenWidth(), engine().screenHeight());
    // Shrunk about the middle, the menu would leave a band above the top bar: the bar keeps its laid-out
    // distance to the screen's top edge instead.
    const float s = poljeitipkeCanvas->scale().y;
    if (s < 1) gornjaTraka->setPosition({0, platform::Engine::kCanvasHeight / 2 * (1 / s - 1)});
}

void Main_Menu::start()
{
    platform::Engine& e = engine();
    // The menu is shown: its banner (a panel the start-up opens hides it again; it takes the language
    // whenever the language is set) and the rewarded video's handlers.
    Baneri::PostaviMainMenu(e);
    PretplatiOglas();
    OdrediVelicinuPolja();
    Ocjena = ocijeniIgru->get<OcjenaPrefs>();
    prijava_.PostaviAvatare(AvatariHolder::instance ? AvatariHolder::instance : e.findComponent<AvatariHolder>(AvatariHolder::imeObjekta));
    e.time().setTimeScale(1);
    e.setNeverSleep(true);
    PoveziDugmad();
    if (stanje().uredjaj.prvoStartovanje) PrvoStartovanje();

    MuzikaPrefs::StanjeDugmica(*zvukMuzikaBtn, *zvukEfektiBtn);
    Zvuk::MuzikaPlay();
    Zvuk::Stop(efekat::sve);
    if (stanje().veza.server2) {
        stanje().veza.server2->closeSocket();
        stanje().veza.server2Povezan = false;
        stanje().veza.server2.reset();
    }
    ProvjeraJezika();
    PostaviJezik();
    AzurirajDugmice();
    if (stanje().profil.automatskoLogovanje) PovezivanjeNaServere();
    startOK_ = true;
    prijava_.PokreniCekanje();
    if (auto it = stanje().drustvo.pozivZaIgru.find("Aktivan"); it != stanje().drustvo.pozivZaIgru.end() && it->second == "1") {
        stanje().mec.tipIgre = base::parseNumber<int>(stanje().drustvo.pozivZaIgru["TipIgre"]).value_or(0);
        stanje().mec.tipIgreMP = 3;
        pozivZaIgru->setActive(true);
    }
    if (OcjenaPrefs::VrijemeZaPoruku()) ocijeniIgru->setActive(true);
    // A match offered the store for an empty power-up.
    if (std::exchange(stanje().mec.otvoriProdavnicu, false) && stanje().profil.ulogovan) kupiMeni->setActive(true);
    if (!stanje().drustvo.zahtjevi.empty() && !stanje().profil.ulogovanKaoGost) pozivZaPrijateljstvo->setActive(true);
}

void Main_Menu::PrvoStartovanje()
{
    stanje().uredjaj.prvoStartovanje = false;
    engine().time().setTargetFrameRate(60);
    OcjenaPrefs::Check();
    muzikaPrefs.UcitajPrefs();
    Profil::UcitajZapamcenuPrijavu();
    stanje().drustvo.vrijemeZahtjev = -7200;
}

void Main_Menu::ProvjeraJezika()
{
    platform::Preferences& prefs = platform::Preferences::shared();
    if (prefs.hasKey(KljuceviPrefs::jezik)) {
        stanje().tabla.jezik = prefs.getString(KljuceviPrefs::jezik, "");
        Jezik::PostaviJezik(engine().resources());
        if (!stanje().uredjaj.odgledanPrviVideo) pomocPocetak->setActive(true);
    } else {
        biranjeJezika->setActive(true);
    }
}

void Main_Menu::PoveziDugmad()
{
    Jezik::postaviZastavu = [this](int indeks) {
        if (indeks >= 0 && indeks < static_cast<int>(std::size(kZastave))) zastava->setImage(kZastave[indeks]);
    };
    if (auto* izbor = biranjeJezika->get<IzborJezika>()) izbor->zatvoren = [this] { PostaviJezik(); };
    if (auto* gost = tastatura->get<Tastatura>()) {
        gost->provjeriIme = [](std::string_view ime) { return Profil::ProvjeriIme(ime); };
        gost->loginGost = [this] { LoginGostClick(); };
    }
    baza.pozivZaPrijateljstvo = [this] { pozivZaPrijateljstvo->setActive(true); };

    const auto klik = [this](platform::Button* dugme, std::function<void()> akcija) {
        dugme->setAction([this, akcija = std::move(akcija)] {
            TipkaZvuk();
            akcija();
        });
    };
    klik(igrac1Btn, [this] { Button_1Igrac_Click(); });
    klik(igraca2Btn, [this] { Button_2Igraca_Click(); });
    klik(loginGostBtn, [this] { tastatura->setActive(true); });
    klik(loginBtn, [this] { PrikaziPrijavu(); });
    klik(logoutBtn, [this] { LogoutClick(); });
    klik(jezikBtn, [this] { biranjeJezika->setActive(true); });
    klik(slikaBtn, [this] { statistikaMeni->setActive(true); });
    klik(tabelaBtn, [this] { tabela->setActive(true); });
    klik(kupiBtn, [this] { kupiMeni->setActive(true); });
    klik(shareButton, [this] { ShareButtonClick(); });
    // The envelope: the friend requests waiting (its badge counts them).
    klik(pozivZaIgruBtn, [this] {
        if (platform::Element* lista = engine().find("listaZahtjeva")) lista->setActive(true);
    });
    const std::pair<const char*, std::function<void()>> ostala[] = {
        {"izlazakDa", [this] { IzlazakIzIgre_ButtonDA(); }},
        {"izlazakNe", [this] { izlazakIzIgre->setActive(false); }},
        {"RewardedOglasDugme", [this] { PrikaziRewardedOglas(); }},
        {"nagradaOK", [this] { RewardOglasNagradaClick(); }},
        {"updateNe", [this] { update_->setActive(false); }},
        {"pomocPocetak/dugme", [this] { OdgledanVideoClick(1); }},
        {"pomocIgraci/dugme", [this] { OdgledanVideoClick(2); }},
        {"mpIzadji", [this] { multiplayerMeni->setActive(false); }},
        {"statIzadji", [this] { statistikaMeni->setActive(false); }},
        {"kupiIzadji", [this] { kupiMeni->setActive(false); }},
        {"tabIzlaz", [this] { tabela->setActive(false); }},
    };
    for (const auto& [ime, akcija] : ostala)
        if (auto* dugme = engine().findComponent<platform::Button>(ime)) klik(dugme, akcija);
    zvukMuzikaBtn->clearListeners();
    zvukEfektiBtn->clearListeners();
    zvukMuzikaBtn->addListener([this](bool) { ZvukBtnClick("muzika"); });
    zvukEfektiBtn->addListener([this](bool) { ZvukBtnClick("efekti"); });
}

void Main_Menu::PrikaziPrijavu()
{
    logovanje->setActive(true);
}

void Main_Menu::ReceiveData() { prisustvo_.ReceiveData(); }

void Main_Menu::onPause()
{
    prijava_.ZaustaviTajmere();
    Prisustvo::Zatvori();
    Baneri::SakrijMainMenu();
}

void Main_Menu::onResume()
{
    tabela->setActive(false);
    if (!stanje().veza.serverPovezan && startOK_ && stanje().profil.ulogovan && Prisustvo::Otvori()) {
        stanje().veza.serverPovezan = true;
        prijava_.PokreniTajmere();
    }
    if (startOK_ && stanje().profil.ulogovan) PokreniOglasTajmer();
    Baneri::PrikaziMainMenu();
}

void Main_Menu::update()
{
    // The back key asks about quitting only while none of the panels in PanelOtvoren is open.
    if (engine().input().backPressed() && !PanelOtvoren()) izlazakIzIgre->setActive(true);
}

bool Main_Menu::PanelOtvoren() const
{
    // The exit question is itself in the list, so a second press of the back key does not open it
    // again.
    for (const platform::Element* panel : {tastatura, tast, biranjeJezika, logovanje, izlazakIzIgre})
        if (panel->active()) return true;
    return false;
}

void Main_Menu::PostaviJezik()
{
    for (const auto& [label, kljuc] : natpisi_)
        if (auto it = stanje().tabla.prevod.find(kljuc); it != stanje().tabla.prevod.end()) label->setText(it->second);
    if (!stanje().tabla.prevod.empty()) loginTxt->setText(Prevod("Main.LoginFB") + " /\n" + Prevod("Main.LoginFB2"));
    if (!stanje().uredjaj.odgledanPrviVideo) pomocPocetak->setActive(true);
    const std::string& j = stanje().tabla.jezik;
    const int slika = j == "EN" ? 0 : j == "NJ" ? 1
        : j == "SR"                             ? 2
        : j == "HR"                             ? 3
        : j == "FR"                             ? 4
                                                : -1;
    if (slika >= 0) btnShare->setImage(btnShareSlika[slika]);
    if (const int indeks = Jezik::IndeksZastave(j); indeks >= 0) zastava->setImage(kZastave[indeks]);
    if (stanje().profil.ulogovan) prijava_.PrikaziNivo();
    Baneri::Oglasi(engine());  // the banner on the screen changes to the new language
    // The hub counts a player under the language of the presence channel: a new language takes a new
    // channel (a connection keeps its one), and the online line shows the counts at once.
    if (stanje().veza.serverPovezan && stanje().veza.server &&
        stanje().veza.server->kanal != HubPoruke::KanalPrisustva(stanje().profil.igracID, stanje().tabla.jezik)) {
        Prisustvo::Zatvori();
        stanje().veza.serverPovezan = prijava_.OtvoriPrisustvo();
        ZahtjevZaBrojIgraca();
    }
}

void Main_Menu::Button_1Igrac_Click()
{
    // Taken down before the next screen loads; onDestroy does it too, for the other ways out of
    // the menu.
    Baneri::UnistiMainMenu();
    engine().loadScreen(ImenaEkrana::Single);
}

void Main_Menu::Button_2Igraca_Click()
{
    stanje().veza.server2Povezan = false;
    if (stanje().veza.verzijaServera > Konst::verzijaIgre)
        update_->setActive(true);
    else
        multiplayerMeni->setActive(true);
    if (!stanje().uredjaj.odgledanDrugiVideo) pomocIgraci->setActive(true);
}

void Main_Menu::IzlazakIzIgre_ButtonDA() { engine().quit(); }

void Main_Menu::ZvukBtnClick(std::string_view dugme)
{
    if (dugme == "muzika")
        stanje().uredjaj.zvukMuzika = zvukMuzikaBtn->isOn() ? 1 : 0;
    else
        stanje().uredjaj.zvukEfekti = zvukEfektiBtn->isOn() ? 1 : 0;
    muzikaPrefs.SnimiPrefs();
    Zvuk::MuzikaPlay();
}

void Main_Menu::TipkaZvuk() { Zvuk::Play(efekat::tipka); }

// The number picks the panel to close: 1 is pomocPocetak, any other value pomocIgraci.
void Main_Menu::OdgledanVideoClick(int a)
{
    muzikaPrefs.SnimiOdgledanVideo(a);
    (a == 1 ? pomocPocetak : pomocIgraci)->setActive(false);
}

void Main_Menu::PrikaziPoruku(const std::string& tekst)
{
    // Without a PorukaDijalog component on the element the message is dropped.
    if (auto* dijalog = porukaDijalog->get<PorukaDijalog>())
        dijalog->Prikazi(tekst);
}

std::string Main_Menu::Prevod(const char* kljuc)
{
    auto it = stanje().tabla.prevod.find(kljuc);
    return it == stanje().tabla.prevod.end() ? std::string() : it->second;
}

void Main_Menu::OdrediXP() { Iskustvo::OdrediXP(); }

// Undoes what start left outside this object. Without the last line, a language change could call
// the flag callback on a menu that no longer exists.
void Main_Menu::onDestroy()
{
    Baneri::UnistiMainMenu();
    OdjaviOglas();
    Jezik::postaviZastavu = nullptr;
}
