// The match core: set-up, the per-frame step (clock, back key, tracing) and scoring.
#include "online/Mec.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "core/Utf8.h"
#include "online/ZavrsiliSteNivoMP.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/LayoutBinder.h"
#include "platform/Picture.h"
#include "single/IgraVezeZadano.h"
#include "single/PocetakTable.h"
#include "single/PregledMeca.h"
#include "single/VisokiEkran.h"
#include "sound/Zvuk.h"

#include <cassert>

namespace {

// The caption under `kljuc` in the translation table; the layout's own text stays when it has none.
void Prevedi(platform::Label* label, const char* kljuc)
{
    auto it = stanje().tabla.prevod.find(kljuc);
    if (it != stanje().tabla.prevod.end())
        label->setText(it->second);
}

const std::string& Rijec(int n)
{
    assert(n >= 1 && n <= 3 && "words are numbered 1 to 3");
    return n == 1 ? stanje().tabla.rijec1 : n == 2 ? stanje().tabla.rijec2
                                                   : stanje().tabla.rijec3;
}

}  // namespace

Mec::Mec(std::unique_ptr<Protivnik> protivnik, std::unique_ptr<IgraVeze> veze)
    : protivnik_(std::move(protivnik)),
      veze_(veze ? std::move(veze) : std::make_unique<IgraVezeZadano>()),
      smetnje_(*this, *this, sifra, *protivnik_, *veze_),
      runde_({.vlasnik = *this, .ekran = *this, .tok = *this, .smetnje = smetnje_, .protivnik = *protivnik_, .veze = *veze_, .sifra = sifra, .pracenje = pracenje, .igra = igra})
{
    assert(protivnik_ && "a match needs an opponent");
}

Mec::~Mec() = default;

void Mec::bind(platform::LayoutBinder& b)
{
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        b("rijec" + n + "Txt", rijecTxt[i]);
        b("rijec" + n + "Crta", rijecCrta[i]);
        b("rijec" + n + "SupTxt", rijecSupTxt[i]);
        b("rijec" + n + "SupCrta", rijecSupCrta[i]);
        b("rijec" + n + "Podloga", rijecPodloga[i]);
        b("rijec" + n + "SupPodloga", rijecSupPodloga[i]);
    }
    b("vrijemeTxt", vrijemeTxt);
    b("poeniTxt", poeniTxt);
    b("poeniSupTxt", poeniSupTxt);
    b("igrac1PobjedeTxt", igrac1PobjedeTxt);
    b("igrac2PobjedeTxt", igrac2PobjedeTxt);
    b("rundaTxt", rundaTxt);
    b("rundaTextTxt", rundaTextTxt);
    b("igrac1ImeTxt", igrac1ImeTxt);
    b("igrac2ImeTxt", igrac2ImeTxt);
    b("igrac1LevelTxt", igrac1LevelTxt);
    b("igrac2LevelTxt", igrac2LevelTxt);
    b("igrac1Slika", igrac1Slika);
    b("igrac2Slika", igrac2Slika);
    b("svePogodjeno", svePogodjeno);
    b("cekanje", cekanje);
    b("cekanjeTxt", cekanjeTxt);
    b("obavijestVeze", obavijestVeze);
    b("obavijestVezeTxt", obavijestVezeTxt);
    b("izlazakIzIgre", izlazakIzIgre);
    b("izlazakTxt", izlazakTxt);
    b("izlazakDaTxt", izlazakDaTxt);
    b("izlazakNeTxt", izlazakNeTxt);
    b("blokirajEkran", blokirajEkran);
    b("protivnikNapustio", protivnikNapustio);
    b("protivnikNapustioTxt", protivnikNapustioTxt);
    b("greskaUKonekciji", greskaUKonekciji);
    b("greskaUKonekcijiTxt", greskaUKonekcijiTxt);
    b("prekinutaIgra", prekinutaIgra);
    b("prekinutaIgraTxt", prekinutaIgraTxt);
    b("nemaZalihe", nemaZalihe);
    b("nemaZaliheTxt", nemaZaliheTxt);
    b("nemaZaliheDaTxt", nemaZaliheDaTxt);
    b("nemaZaliheNeTxt", nemaZaliheNeTxt);
    b("nemaZaliheDa", nemaZaliheDa_);
    b("nemaZaliheNe", nemaZaliheNe_);
    b("funPanel", funPanel);
    b("funPanelCanvas", funPanelCanvas);
    for (std::size_t i = 0; i < pojacanja.size(); ++i) {
        const std::string ime = pojacanja[i].ime;
        b("dugme" + ime, dugmad[i]);
        b("broj" + ime, brojevi[i]);
        b("smetnja" + ime, paneliSmetnji[i]);
    }
    b("blokirajSmetnje", blokirajSmetnje);
    b("krater", krater);
    b("pozivZaIgruEkran", pozivZaIgruEkran);
    b("pozivZaIgruEkranText", pozivZaIgruEkranText);
    b("pozivZaPrijateljstvo", pozivZaPrijateljstvo);
    b("animiraniPoeni", animiraniPoeni);
    b("canvas", canvas);
    b("slovaCanvas", slovaCanvas);
    b("gornjiPanel", gornjiPanel);
    b("pregledRunde", pregledRunde);
    b("pregledMeca", pregledMeca);
    b("pregledMecaDugme", pregledMecaDugme);
    b("izlazakDa", izlazakDa_);
    b("izlazakNe", izlazakNe_);
    b("izlazDugme", izlazDugme_);
    b("protivnikNapustioDugme", protivnikNapustioDugme_);
    b("greskaDugme", greskaDugme_);
    b("prekinutaIgraDugme", prekinutaIgraDugme_);
    b("ButtonKraj", krajDugme);
}

