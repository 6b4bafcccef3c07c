// The leaderboard panel.
#include "social/Tabela.h"

#include "social/Drustvo.h"
#include "platform/LayoutBinder.h"
#include "social/TabelaOdgovor.h"
#include "core/Stanje.h"
#include "hub/AvatarSlika.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "sound/Zvuk.h"

#include <cctype>

namespace {
constexpr platform::Color zuta{1, 0.92f, 0.016f, 1};
constexpr platform::Color izabrano{1, 0.83f, 0.23f, 1};
constexpr platform::Color neizabrano{0.18f, 0.25f, 0.53f, 1};
constexpr platform::Color natpisIzabranog{0x3b / 255.0f, 0x23 / 255.0f, 0, 1};
constexpr double nikad = -75;
constexpr const char* bezRezultata = "\u2013";
}  // namespace

void Tabela::awake()
{
    platform::LayoutBinder n(element());
    for (int r = 0; r < redovaNaStrani; ++r) {
        const std::string red = "red" + std::to_string(r) + "/";
        n(red + "txtRBroj", redovi_[r].txtRBroj);
        n(red + "txtIme", redovi_[r].txtIme);
        n(red + "txtPoeni", redovi_[r].txtPoeni);
        n(red + "txtPobjede", redovi_[r].txtPobjede);
        n(red + "imgSlika", redovi_[r].imgSlika);
    }
    n("mojNajboljiPoeni", mojNajboljiPoeni);
    n("mojNajboljiNivo", mojNajboljiNivo);
    n("tabMojNajboljiTxt", mojNajboljiTxt);
    n("tabNivoTxt", nivoTxt);
    n("porukaBaza", porukaBaza);
    n("tabPorukaBazaTxt", porukaBazaTxt);
    n("tabPrazno", prazno);
    n("tabPraznoTxt", praznoTxt);
    n("btnLijevo", btnLijevo);
    n("btnDesno", btnDesno);
    n("tabSingle", tabele_[0]);
    n("tabMulti", tabele_[1]);
    n("tabDnevni", periodi_[0]);
    n("tabSedmicni", periodi_[1]);
    n("tabMjesecni", periodi_[2]);
    n("tabUkupno", periodi_[3]);
    if (n.failed()) return fail(n.message());
    for (int i = 0; i < 2; ++i) Drustvo::Klik(tabele_[i], [this, i] { KojaTabelaClick(i + 1); });
    for (int i = 0; i < 4; ++i) Drustvo::Klik(periodi_[i], [this, i] { KojiPeriodClick(i + 1); });
    Drustvo::Klik(btnLijevo, [this] { DugmeLijevoClick(); });
    Drustvo::Klik(btnDesno, [this] { DugmeDesnoClick(); });
}

void Tabela::onEnable()
{
    for (Red& r : redovi_) r.imgSlika->element().setActive(false);
    Drustvo::SakrijBaner();
    Drustvo::Prevedi(mojNajboljiTxt, "Tabela.MojRezultat");
    Drustvo::Prevedi(praznoTxt, "Tabela.Prazno");
    Ucitaj();
}

void Tabela::onDisable() { Drustvo::PrikaziBaner(); }

std::string Tabela::Kljuc() const
{
    std::string jezik = stanje().tabla.jezik;
    for (char& c : jezik) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return jezik + std::to_string(kojaTabela) + std::to_string(kojiPeriod);
}

// A load runs under one name, so that a tab press stops the one that runs.
void Tabela::Ucitaj()
{
    stopRoutine("PrimiPoene");
    startRoutine(PrimiPoene(), "PrimiPoene");
}

void Tabela::KojaTabelaClick(int tabela)
{
    kojaTabela = tabela;
    Ucitaj();
}

void Tabela::KojiPeriodClick(int period)
{
    kojiPeriod = period;
    Ucitaj();
}

void Tabela::IzlazakClick()
{
    stopRoutine("PrimiPoene");
    element().setActive(false);
}

void Tabela::BrisiTabelu()
{
    for (auto* niz : {&tabelaRB, &tabelaID, &tabelaIme, &tabelaPoeni, &tabelaPobjede, &tabelaSlika})
        for (std::string& s : *niz) s.clear();
    tabelaVelicina = 0;
}

