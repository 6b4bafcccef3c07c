// The single-player screen.
#include "single/Single.h"

#include "core/ImenaEkrana.h"
#include "core/DugmeClass.h"
#include "core/Stanje.h"
#include "core/Utf8.h"
#include "platform/Audio.h"
#include "platform/BuildConfiguration.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "single/IgraVezeZadano.h"
#include "single/PocetakTable.h"
#include "single/PregledMeca.h"
#include "single/PregledRunde.h"
#include "single/VisokiEkran.h"
#include "sound/Zvuk.h"

#include <algorithm>

namespace {

// The caption under `kljuc` in the translation table; the layout's own text stays when it has none.
void Prevedi(platform::Label* label, const char* kljuc)
{
    auto it = stanje().tabla.prevod.find(kljuc);
    if (it != stanje().tabla.prevod.end())
        label->setText(it->second);
}

}  // namespace

// A null argument is replaced by IgraVezeZadano here, so veze_ is set from construction on and the
// methods below call it without a test.
Single::Single(std::unique_ptr<IgraVeze> veze)
    : veze_(veze ? std::move(veze) : std::make_unique<IgraVezeZadano>())
{
}

Single::~Single() = default;

void Single::bind(platform::LayoutBinder& b)
{
    b("rijec1Txt", rijec1Txt);
    b("rijec2Txt", rijec2Txt);
    b("rijec3Txt", rijec3Txt);
    b("rijec1Crta", rijec1Crta);
    b("rijec1Podloga", rijec1Podloga);
    b("rijec2Podloga", rijec2Podloga);
    b("rijec3Podloga", rijec3Podloga);
    b("rijec2Crta", rijec2Crta);
    b("rijec3Crta", rijec3Crta);
    b("vrijemeTxt", vrijemeTxt);
    b("poeniTxt", poeniTxt);
    b("nivoTxt", nivoTxt);
    b("nivoTextTxt", nivoTextTxt);
    b("poeniTextTxt", poeniTextTxt);
    b("svePogodjeno", svePogodjeno);
    b("krajIgre", krajIgre);
    b("krajIgreTxt", krajIgreTxt);
    b("krajIgreButtonTxt", krajIgreButtonTxt);
    b("izlazakIzIgre", izlazakIzIgre);
    b("izlazakTxt", izlazakTxt);
    b("izlazakDaTxt", izlazakDaTxt);
    b("izlazakNeTxt", izlazakNeTxt);
    b("pauzaEkran", pauzaEkran);
    b("pauzaTxt", pauzaTxt);
    b("pauzaButtonTxt", pauzaButtonTxt);
    b("animiraniPoeni", animiraniPoeni);
    b("canvas", canvas);
    b("slovaCanvas", slovaCanvas);
    b("pozivZaIgruEkran", pozivZaIgruEkran);
    b("pozivZaIgruEkranText", pozivZaIgruEkranText);
    b("pozivZaPrijateljstvo", pozivZaPrijateljstvo);
    b("pozvizaPrijateljstvoTxt", pozvizaPrijateljstvoTxt);
    b("dugmePomoc", dugmePomoc);
    b("dugmePomocTxt", dugmePomocTxt);
    b("smetnjaPomoc", smetnjaPomoc);
    b("nagradaPomoc", nagradaPomoc);
    b("krajIgreDugme", krajIgreDugme_);
    b("izlazakDa", izlazakDa_);
    b("izlazakNe", izlazakNe_);
    b("pauzaDugme", pauzaDugme_);
    b("izlazDugme", izlazDugme_);
    b("krajIgreRezultatTxt", krajIgreRezultatTxt_);
    b("pregledRunde", pregledRunde);
    b("pregledMeca", pregledMeca);
    b("pregledIgreDugme", pregledIgreDugme_);
}

