// The matchmaking screen.
#include "online/Multiplayer.h"

#include "localization/Jezik.h"

#include "core/Baneri.h"
#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "core/Konst.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "hub/PozivZaIgruZapis.h"
#include "platform/AdTypes.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"
#include "single/PracenjePrsta.h"
#include "sound/Zvuk.h"

namespace {

using H = HubPoruke;

// The two colours of the waiting text: green while searching or waiting, red when the other side
// gave up.
const platform::Color zelena{0.32f, 0.81f, 0.4f, 1};
const platform::Color crvena{1, 0.33f, 0.33f, 1};

std::string Tekst(const char* kljuc)
{
    auto it = stanje().tabla.prevod.find(kljuc);
    return it != stanje().tabla.prevod.end() ? it->second : std::string{};
}

std::string Posiljalac()
{
    auto it = stanje().drustvo.pozivZaIgru.find("Posiljalac");
    return it != stanje().drustvo.pozivZaIgru.end() ? it->second : std::string{};
}

bool SlucajniProtivnik() { return stanje().mec.tipIgreMP == 1; }

}  // namespace

void Multiplayer::bind(platform::LayoutBinder& b)
{
    b("pozadinaTrazenje", pozadinaTrazenje);
    b("pozadinaStart", pozadinaStart);
    b("prijateljOdustao", prijateljOdustao);
    b("igracPanel", igracPanel);
    b("igrac1ImeTxt", igrac1ImeTxt);
    b("igrac1LevelTxt", igrac1LevelTxt);
    b("igrac1Slika", igrac1Slika);
    b("igrac2ImeTxt", igrac2ImeTxt);
    b("igrac2LevelTxt", igrac2LevelTxt);
    b("igrac2Slika", igrac2Slika);
    b("vrijemeTxt", vrijemeTxt);
    b("cekanjeTxt", cekanjeTxt);
    b("odustaniTxt", odustaniTxt);
    b("odustaniDugme", odustaniDugme);
    b("racunarDugme", racunarDugme);
    b("jezikDugme", jezikDugme);
    b("racunarTxt", racunarTxt);
    b("jezikDugmeTxt", jezikDugmeTxt);
}

int Multiplayer::OdrediTrazeniNivoProtivnika(bool pocniPonovo)
{
    // The attempt runs from 1 to 5 and then stays at 5. Index 5 to 9 gives level ranges 1, 3, 7,
    // 11 and 30, so the search widens with each try: the first call after start allows 1, the
    // second 3, the fifth and later ones 30.
    brojPokusaja = pocniPonovo ? 1 : std::min(brojPokusaja + 1, 5);
    static constexpr int rasponi[] = {0, 0, 0, 0, 0, 1, 3, 7, 11, 30};
    const int i = brojPokusaja + 4;
    return i >= 0 && i < 10 ? rasponi[i] : 0;
}