platform::Routine Tabela::PrimiPoene()
{
    Drustvo::Prevedi(porukaBazaTxt, "Tabela.PorukaBaza");
    prazno->setActive(false);
    BrisiTabelu();
    tabelaPozicija = 0;
    const std::string kljuc = Kljuc();
    Drustvo::Prevedi(nivoTxt, kojaTabela == 2 ? "Tabela.Pobjeda" : "Tabela.Nivo");
    // The chosen tab is bright with the dark caption of the yellow buttons; the others white on blue.
    auto oboji = [](platform::Button& tab, bool izabran) {
        tab.element().get<platform::Picture>()->setColor(izabran ? izabrano : neizabrano);
        if (auto* natpis = tab.element().getInChildren<platform::Label>())
            natpis->setColor(izabran ? natpisIzabranog : platform::Color::white());
    };
    for (int i = 0; i < 2; ++i) oboji(*tabele_[i], kojaTabela == i + 1);
    for (int i = 0; i < 4; ++i) oboji(*periodi_[i], kojiPeriod == i + 1);
    PopuniTabelu(1);
    const double t = engine().time().realTime();
    auto vrijeme = stanje().drustvo.vrijemeTabela.find(kljuc);
    const double zadnje = vrijeme == stanje().drustvo.vrijemeTabela.end() ? nikad : vrijeme->second;
    std::string tijelo;
    if (zadnje == nikad || t - zadnje >= vazenje || !stanje().drustvo.dataTabela.contains(kljuc)) {
        porukaBaza->setActive(true);
        auto zahtjev = baza.posalji(baza.Adrese().getPoeni(stanje().profil.igracID, kojaTabela, kojiPeriod, stanje().tabla.jezik));
        co_await *zahtjev;
        tijelo = zahtjev->tijelo();
        // A failed download or a broken answer is not kept: the next opening asks again.
        if (zahtjev->neuspjeh() || !Prikazi(tijelo)) {
            Drustvo::Prevedi(porukaBazaTxt, "Tabela.Greska");
            co_return;
        }
        stanje().drustvo.vrijemeTabela[kljuc] = static_cast<float>(engine().time().realTime());
        stanje().drustvo.dataTabela[kljuc] = tijelo;
    } else if (!Prikazi(stanje().drustvo.dataTabela[kljuc])) {
        porukaBaza->setActive(true);
        Drustvo::Prevedi(porukaBazaTxt, "Tabela.Greska");
        co_return;
    }
    porukaBaza->setActive(false);
}

bool Tabela::Prikazi(const std::string& tijelo)
{
    const std::optional<TabelaOdgovor> o = TabelaOdgovor::Citaj(tijelo);
    if (!o) return false;
    // The own row is always there: a dash while the player has no result on this board.
    const bool imaMoj = !o->mojiPoeni.empty();
    mojNajboljiPoeni->setPlainText(imaMoj ? o->mojiPoeni : bezRezultata);
    mojNajboljiNivo->setPlainText(imaMoj && !o->mojNivo.empty() ? o->mojNivo : bezRezultata);
    mojNajboljiTxt->element().setActive(true);
    tabelaVelicina = static_cast<int>(o->redovi.size());
    prazno->setActive(tabelaVelicina == 0);
    for (int i = 1; i <= tabelaVelicina; ++i) {
        const TabelaOdgovor::Red& r = o->redovi[i - 1];
        tabelaRB[i] = std::to_string(i) + ".";
        tabelaID[i] = tabelaIme[i] = r.id;
        tabelaPoeni[i] = r.poeni;
        tabelaPobjede[i] = r.pobjede;
        tabelaSlika[i] = r.slika;
    }
    PopuniTabelu(1);
    return true;
}

void Tabela::PopuniTabelu(int p)
{
    for (int r = 0; r < redovaNaStrani; ++r) {
        const int s = p + r;
        Red& red = redovi_[r];
        const bool ima = s < slotova;
        const bool moj = ima && !tabelaID[s].empty() && tabelaID[s] == stanje().profil.igracID;
        const platform::Color boja = moj ? zuta : platform::Color::white();
        for (platform::Label* l : {red.txtRBroj, red.txtIme, red.txtPoeni, red.txtPobjede}) l->setColor(boja);
        red.txtRBroj->setPlainText(ima ? tabelaRB[s] : "");
        red.txtIme->setPlainText(ima ? tabelaIme[s] : "");
        red.txtPoeni->setPlainText(ima ? tabelaPoeni[s] : "");
        red.txtPobjede->setPlainText(ima ? tabelaPobjede[s] : "");
        const bool slika = ima && !tabelaID[s].empty();
        red.imgSlika->element().setActive(slika);
        if (slika) AvatarSlika::Postavi(engine(), *red.imgSlika, tabelaSlika[s]);
    }
    ProvjeraLijevoDesno(p);
}

void Tabela::ProvjeraLijevoDesno(int p)
{
    btnDesno->setUsable(tabelaVelicina >= p + redovaNaStrani);
    btnLijevo->setUsable(p - redovaNaStrani >= 0);
}

void Tabela::DugmeDesnoClick()
{
    ++tabelaPozicija;
    PopuniTabelu(redovaNaStrani * tabelaPozicija + 1);
}

void Tabela::DugmeLijevoClick()
{
    --tabelaPozicija;
    PopuniTabelu(redovaNaStrani * tabelaPozicija + 1);
}