void Single::start()
{
    platform::Engine& e = engine();
    PocetakTable::Pocni({.vlasnik = *this, .veze = *veze_, .igra = igra, .pregledMeca = *pregledMeca, .animiraniPoeni = *animiraniPoeni, .pozivZaIgruEkran = pozivZaIgruEkran, .pozivZaPrijateljstvo = pozivZaPrijateljstvo});
    veze_->UnistiBanerGlavnogMenija();
    PracenjePrsta::OdrediVelicinuPolja(*slovaCanvas, e.screenWidth(), e.screenHeight());
    // The level-complete dimming and banner lie over the board and follow its size.
    svePogodjeno->setScale(slovaCanvas->scale());
    VisokiEkran::SrediTablu({.iznad = e.find("rijeciOkvir"),
        .ispod = {&dugmePomoc->element(), &izlazDugme_->element()},
        .tabla = slovaCanvas,
        .preko = {svePogodjeno}});

    krajIgreDugme_->setAction([this] { TipkaZvuk(); KrajIgre_DugmeClick(); });
    izlazakDa_->setAction([this] { TipkaZvuk(); Izlazak_DugmeDA(); });
    izlazakNe_->setAction([this] { TipkaZvuk(); Izlazak_DugmeNE(); });
    pauzaDugme_->setAction([this] { TipkaZvuk(); Pauza_Dugme(); });
    dugmePomoc->setAction([this] { dugmePomocClick(); });
    izlazDugme_->setAction([this] { TipkaZvuk(); PonudiIzlazak(); });
    pregledIgreDugme_->setAction([this] { TipkaZvuk(); pregledMeca->Prikazi({zapis}, false); });
    PracenjePrsta::OdrediVelicinuPolja(pregledMeca->element(), e.screenWidth(), e.screenHeight());

    stanje().profil.poeni = sifra.EncryptInt(0);
    stanje().tabla.vecIzabraneRijeci.clear();

    PostaviJezik();
    Inicijalizacija();
    util.Ucitavanje(e.resources());

    Tabla tabla;
    if (!NapraviTablu(tabla))
        return;
    PrikaziTablu(tabla);

    vrijeme = vrijemePocetno + 1;
    vrijemeAktivno = true;
    igraZavrsena = false;
    nivoZavrsen = false;
    stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
    PrikaziPomoc();
    nivoTxt->setText(std::to_string(nivo));
    poeniTxt->setText("0");
    vrijemeTxt->setText(std::to_string(static_cast<int>(vrijeme)));

    if (stanje().veza.serverPovezan && stanje().veza.server && stanje().profil.ulogovan)
        PokreniVezu();
}

void Single::Inicijalizacija()
{
    pracenje.Inicijalizacija(*slovaCanvas);
    // The configuration delivers the count already encrypted, so it is stored as it comes;
    // PrikaziPomoc decrypts it and therefore runs afterwards.
    pomocKolicina = platform::BuildConfiguration::shared().encrypted("pomocKolicina");
    PrikaziPomoc();
}

void Single::PrikaziPomoc()
{
    const int ostalo = sifra.DecryptInt(pomocKolicina);
    dugmePomocTxt->setText(std::to_string(ostalo));
    // A hint needs one left and a word left to show; a button that cannot give one looks it.
    const bool moze = ostalo > 0 && !(stanje().tabla.rijec1Pog && stanje().tabla.rijec2Pog && stanje().tabla.rijec3Pog);
    dugmePomoc->setUsable(moze);
    dugmePomoc->element().setAlpha(moze ? 1.0f : kPomocUgasena);
}

void Single::PostaviJezik()
{
    Prevedi(nivoTextTxt, "Single.Nivo");
    Prevedi(poeniTextTxt, "Single.Poeni");
    Prevedi(krajIgreTxt, "Single.KrajIgre");
    Prevedi(krajIgreButtonTxt, "Single.KrajIgreButton");
    Prevedi(izlazakTxt, "Single.Izlazak");
    Prevedi(izlazakDaTxt, "Sve.Da");
    Prevedi(izlazakNeTxt, "Sve.Ne");
    Prevedi(pauzaTxt, "Single.Pauza");
    Prevedi(pauzaButtonTxt, "Single.PauzaButton");
    Prevedi(pozivZaIgruEkranText, "PozivZaIgru.U_toku_igre");
    if (auto* t = pregledIgreDugme_->element().find("pregledIgreDugmeTxt"))
        Prevedi(t->get<platform::Label>(), "Pregled.ZadnjaTabla");
}

void Single::PrikaziTablu(const Tabla& tabla)
{
    PracenjePrsta::PrikaziTablu(tabla);
    rijec1Txt->setText(Util::ZamjenaSlova(stanje().tabla.rijec1));
    rijec2Txt->setText(Util::ZamjenaSlova(stanje().tabla.rijec2));
    rijec3Txt->setText(Util::ZamjenaSlova(stanje().tabla.rijec3));
}

// The clock goes first, so in the frame where time runs out the back key and the finger tracking
// below already see a stopped game.
void Single::update()
{
    platform::Engine& e = engine();
    if (vrijemeAktivno) {
        vrijeme -= static_cast<float>(e.time().deltaTime());
        vrijemeTxt->setText(std::to_string(static_cast<int>(vrijeme)));
        // A long frame can carry the time well below zero, and -1.3 would read as -1, so the text
        // is set to 0 outright. Clearing vrijemeAktivno keeps KrajIgre from running again in the
        // next frame.
        if (vrijeme <= 0) {
            vrijemeAktivno = false;
            vrijemeTxt->setText("0");
            KrajIgre();
        }
    }

    if (e.input().backPressed())
        PonudiIzlazak();

    // With the clock stopped, after a lost game or during the count at the end of a level, Korak
    // gets Ceka instead of Boduje.
    const auto podizanje = vrijemeAktivno ? PracenjePrsta::Podizanje::Boduje : PracenjePrsta::Podizanje::Ceka;
    pracenje.Korak(
        e.input(), podizanje, [this] { IspisiRijec(); }, [this] { ObracunajPoene(); });
}