void Multiplayer::start()
{
    // The friend gave up the invitation this player sent; invitations to this player are only recorded.
    prisustvo_.Na(std::string(H::OdPr), [this](const PrijemPrisustva::Polja& f) {
        if (f[1] == stanje().profil.igracID) return;
        prisustvo_.Prekini();
        startRoutine(PrijateljOdustao(), "PrijateljOdustao");
    });
    prisustvo_.Na(std::string(H::GmZ), [](const PrijemPrisustva::Polja& f) { PozivZaIgruZapis::Primi(f); });
    prisustvo_.Na(std::string(H::CnGmZ), [](const PrijemPrisustva::Polja& f) { PozivZaIgruZapis::Povuci(f); });
    platform::Engine& e = engine();
    PostaviBaner();
    igracPanel->setPosition({igracPanel->position().x, e.screenHeight() < 960 ? -74.0f : -10.0f});
    // Screens taller than 16:9 have a narrower canvas: the cards shrink as the board does.
    for (platform::Element* dio : {igracPanel, pozadinaTrazenje, pozadinaStart})
        PracenjePrsta::OdrediVelicinuPolja(*dio, e.screenWidth(), e.screenHeight());
    odustaniDugme->setAction([this] { TipkaZvuk(); Odustani_Click(); });
    racunarDugme->setAction([this] {
        TipkaZvuk();
        NapustiMec();
        if (igrajProtivRacunara) igrajProtivRacunara(engine());
    });
    jezikDugme->setAction([this] { TipkaZvuk(); TraziNaEngleskom(); });
    SakrijPonudu();

    nasaoProtivnika = primioIme = vrijemeAkt = false;
    brojPokusaja = 0;
    vrijeme = 6;
    stanje().mec.kartaMeca.clear();
    odustaniTxt->setText(Tekst("MP.Odustani").empty() ? odustaniTxt->text() : Tekst("MP.Odustani"));
    pozadinaStart->setActive(false);
    prijateljOdustao->setActive(false);
    PrazanProtivnik();

    if (!stanje().veza.server2Povezan) {
        stanje().veza.server2 = std::make_shared<NoobHub>();
        stanje().veza.server2Povezan = stanje().veza.server2->setupSocket();
        stanje().veza.server2->clearData();
        NoobHub::BrisiPoruke(NoobHub::Poslate::Da, NoobHub::Unikatne::Da);
        if (stanje().veza.server2Povezan) {
            if (SlucajniProtivnik()) {
                Pretplati();
                Cekanje("MP.Trazim", false);
                PokreniTrazenje();
                PosaljiMO(false);
                timerPokusaj_ = every(10, 10, [this] { PokusajOpet(); });
                timerPonuda_ = after(cekanjeUJeziku, [this] { PonudiDrugo(); });
            } else {
                const bool pozivalac = stanje().mec.tipIgreMP == 2;
                Cekanje(pozivalac ? "MP.CekamPrijatelja" : "MP.CekamPocetak", false);
                stanje().mec.igracStrana = pozivalac;
                stanje().mec.igracSuparnikID = Posiljalac();
                const std::string& ja = stanje().profil.igracID;
                // A pairing request: the hub answers both friends with "MPo" once both are in, and the
                // cards are exchanged in the match room, as after a random pairing.
                stanje().veza.server2->subscribe(pozivalac
                        ? H::KanalPrijatelja(ja, stanje().mec.igracSuparnikID, ja, stanje().profil.igracLevel)
                        : H::KanalPrijatelja(stanje().mec.igracSuparnikID, ja, ja, stanje().profil.igracLevel));
                PokreniTrazenje();
            }
        }
    }

    igrac1ImeTxt->setPlainText(stanje().profil.igracIme);
    igrac1LevelTxt->setText(std::to_string(stanje().profil.igracLevel));
    if (!stanje().profil.igracSlika.empty())
        igrac1Slika->setImage(stanje().profil.igracSlika);
    timerServer1_ = every(0.001, 0.2, [this] { ReceiveDataServer1(); });
}

void Multiplayer::PonudiDrugo()
{
    if (nasaoProtivnika) return;
    Cekanje("Multi.NemaUJeziku", false);
    if (const std::string t = Tekst("MP.Kompjutera"); !t.empty()) racunarTxt->setText(t);
    if (const std::string t = Tekst("Multi.TraziEngleski"); !t.empty()) jezikDugmeTxt->setText(t);
    racunarDugme->element().setActive(static_cast<bool>(igrajProtivRacunara));
    jezikDugme->element().setActive(stanje().tabla.jezik != "EN");
}

void Multiplayer::SakrijPonudu()
{
    racunarDugme->element().setActive(false);
    jezikDugme->element().setActive(false);
}

void Multiplayer::TraziNaEngleskom()
{
    // The boards of the match come from the English lists (the other side's language); the interface keeps
    // its own, and the main menu sets the stored language again when the match is over.
    stanje().tabla.jezik = "EN";
    if (const auto* alfabet = Jezik::Alfabet("EN")) stanje().tabla.alfabet = *alfabet;
    SakrijPonudu();
    Cekanje("MP.Trazim", false);
    brojPokusaja = 0;
    PokusajOpet();
    cancelTimer(timerPonuda_);
    timerPonuda_ = after(cekanjeUJeziku, [this] { PonudiDrugo(); });
}

