// The matchmaking screen.
#include "online/Multiplayer.h"

#include "localization/Jezik.h"

#include "core/Baneri.h"
#include "core/Globals.h"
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

const platform::Color zelena{0.32f, 0.81f, 0.4f, 1};
const platform::Color crvena{1, 0.33f, 0.33f, 1};

std::string Tekst(const char* kljuc)
{
    auto it = Globals::prevod.find(kljuc);
    return it != Globals::prevod.end() ? it->second : std::string{};
}

std::string Posiljalac()
{
    auto it = Globals::pozivZaIgru.find("Posiljalac");
    return it != Globals::pozivZaIgru.end() ? it->second : std::string{};
}

bool SlucajniProtivnik() { return Globals::tipIgreMP == 1; }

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
    brojPokusaja = pocniPonovo ? 1 : std::min(brojPokusaja + 1, 5);
    static constexpr int rasponi[] = {0, 0, 0, 0, 0, 1, 3, 7, 11, 30};
    const int i = brojPokusaja + 4;
    return i >= 0 && i < 10 ? rasponi[i] : 0;
}

void Multiplayer::start()
{
    // The friend gave up the invitation this player sent; invitations to this player are only recorded.
    prisustvo_.Na(std::string(H::OdPr), [this](const PrijemPrisustva::Polja& f) {
        if (f[1] == Globals::igracID) return;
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
    Globals::kartaMeca.clear();
    odustaniTxt->setText(Tekst("MP.Odustani").empty() ? odustaniTxt->text() : Tekst("MP.Odustani"));
    pozadinaStart->setActive(false);
    prijateljOdustao->setActive(false);
    PrazanProtivnik();

    if (!Globals::server2Povezan) {
        Globals::server2 = std::make_shared<NoobHub>();
        Globals::server2Povezan = Globals::server2->setupSocket();
        Globals::server2->clearData();
        NoobHub::BrisiPoruke(NoobHub::Poslate::Da, NoobHub::Unikatne::Da);
        if (Globals::server2Povezan) {
            if (SlucajniProtivnik()) {
                Pretplati();
                Cekanje("MP.Trazim", false);
                PokreniTrazenje();
                PosaljiMO(false);
                timerPokusaj_ = every(10, 10, [this] { PokusajOpet(); });
                timerPonuda_ = after(cekanjeUJeziku, [this] { PonudiDrugo(); });
            } else {
                const bool pozivalac = Globals::tipIgreMP == 2;
                Cekanje(pozivalac ? "MP.CekamPrijatelja" : "MP.CekamPocetak", false);
                Globals::igracStrana = pozivalac;
                Globals::igracSuparnikID = Posiljalac();
                const std::string& ja = Globals::igracID;
                // A pairing request: the hub answers both friends with "MPo" once both are in, and the
                // cards are exchanged in the match room, as after a random pairing.
                Globals::server2->subscribe(pozivalac
                        ? H::KanalPrijatelja(ja, Globals::igracSuparnikID, ja, Globals::igracLevel)
                        : H::KanalPrijatelja(Globals::igracSuparnikID, ja, ja, Globals::igracLevel));
                PokreniTrazenje();
            }
        }
    }

    igrac1ImeTxt->setPlainText(Globals::igracIme);
    igrac1LevelTxt->setText(std::to_string(Globals::igracLevel));
    if (!Globals::igracSlika.empty())
        igrac1Slika->setImage(Globals::igracSlika);
    timerServer1_ = every(0.001, 0.2, [this] { ReceiveDataServer1(); });
}

void Multiplayer::PonudiDrugo()
{
    if (nasaoProtivnika) return;
    Cekanje("Multi.NemaUJeziku", false);
    if (const std::string t = Tekst("MP.Kompjutera"); !t.empty()) racunarTxt->setText(t);
    if (const std::string t = Tekst("Multi.TraziEngleski"); !t.empty()) jezikDugmeTxt->setText(t);
    racunarDugme->element().setActive(static_cast<bool>(igrajProtivRacunara));
    jezikDugme->element().setActive(Globals::jezik != "EN");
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
    Globals::jezik = "EN";
    if (const auto* alfabet = Jezik::Alfabet("EN")) Globals::alfabet = *alfabet;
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
    if (!t.empty())
        cekanjeTxt->setText(t);
    cekanjeTxt->setColor(crveno ? crvena : zelena);
}

void Multiplayer::Pretplati()
{
    Globals::server2->subscribe(H::KanalPretrage(Globals::tipIgre, Globals::jezik, Globals::igracID, Globals::igracLevel));
}

void Multiplayer::PosaljiMO(bool pocniPonovo)
{
    const int raspon = OdrediTrazeniNivoProtivnika(pocniPonovo);
    Globals::server2->sendData(H::ZahtjevMO(Globals::igracID, Globals::igracLevel, raspon), NoobHub::Brza::Da,
        NoobHub::SaProvjerom::Ne);
}

void Multiplayer::PokreniTrazenje()
{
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
    vrijemeTxt->setText(std::to_string(static_cast<int>(vrijeme)));
    if (vrijeme <= 0) {
        vrijemeAkt = false;
        UcitajIgru();
    }
}

void Multiplayer::ReceiveData()
{
    if (!Globals::server2Povezan || !Globals::server2)
        return;
    NoobHub& hub = *Globals::server2;
    hub.receiveData();
    std::vector<std::string> poruke = std::move(hub.poruke);
    hub.poruke.clear();
    const std::string& ja = Globals::igracID;
    for (const std::string& p : poruke) {
        // A pairing counts once, carries its ticket, names this player once and another player once.
        const std::optional<H::PorukaMPo> par = H::CitajMPo(p);
        if (!par || nasaoProtivnika || par->idA == par->idB || (par->idA != ja && par->idB != ja))
            continue;
        const std::string drugi(par->idA == ja ? par->idB : par->idA);
        // A friend match pairs this player with the friend of the invitation only.
        if (!SlucajniProtivnik() && drugi != Globals::igracSuparnikID)
            continue;
        Globals::igracStrana = par->idA == ja;
        Globals::igracSuparnikID = drugi;
        Globals::kartaMeca = par->karta;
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
    if (!Globals::server2Povezan || !Globals::server2)
        return;
    std::shared_ptr<NoobHub> hub = Globals::server2;
    std::erase(hub->poruke, std::string(H::obradjena));
    hub->receiveData();
    const std::string& ja = Globals::igracID;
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
        const bool odDrugog = od == std::string_view(Globals::igracSuparnikID) && od != std::string_view(ja);
        const bool odMene = od == std::string_view(ja);
        const std::optional<H::PorukaIme> ime = H::CitajIme(p);
        if (kod == H::Tu && (odMene || odDrugog)) {
            hub->sendData(H::Spoji({H::Ime, ja, Globals::igracIme, std::to_string(Globals::igracLevel),
                              std::to_string(Globals::igracSlikaNova)}),
                NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
        } else if (ime && odDrugog && !primioIme) {
            Globals::igracSuparnikIme = ime->ime;
            Globals::igracSuparnikLevel = ime->level;
            Globals::igracSuparnikSlikaNova = ime->slika;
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
        if (Globals::server2 != hub)
            return;
    }
}

void Multiplayer::Pocetak()
{
    const std::string& id = Globals::igracSuparnikID;
    const bool gost = H::JeGost(id);
    std::string slika = gost ? praznaProfilSlika : "avatar_" + std::to_string(Globals::igracSuparnikSlikaNova);
    // An avatar this build does not have shows as the empty picture too.
    if (!engine().resources().picture(slika))
        slika = praznaProfilSlika;
    Globals::igracSuparnikSlika = slika;
    igrac2Slika->setImage(slika);
    igrac2ImeTxt->setPlainText(Globals::igracSuparnikIme);
    igrac2LevelTxt->setPlainText(Globals::igracSuparnikLevel);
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
    if (!Globals::server2)
        return;
    if (Globals::tipIgre == 1 || Globals::tipIgre == 2)
        Pretplati();
    Globals::server2->clearData();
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
    if (!Globals::server2)
        co_return;
    Globals::server2->clearData();
    NoobHub::BrisiPoruke(NoobHub::Poslate::Da, NoobHub::Unikatne::Da);
    if (Globals::tipIgre == 1 || Globals::tipIgre == 2)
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
    odustaniDugme->element().setActive(false);
    prijateljOdustao->setActive(true);
    Cekanje("MP.PrijateljOdustao", true);
    co_await platform::seconds(2);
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
    const std::string& ja = Globals::igracID;
    if (SlucajniProtivnik()) {
        if (Globals::server2)
            Globals::server2->sendData(H::Spoji({H::Izl, ja, H::izlazakPrijeMeca}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    } else {
        if (Globals::server)
            Globals::server->sendData(H::Spoji({H::CnGmZ, ja, Posiljalac()}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
        if (Globals::server2)
            Globals::server2->sendData(H::Spoji({H::PrOd, ja}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
    }
}

void Multiplayer::ZatvoriMec()
{
    if (Globals::server2)
        Globals::server2->closeSocket();
    Globals::server2Povezan = false;
    Globals::server2.reset();
}

void Multiplayer::Odustani_Click()
{
    cancelTimers();
    stopRoutines();
    UkloniBaner();
    NapustiMec();
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Multiplayer::UcitajIgru()
{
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
    Globals::serverPovezan = false;
    if (Globals::server) {
        Globals::server->closeSocket();
        Globals::server.reset();
    }
}

void Multiplayer::onResume()
{
    if (!Globals::serverPovezan && Globals::ulogovan) {
        Globals::server = std::make_shared<NoobHub>();
        Globals::serverPovezan = Globals::server->setupSocket();
        if (Globals::serverPovezan)
            Globals::server->subscribe(H::KanalPrisustva(Globals::igracID, Globals::jezik));
    }
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}