// The question leaves the clock running, so time can still run out while it is open. After game
// over or during the end-of-level count the request is ignored.
void Single::PonudiIzlazak()
{
    if (vrijemeAktivno && !izlazakIzIgre->active())
        izlazakIzIgre->setActive(true);
}

void Single::IspisiRijec()
{
    igra.IspisiTrenutnuRijec(pracenje.Rijec(), *rijec1Txt, *rijec2Txt, *rijec3Txt);
}

void Single::ObracunajPoene()
{
    const int n = Util::ProvjeriRezultat(pracenje.Rijec());
    if (n >= 1 && n <= 3) {
        Zvuk::Play(efekat::pogodjenaRijec);
        const std::string& org = n == 1 ? stanje().tabla.rijec1 : n == 2 ? stanje().tabla.rijec2
                                                                         : stanje().tabla.rijec3;
        const int duzina = static_cast<int>(utf8::length(org));
        sifra.Promijeni(stanje().profil.poeni, duzina);
        zapis.rijeci[n - 1].ja = std::clamp(static_cast<int>(static_cast<float>(vrijemePocetno + 1) - vrijeme), 0, vrijemePocetno);
        platform::Label* crta = n == 1 ? rijec1Crta : n == 2 ? rijec2Crta
                                                             : rijec3Crta;
        platform::Label* txt = n == 1 ? rijec1Txt : n == 2 ? rijec2Txt
                                                           : rijec3Txt;
        platform::Element* podloga = n == 1 ? rijec1Podloga : n == 2 ? rijec2Podloga
                                                                     : rijec3Podloga;
        igra.IscrtajCrticu(*crta, *txt, org, *animiraniPoeni, *canvas, Igra::Strana::Igrac, podloga);
        smetnjaPomoc->setActive(false);
    } else {
        pracenje.PokaziPromasaj();
    }
    poeniTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.poeni)));
    pracenje.OcistiPut();
    IspisiRijec();

    if (n != 0 && stanje().tabla.rijec1Pog && stanje().tabla.rijec2Pog && stanje().tabla.rijec3Pog) {
        Zvuk::Play(efekat::svePogodjeno1Igrac);
        vrijemeAktivno = false;
        svePogodjeno->setActive(true);
        nivoZavrsen = true;
        startRoutine(igra.DodajPoene(static_cast<int>(vrijeme), *poeniTxt, *vrijemeTxt,
                         [this](bool) { SledeciKrug(); }),
            "DodajPoene");
        if (nivo % 30 == 0)
            stanje().tabla.vecIzabraneRijeci.clear();
        if (nivo % 8 == 0) {
            sifra.Promijeni(pomocKolicina, 1);
            nagradaPomoc->setActive(true);
        }
        PrikaziPomoc();
    }
}

// From 60 with step 5, the length reaches 30 at level 7, then goes down by 2 to 20 at level 12,
// then by 1 to 10 at level 22, where it stays. The tests are for equality, so changed starting
// values must still land exactly on 30, 20 and 10.
void Single::SkratiNivo(int& pocetno, int& smanjenje)
{
    pocetno -= smanjenje;
    if (pocetno == 10)
        smanjenje = 0;
    else if (pocetno == 20)
        smanjenje = 1;
    else if (pocetno == 30)
        smanjenje = 2;
}

void Single::SledeciKrug()
{
    stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
    nivoZavrsen = false;
    for (platform::Label* l : {rijec1Txt, rijec2Txt, rijec3Txt})
        l->setColor(bojaSlovaPlava);
    for (platform::Element* e : {rijec1Podloga, rijec2Podloga, rijec3Podloga})
        e->setActive(false);
    for (platform::Label* l : {rijec1Crta, rijec2Crta, rijec3Crta}) {
        l->setText("");
        l->element().setActive(false);
    }

    ++nivo;
    nivoTxt->setText(std::to_string(nivo));
    SkratiNivo(vrijemePocetno, vrijemeSmanjenje);
    vrijeme = vrijemePocetno + 1;

    pracenje.NovaRunda();
    // Nothing of the finished board stays on the new one: neither the hint's path nor a trace begun during
    // the count.
    smetnjaPomoc->setActive(false);
    pracenje.Prekini();
    Tabla tabla;
    if (!NapraviTablu(tabla))
        return;
    PrikaziTablu(tabla);

    nagradaPomoc->setActive(false);
    svePogodjeno->setActive(false);
    vrijemeAktivno = true;
    PrikaziPomoc();
}