void Multiplayer::PrazanProtivnik()
{
    igrac2Slika->setImage(praznaProfilSlika);
    igrac2ImeTxt->setText("?");
    igrac2LevelTxt->setText("");
    vrijemeTxt->setText("");
}

void Multiplayer::Cekanje(const char* kljuc, bool crveno)
{
    const std::string t = Tekst(kljuc);
    // With no translation the old text stays, but the colour below still changes.
    if (!t.empty())
        cekanjeTxt->setText(t);
    cekanjeTxt->setColor(crveno ? crvena : zelena);
}

void Multiplayer::Pretplati()
{
    stanje().veza.server2->subscribe(H::KanalPretrage(stanje().mec.tipIgre, stanje().tabla.jezik, stanje().profil.igracID, stanje().profil.igracLevel));
}

void Multiplayer::PosaljiMO(bool pocniPonovo)
{
    const int raspon = OdrediTrazeniNivoProtivnika(pocniPonovo);
    stanje().veza.server2->sendData(H::ZahtjevMO(stanje().profil.igracID, stanje().profil.igracLevel, raspon), NoobHub::Brza::Da,
        NoobHub::SaProvjerom::Ne);
}

void Multiplayer::PokreniTrazenje()
{
    // The old timer goes first, so repeated calls do not leave two polls reading one list.
    cancelTimer(timerTrazenje_);
    timerTrazenje_ = every(0.02, 0.02, [this] { ReceiveData(); });
}

void Multiplayer::PokreniKartice()
{
    cancelTimer(timerKartice_);
    timerKartice_ = every(0.02, 0.02, [this] { ReceiveDataIgra(); });
}

void Multiplayer::update()
{
    if (!vrijemeAkt)
        return;
    vrijeme -= static_cast<float>(engine().time().deltaTime());
    // The cast cuts the fraction off: from 6 the label soon shows 5, and it shows 0 during the
    // last second.
    vrijemeTxt->setText(std::to_string(static_cast<int>(vrijeme)));
    if (vrijeme <= 0) {
        // Switched off before the load, so later frames do not request the match screen again.
        vrijemeAkt = false;
        UcitajIgru();
    }
}