void Mec::start()
{
    platform::Engine& e = engine();
    PocetakTable::Pocni({.vlasnik = *this, .veze = *veze_, .igra = igra, .pregledMeca = *pregledMeca, .animiraniPoeni = *animiraniPoeni, .pozivZaIgruEkran = pozivZaIgruEkran, .pozivZaPrijateljstvo = pozivZaPrijateljstvo});
    veze_->UnistiBanerMultiplayera();
    // The panels that lie over the board shrink with it.
    for (platform::Element* dio : {slovaCanvas, funPanelCanvas, gornjiPanel, svePogodjeno, cekanje, blokirajEkran,
             &pregledMeca->element()})
        PracenjePrsta::OdrediVelicinuPolja(*dio, e.screenWidth(), e.screenHeight());
    VisokiEkran::SrediTablu({.iznad = gornjiPanel->find("rijeciOkvir"),
        .ispod = {&izlazDugme_->element(), funPanelCanvas},
        .tabla = slovaCanvas,
        .preko = {svePogodjeno, cekanje, blokirajEkran}});

    izlazakDa_->setAction([this] { TipkaZvuk(); IzlazakIzIgre_DugmeDA(); });
    izlazakNe_->setAction([this] { TipkaZvuk(); IzlazakIzIgre_DugmeNE(); });
    izlazDugme_->setAction([this] { TipkaZvuk(); if (!izlazakIzIgre->active()) izlazakIzIgre->setActive(true); });
    protivnikNapustioDugme_->setAction([this] { TipkaZvuk(); ProtivnikNapustio_DugmeOK(); });
    greskaDugme_->setAction([this] { TipkaZvuk(); GreskaUKonekciji_Click(); });
    prekinutaIgraDugme_->setAction([this] { TipkaZvuk(); PrekinutaIgra_DugmeOK(); });
    krajDugme->setAction([this] { TipkaZvuk(); KrajIgre(); });
    for (const OpisPojacanja& p : pojacanja)
        dugmad[static_cast<std::size_t>(p.vrsta)]->setAction([this, &p] {
            if (p.napad)
                smetnje_.Ispali(SmetnjaPojacanja(p.vrsta));
            else
                smetnje_.Ispali_Pomoc();
        });
    pregledMecaDugme->get<platform::Button>()->setAction([this] { TipkaZvuk(); runde_.PrikaziPregledMeca(); });
    pregledMecaDugme->setActive(false);
    nemaZaliheDa_->setAction([this] { TipkaZvuk(); smetnje_.NemaZalihe_DugmeDA(); });
    nemaZaliheNe_->setAction([this] { TipkaZvuk(); nemaZalihe->setActive(false); });
    if (auto* panel = svePogodjeno->getInChildren<ZavrsiliSteNivoMP>()) {
        panel->nagrada = [this] { return protivnik_->NagradaPobjede(); };
        panel->sacuvaj = [this] { veze_->PosaljiData(); };
    }

    stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
    stanje().profil.poeni = sifra.EncryptInt(0);
    stanje().mec.pobjeda = 0;
    stanje().mec.protivnikNapustio = false;
    runda = 1;
    vrijeme = 61;

    Inicijalizacija();
    PostaviJezik();
    PrikaziIgrace();
    cekanje->setActive(true);
    blokirajEkran->setActive(true);
    funPanel->setActive(stanje().mec.tipIgre == 2);

    if (stanje().veza.serverPovezan && stanje().veza.server && stanje().profil.ulogovan)
        PokreniVezu();

    stanje().tabla.vecIzabraneRijeci.clear();
    util.Ucitavanje(e.resources());
    mr = {};
    protivnik_->Pocni(*this);
    protivnik_->NovaRunda();
}