bool Single::NapraviTablu(Tabla& tabla)
{
    if (util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, tabla)) {
        zapis = ZapisRunde::Nova(nivo);
        return true;
    }
    // Broken or missing word lists (already logged with the language and the length): a board without
    // words cannot be played, so the player goes back to the menu instead of facing an empty grid.
    vrijemeAktivno = false;
    engine().loadScreen(ImenaEkrana::GlavniMeni);
    return false;
}

void Single::dugmePomocClick()
{
    // Every word found (the level's count is running): there is nothing to show, so nothing is spent.
    if (smetnjaPomoc->active() || (stanje().tabla.rijec1Pog && stanje().tabla.rijec2Pog && stanje().tabla.rijec3Pog))
        return;
    Zvuk::Play(efekat::pomoc);
    sifra.Promijeni(pomocKolicina, -1);
    PrikaziPomoc();
    smetnjaPomoc->setActive(true);
}

void Single::KrajIgre()
{
    veze_->UcitajOglas();
    Zvuk::Play(efekat::partijaIzgubljena);
    vrijemeAktivno = false;
    igraZavrsena = true;
    // The game's result under the message: points and the level reached, with the screen's own captions.
    krajIgreRezultatTxt_->setText(poeniTextTxt->plainText() + " " + std::to_string(sifra.DecryptInt(stanje().profil.poeni)) + "   " + nivoTextTxt->plainText() + " " + std::to_string(nivo));
    // First the words that were not found, traced on the board (the hint's place holds their caption),
    // then the game-over panel.
    smetnjaPomoc->setActive(false);
    pracenje.Prekini();
    dugmePomoc->element().setActive(false);
    zapis.UzmiPuteve();
    pregledRunde->Prikazi(zapis, false, [this] { krajIgre->setActive(true); });
    if (stanje().profil.ulogovan && !stanje().profil.ulogovanKaoGost)
        veze_->PosaljiPoene(TabelaPoena::Single, nivo);
    veze_->DodajOdigranuPartiju();
}

void Single::KrajIgre_DugmeClick()
{
    // The advertisement is not waited for: if it has not loaded, the player goes straight to the
    // menu.
    if (veze_->OglasUcitan())
        veze_->PrikaziOglas();
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Single::Izlazak_DugmeDA()
{
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Single::Izlazak_DugmeNE()
{
    izlazakIzIgre->setActive(false);
}

// Undoes the time scale and the sound pause of onPause. The server link is handled separately, in
// onResume.
void Single::Pauza_Dugme()
{
    pauzaEkran->setActive(false);
    engine().time().setTimeScale(1);
    platform::Audio::shared().poolResumeAll();
}

void Single::TipkaZvuk()
{
    Zvuk::Play(efekat::tipka);
}

void Single::onPause()
{
    Zvuk::Stop(efekat::sve);
    platform::Audio::shared().poolPauseAll();
    // vrijemeAktivno keeps its value during a pause; the clock is held by the time scale alone
    // until Pauza_Dugme sets it back to 1.
    engine().time().setTimeScale(0);
    izlazakIzIgre->setActive(false);
    smetnjaPomoc->setActive(false);
    pauzaEkran->setActive(true);
    ZaustaviVezu();
}

void Single::onResume()
{
    if (!nivoZavrsen)
        PrikaziTablu(util.IzmjesajSlova(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3));
    if (!stanje().veza.serverPovezan && stanje().profil.ulogovan) {
        stanje().veza.serverPovezan = veze_->PonovoPovezi();
        if (stanje().veza.serverPovezan)
            PokreniVezu();
    }
}

// Start the timers only when they are stopped: a second start would overwrite the ids, and
// ZaustaviVezu could no longer cancel the first pair.
void Single::PokreniVezu()
{
    timerPrijem_ = every(0.1, 1.0, [this] { ReceiveDataServer1(); });
    timerVeza_ = every(1.0, 15.0, [this] { OdrzavajVezu(); });
}

void Single::ZaustaviVezu()
{
    cancelTimer(timerPrijem_);
    cancelTimer(timerVeza_);
    timerPrijem_ = timerVeza_ = 0;
    stanje().veza.serverPovezan = false;
    veze_->ZatvoriVezu();
}

void Single::OdrzavajVezu()
{
    veze_->OdrzavajVezu();
}

void Single::ReceiveDataServer1()
{
    veze_->ReceiveDataServer1();
}