void Multiplayer::ReceiveData()
{
    if (!stanje().veza.server2Povezan || !stanje().veza.server2)
        return;
    NoobHub& hub = *stanje().veza.server2;
    hub.receiveData();
    std::vector<std::string> poruke = std::move(hub.poruke);
    hub.poruke.clear();
    const std::string& ja = stanje().profil.igracID;
    for (const std::string& p : poruke) {
        // A pairing counts once, carries its ticket, names this player once and another player once.
        const std::optional<H::PorukaMPo> par = H::CitajMPo(p);
        if (!par || nasaoProtivnika || par->idA == par->idB || (par->idA != ja && par->idB != ja))
            continue;
        const std::string drugi(par->idA == ja ? par->idB : par->idA);
        // A friend match pairs this player with the friend of the invitation only.
        if (!SlucajniProtivnik() && drugi != stanje().mec.igracSuparnikID)
            continue;
        stanje().mec.igracStrana = par->idA == ja;
        stanje().mec.igracSuparnikID = drugi;
        stanje().mec.kartaMeca = par->karta;
        cancelTimer(timerTrazenje_);
        timerTrazenje_ = 0;
        nasaoProtivnika = true;
        // The card exchange gets its own 10 s: a retry that fell due just after the pairing would leave the
        // room while the other side, holding this player's card, goes on to the match alone.
        if (timerPokusaj_ != 0) {
            cancelTimer(timerPokusaj_);
            timerPokusaj_ = every(10, 10, [this] { PokusajOpet(); });
        }
        hub.subscribe(H::KanalMeca(par->soba, ja, par->karta));
        PokreniKartice();
        hub.sendData(H::Spoji({H::Tu, ja}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    }
}

void Multiplayer::ReceiveDataIgra()
{
    if (!stanje().veza.server2Povezan || !stanje().veza.server2)
        return;
    std::shared_ptr<NoobHub> hub = stanje().veza.server2;
    std::erase(hub->poruke, std::string(H::obradjena));
    hub->receiveData();
    const std::string& ja = stanje().profil.igracID;
    for (std::size_t i = 0; i < hub->poruke.size(); ++i) {
        const std::string p = hub->poruke[i];
        const std::string_view kod = H::Kod(p);
        // Only the card exchange's codes are taken here. The other side may already be on the match screen:
        // its first payloads (already acknowledged by the client) wait in the list for the match screen.
        if (kod != H::Tu && kod != H::Ime && kod != H::Izl && kod != H::PrOd)
            continue;
        hub->poruke[i] = H::obradjena;
        // Only the paired opponent (and the own "Tu" echo) moves the exchange; a third id is consumed.
        const std::optional<std::string_view> od = H::Posiljalac(p);
        const bool odDrugog = od == std::string_view(stanje().mec.igracSuparnikID) && od != std::string_view(ja);
        const bool odMene = od == std::string_view(ja);
        const std::optional<H::PorukaIme> ime = H::CitajIme(p);
        if (kod == H::Tu && (odMene || odDrugog)) {
            hub->sendData(H::Spoji({H::Ime, ja, stanje().profil.igracIme, std::to_string(stanje().profil.igracLevel),
                              std::to_string(stanje().profil.igracSlikaNova)}),
                NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
        } else if (ime && odDrugog && !primioIme) {
            stanje().mec.igracSuparnikIme = ime->ime;
            stanje().mec.igracSuparnikLevel = ime->level;
            stanje().mec.igracSuparnikSlikaNova = ime->slika;
            primioIme = true;
            cancelTimer(timerPokusaj_);
            timerPokusaj_ = 0;
            Pocetak();
        } else if (kod == H::Izl && odDrugog) {
            startRoutine(ProtivnikOdustao(), "ProtivnikOdustao");
            return;
        } else if (kod == H::PrOd && odDrugog) {
            startRoutine(PrijateljOdustao(), "PrijateljOdustao");
            return;
        }
        if (stanje().veza.server2 != hub)
            return;
    }
}

void Multiplayer::Pocetak()
{
    const std::string& id = stanje().mec.igracSuparnikID;
    const bool gost = H::JeGost(id);
    std::string slika = gost ? praznaProfilSlika : "avatar_" + std::to_string(stanje().mec.igracSuparnikSlikaNova);
    // An avatar this build does not have shows as the empty picture too.
    if (!engine().resources().picture(slika))
        slika = praznaProfilSlika;
    stanje().mec.igracSuparnikSlika = slika;
    igrac2Slika->setImage(slika);
    igrac2ImeTxt->setPlainText(stanje().mec.igracSuparnikIme);
    igrac2LevelTxt->setPlainText(stanje().mec.igracSuparnikLevel);
    cekanjeTxt->element().setActive(false);
    SakrijPonudu();
    odustaniDugme->element().setPosition({0, -355});
    pozadinaStart->setActive(true);
    vrijemeAkt = true;
}

void Multiplayer::PokusajOpet()
{
    cancelTimer(timerTrazenje_);
    cancelTimer(timerKartice_);
    timerTrazenje_ = timerKartice_ = 0;
    nasaoProtivnika = primioIme = false;
    if (!stanje().veza.server2)
        return;
    if (stanje().mec.tipIgre == 1 || stanje().mec.tipIgre == 2)
        Pretplati();
    stanje().veza.server2->clearData();
    NoobHub::BrisiPoruke(NoobHub::Poslate::Da, NoobHub::Unikatne::Da);
    PokreniTrazenje();
    PosaljiMO(false);
}

platform::Routine Multiplayer::ProtivnikOdustao()
{
    cancelTimers();
    timerTrazenje_ = timerKartice_ = timerServer1_ = timerPokusaj_ = 0;
    nasaoProtivnika = primioIme = vrijemeAkt = false;
    vrijeme = 6;
    pozadinaStart->setActive(false);
    PrazanProtivnik();
    cekanjeTxt->element().setActive(true);
    odustaniDugme->element().setPosition({0, -219});
    Cekanje("MP.ProtivnikOdustao", true);
    co_await platform::seconds(2);

    Cekanje("MP.Trazim", false);
    odustaniDugme->element().setActive(true);
    if (!stanje().veza.server2)
        co_return;
    stanje().veza.server2->clearData();
    NoobHub::BrisiPoruke(NoobHub::Poslate::Da, NoobHub::Unikatne::Da);
    if (stanje().mec.tipIgre == 1 || stanje().mec.tipIgre == 2)
        Pretplati();
    co_await platform::seconds(0.5);

    PokreniTrazenje();
    timerPokusaj_ = every(10, 10, [this] { PokusajOpet(); });
    PosaljiMO(true);
}

platform::Routine Multiplayer::PrijateljOdustao()
{
    UkloniBaner();
    cancelTimers();
    timerTrazenje_ = timerKartice_ = timerServer1_ = timerPokusaj_ = 0;
    vrijemeAkt = false;
    pozadinaStart->setActive(false);
    cekanjeTxt->element().setActive(true);
    // The routine leaves the screen by itself, so the cancel button is hidden meanwhile.
    odustaniDugme->element().setActive(false);
    prijateljOdustao->setActive(true);
    Cekanje("MP.PrijateljOdustao", true);
    co_await platform::seconds(2);
    // Closed before the menu loads, so that the next search opens a new connection.
    ZatvoriMec();
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Multiplayer::onQuit() { PosaljiOdustajanje(); }

void Multiplayer::NapustiMec()
{
    PosaljiOdustajanje();
    ZatvoriMec();
}

void Multiplayer::PosaljiOdustajanje()
{
    const std::string& ja = stanje().profil.igracID;
    if (SlucajniProtivnik()) {
        if (stanje().veza.server2)
            stanje().veza.server2->sendData(H::Spoji({H::Izl, ja, H::izlazakPrijeMeca}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    } else {
        if (stanje().veza.server)
            stanje().veza.server->sendData(H::Spoji({H::CnGmZ, ja, Posiljalac()}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
        if (stanje().veza.server2)
            stanje().veza.server2->sendData(H::Spoji({H::PrOd, ja}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    }
}

void Multiplayer::ZatvoriMec()
{
    if (stanje().veza.server2)
        stanje().veza.server2->closeSocket();
    stanje().veza.server2Povezan = false;
    stanje().veza.server2.reset();
}

void Multiplayer::Odustani_Click()
{
    // Timers and routines stop first, so none of them acts on the connection that NapustiMec
    // closes.
    cancelTimers();
    stopRoutines();
    UkloniBaner();
    NapustiMec();
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Multiplayer::UcitajIgru()
{
    // Globals::server2 stays open on purpose of the flow: the match screen goes on using the same
    // connection.
    UkloniBaner();
    engine().loadScreen(ImenaEkrana::MPClassic);
}

void Multiplayer::TipkaZvuk()
{
    Zvuk::Play(efekat::tipka);
}

void Multiplayer::PostaviBaner() { Baneri::PostaviMultiplayer(engine()); }

void Multiplayer::UkloniBaner() { Baneri::UnistiMultiplayer(); }

void Multiplayer::onPause()
{
    cancelTimers();
    stopRoutines();
    timerTrazenje_ = timerKartice_ = timerServer1_ = timerPokusaj_ = 0;
    vrijemeAkt = false;
    UkloniBaner();
    NapustiMec();
    stanje().veza.serverPovezan = false;
    if (stanje().veza.server) {
        stanje().veza.server->closeSocket();
        stanje().veza.server.reset();
    }
}

void Multiplayer::onResume()
{
    if (!stanje().veza.serverPovezan && stanje().profil.ulogovan) {
        stanje().veza.server = std::make_shared<NoobHub>();
        stanje().veza.serverPovezan = stanje().veza.server->setupSocket();
        if (stanje().veza.serverPovezan)
            stanje().veza.server->subscribe(H::KanalPrisustva(stanje().profil.igracID, stanje().tabla.jezik));
    }
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}