void Mec::Inicijalizacija()
{
    pracenje.Inicijalizacija(*slovaCanvas);
    krater->setActive(false);
    smetnje_.ProvjeriStanjeDugmica();
}

void Mec::PostaviJezik()
{
    Prevedi(rundaTextTxt, "Multi.Runda");
    Prevedi(cekanjeTxt, "Multi.CekamProtivnika");
    Prevedi(izlazakTxt, "Multi.Izlazak");
    Prevedi(izlazakDaTxt, "Sve.Da");
    Prevedi(izlazakNeTxt, "Sve.Ne");
    Prevedi(protivnikNapustioTxt, "Multi.ProtivnikNapustio");
    Prevedi(prekinutaIgraTxt, "Multi.PrekinutaIgra");
    Prevedi(greskaUKonekcijiTxt, "Multi.GreskaKonekcija");
    Prevedi(pozivZaIgruEkranText, "PozivZaIgru.U_toku_igre");
    Prevedi(nemaZaliheTxt, "MP.NemaZalihe");
    Prevedi(nemaZaliheDaTxt, "Sve.Da");
    Prevedi(nemaZaliheNeTxt, "Sve.Ne");
    if (auto* t = svePogodjeno->find("krajIgreButonTxt"))
        Prevedi(t->get<platform::Label>(), "Multi.KrajIgreButton");
    if (auto* t = pregledMecaDugme->find("pregledMecaDugmeTxt"))
        Prevedi(t->get<platform::Label>(), "Pregled.Runde");
}

void Mec::PrikaziIgrace()
{
    // Names come from players: plain text, never markup.
    igrac1ImeTxt->setPlainText(stanje().profil.igracIme);
    igrac2ImeTxt->setPlainText(stanje().mec.igracSuparnikIme);
    // A long name (twelve Cyrillic letters) shrinks to its place beside the picture.
    for (platform::Label* ime : {igrac1ImeTxt, igrac2ImeTxt})
        ime->fitWidth(velicinaImena, najmanjaVelicinaImena);
    igrac1LevelTxt->setText(std::to_string(stanje().profil.igracLevel));
    igrac2LevelTxt->setPlainText(stanje().mec.igracSuparnikLevel);
    if (!stanje().profil.igracSlika.empty())
        igrac1Slika->setImage(stanje().profil.igracSlika);
    if (!stanje().mec.igracSuparnikSlika.empty())
        igrac2Slika->setImage(stanje().mec.igracSuparnikSlika);
    poeniTxt->setText("0");
    poeniSupTxt->setText("0");
    igrac1PobjedeTxt->setText("0");
    igrac2PobjedeTxt->setText("0");
    rundaTxt->setText(std::to_string(runda));
    vrijemeTxt->setText("60");
}

bool Mec::NapraviTablu()
{
    mr = {};
    if (util.IzborRijeci(stanje().tabla.rijec1, stanje().tabla.rijec2, stanje().tabla.rijec3, mr))
        return true;
    // Broken or missing word lists (already logged with the language and the length): no board, no round.
    vrijemeAktivno = false;
    engine().loadScreen(ImenaEkrana::GlavniMeni);
    return false;
}

void Mec::UbaciSlovaUMrezu()
{
    // A new board: the last round's review gives way.
    pregledRunde->element().setActive(false);
    PracenjePrsta::PrikaziTablu(mr);
    PrikaziRijeci();
}

void Mec::PrikaziSlova(std::string_view slova)
{
    // One character per tile, so a received letter cannot form a markup tag.
    pregledRunde->element().setActive(false);
    const std::vector<std::string> znakovi = utf8::split(slova);
    for (std::size_t k = 1; k <= 25 && k <= znakovi.size(); ++k)
        PracenjePrsta::Dugme(static_cast<int>(k)).objText->setText("<b>" + Util::ZamjenaSlova(znakovi[k - 1]) + "</b>");
    PrikaziRijeci();
}

void Mec::PrikaziRijeci()
{
    for (int i = 0; i < 3; ++i) {
        // The words may come from the other player: shown as they stand.
        rijecTxt[i]->setPlainText(Util::ZamjenaSlova(Rijec(i + 1)));
        rijecSupTxt[i]->setPlainText(rijecTxt[i]->text());
    }
}

void Mec::update()
{
    protivnik_->PocetakKadra();
    platform::Engine& e = engine();
    if (vrijemeAktivno) {
        vrijeme -= static_cast<float>(e.time().deltaTime());
        vrijemeTxt->setText(std::to_string(static_cast<int>(vrijeme)));
        if (vrijeme <= 0) {
            vrijemeAktivno = false;
            vrijemeTxt->setText("0");
            protivnik_->MojeVrijemeIsteklo(pogodjenoJa);
            blokirajEkran->setActive(true);
            smetnje_.IskljuciSmetnje();
            startRoutine(runde_.IstekloVrijeme(), "IstekloVrijeme");
        }
    }

    if (e.input().backPressed() && !izlazakIzIgre->active())
        izlazakIzIgre->setActive(true);

    const auto podizanje = vrijemeAktivno ? PracenjePrsta::Podizanje::Boduje : PracenjePrsta::Podizanje::Ceka;
    pracenje.Korak(
        e.input(), podizanje, [this] { runde_.IspisiRijec(); }, [this] { ObracunajPoene(); });
}

void Mec::ObracunajPoene()
{
    const int n = Util::ProvjeriRezultat(pracenje.Rijec());
    int dobijeno = 0;
    if (n >= 1 && n <= 3) {
        Zvuk::Play(efekat::pogodjenaRijec);
        dobijeno = Util::PoeniRijeci(Rijec(n));
        runde_.ZabiljeziPogodak(n);
        sifra.Promijeni(stanje().profil.poeni, dobijeno);
        igra.IscrtajCrticu(*rijecCrta[n - 1], *rijecTxt[n - 1], Rijec(n), *animiraniPoeni, *canvas, Igra::Strana::Igrac,
            rijecPodloga[n - 1]);
    } else {
        pracenje.PokaziPromasaj();
    }
    poeniTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.poeni)));
    pracenje.OcistiPut();
    runde_.IspisiRijec();
    if (n < 1 || n > 3)
        return;

    Panel(Pojacanje::Pomoc).setActive(false);
    ++pogodjenoJa;
    protivnik_->JaPogodio(n, dobijeno);

    if (stanje().tabla.rijec1Pog && stanje().tabla.rijec2Pog && stanje().tabla.rijec3Pog) {
        jaZavrsio = true;
        vrijemeAktivno = false;
        ++stanje().mec.pobjeda;
        igrac1PobjedeTxt->setText(std::to_string(stanje().mec.pobjeda));
        const int bonus = static_cast<int>(vrijeme);
        poeniTxt->setText(std::to_string(sifra.Promijeni(stanje().profil.poeni, bonus)));
        protivnik_->JaZavrsio(bonus);
        runde_.ZavrsiRundu(stanje().mec.pobjeda >= 3 ? PobjedaKraj : PobjedaRunda);
    }
}

void Mec::TipkaZvuk()
{
    Zvuk::Play(efekat::tipka);
}
