// The match's round flow: a round's start and end, the five outcomes, the review and the next round.
#include "online/RundeMeca.h"

#include "core/Igra.h"
#include "core/Stanje.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/EkranMeca.h"
#include "online/Protivnik.h"
#include "online/SmetnjeMeca.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "single/IgraVeze.h"
#include "single/PracenjePrsta.h"
#include "single/PregledMeca.h"
#include "sound/Zvuk.h"

#include <string>

RundeMeca::RundeMeca(const Dijelovi& d)
    : d_(d)
{
}

void RundeMeca::PocniRundu()
{
    // A repeated start (a replayed handshake) must not restart a round whose clock already ran.
    if (d_.tok.igraSpremna)
        return;
    d_.tok.igraSpremna = true;
    zapis_ = ZapisRunde::Nova(d_.tok.runda);
    d_.tok.pocetakRunde = d_.vlasnik.engine().time().realTime();
    d_.tok.jaZavrsio = d_.tok.suparnikZavrsio = false;
    d_.ekran.cekanje->setActive(false);
    d_.ekran.blokirajEkran->setActive(false);
    d_.tok.vrijemeAktivno = true;
}

void RundeMeca::ZabiljeziPogodak(int n) { zapis_.rijeci[n - 1].ja = d_.tok.SekundaRunde(); }

void RundeMeca::IspisiRijec()
{
    d_.igra.IspisiTrenutnuRijec(d_.pracenje.Rijec(), *d_.ekran.rijecTxt[0], *d_.ekran.rijecTxt[1], *d_.ekran.rijecTxt[2]);
}

void RundeMeca::OcistiTrag()
{
    d_.pracenje.OcistiPut();
    for (int k = 1; k <= 25; ++k)
        PracenjePrsta::Dugme(k).obj->setColor(PracenjePrsta::bijela);
    PracenjePrsta::PostaviPodrucje(PracenjePrsta::Podrucje::CijeloPolje);
}

platform::Routine RundeMeca::IstekloVrijeme()
{
    d_.ekran.izlazakIzIgre->setActive(false);
    while (!d_.tok.vrijemeSuparnikIsteklo)
        co_await platform::seconds(0.1);
    OcistiTrag();
    IspisiRijec();
    if (d_.tok.pogodjenoJa == d_.tok.pogodjenoSuparnik) {
        ZavrsiRundu(TokMeca::NerjesenRezultat);
    } else if (d_.tok.pogodjenoJa > d_.tok.pogodjenoSuparnik) {
        ++stanje().mec.pobjeda;
        d_.ekran.igrac1PobjedeTxt->setText(std::to_string(stanje().mec.pobjeda));
        d_.ekran.poeniTxt->setText(std::to_string(d_.sifra.DecryptInt(stanje().profil.poeni)));
        ZavrsiRundu(stanje().mec.pobjeda >= 3 ? TokMeca::PobjedaKraj : TokMeca::PobjedaRunda);
    } else {
        ++d_.tok.pobjedaSuparnik;
        d_.ekran.igrac2PobjedeTxt->setText(std::to_string(d_.tok.pobjedaSuparnik));
        d_.ekran.poeniSupTxt->setText(std::to_string(d_.tok.poeniSuparnik));
        ZavrsiRundu(d_.tok.pobjedaSuparnik >= 3 ? TokMeca::IzgubljenKraj : TokMeca::IzgubljenRunda);
    }
}

void RundeMeca::ZavrsiRundu(TokMeca::Ishod ishod)
{
    if (d_.tok.rundaOdlucena)
        return;
    d_.tok.rundaOdlucena = true;
    // The store offer never stays over the round's result.
    d_.ekran.nemaZalihe->setActive(false);
    // A clock-out wait still running belongs to this round: it must not act on the next round's count.
    d_.vlasnik.stopRoutine("IstekloVrijeme");
    d_.protivnik.RundaGotova();
    ZapisiRundu(ishod);
    d_.ekran.pregledRunde->element().setActive(false);

    static constexpr efekat zvuk[] = {efekat::sve, efekat::partijaPobjeda, efekat::igraPobjeda,
        efekat::partijaNerjeseno, efekat::partijaIzgubljena, efekat::igraIzgubljena};
    Zvuk::Play(zvuk[ishod]);
    stanje().mec.vrstaPoruke = ishod;
    const bool kraj = ishod == TokMeca::PobjedaKraj || ishod == TokMeca::IzgubljenKraj;
    if (kraj) {
        d_.tok.mecGotov = true;
        d_.tok.vrijemeAktivno = false;
        d_.veze.UcitajOglas();
        d_.smetnje.IskljuciSmetnje();
        d_.ekran.cekanje->setActive(false);
        d_.protivnik.MecGotov(ishod == TokMeca::PobjedaKraj);
        d_.veze.DodajOdigranuPartiju();
        // The power-ups are of no use any more: the summary of the rounds takes their place.
        d_.ekran.funPanel->setActive(false);
        d_.ekran.pregledMecaDugme->setActive(!runde_.empty());
    }
    // A trace under way when the round ended (the loser's half-traced word) is dropped: nothing stays
    // highlighted under the result.
    d_.pracenje.Prekini();
    IspisiRijec();
    d_.ekran.svePogodjeno->setActive(false);
    if (!kraj) {
        PrikaziRezultat();
        timerSledecaRunda_ = d_.vlasnik.after(kRezultat, [this] { PregledajRundu(); });
        return;
    }
    // The match's last round: the words this player missed are traced first (no next round waits, so the
    // two screens need not keep one pace), then the match-end panel. A match its opponent left has no
    // finished round to review.
    const bool pregled = !stanje().mec.protivnikNapustio && !runde_.empty() && runde_.back().runda == d_.tok.runda &&
        !runde_.back().Nenadjene().empty();
    if (pregled) {
        // The end button belongs to the panel's presentation, which has not begun.
        d_.ekran.krajDugme->element().setActive(false);
        d_.ekran.pregledRunde->Prikazi(runde_.back(), true, [this] { PrikaziRezultat(); });
    } else
        PrikaziRezultat();
}

void RundeMeca::PrikaziRezultat()
{
    // Shown anew so that the panel's presentation starts for this result.
    d_.ekran.svePogodjeno->setActive(false);
    d_.ekran.svePogodjeno->setActive(true);
}

void RundeMeca::ZapisiRundu(TokMeca::Ishod ishod)
{
    // A round that never began (the opponent left while the board was on its way) leaves no record.
    if (zapis_.runda != d_.tok.runda)
        return;
    zapis_.ishod = ishod;
    zapis_.UzmiPuteve();
    if (!runde_.empty() && runde_.back().runda == d_.tok.runda)
        runde_.back() = zapis_;
    else
        runde_.push_back(zapis_);
}

void RundeMeca::PregledajRundu()
{
    d_.ekran.svePogodjeno->setActive(false);
    if (!runde_.empty() && runde_.back().runda == d_.tok.runda)
        d_.ekran.pregledRunde->Prikazi(runde_.back(), true);
    timerSledecaRunda_ = d_.vlasnik.after(PregledRunde::kTrajanje, [this] { SledecaRunda(); });
}

void RundeMeca::PrikaziPregledMeca()
{
    d_.ekran.pregledMeca->Prikazi(runde_, true);
}

void RundeMeca::SuparnikPogodio(int rijec, int poeni)
{
    if (d_.tok.jaZavrsio)
        return;
    d_.tok.poeniSuparnik += poeni;
    d_.ekran.poeniSupTxt->setText(std::to_string(d_.tok.poeniSuparnik));
    if (rijec < 1 || rijec > 3)
        return;
    ++d_.tok.pogodjenoSuparnik;
    if (zapis_.runda == d_.tok.runda && zapis_.rijeci[rijec - 1].suparnik < 0)
        zapis_.rijeci[rijec - 1].suparnik = d_.tok.SekundaRunde();
    Zvuk::Play(efekat::pogodjenaRijecSuparnik);
    const std::string& org = rijec == 1 ? stanje().tabla.rijec1 : rijec == 2 ? stanje().tabla.rijec2
                                                                             : stanje().tabla.rijec3;
    d_.igra.IscrtajCrticu(*d_.ekran.rijecSupCrta[rijec - 1], *d_.ekran.rijecSupTxt[rijec - 1], org, *d_.ekran.animiraniPoeni, *d_.ekran.canvas,
        Igra::Strana::Suparnik, d_.ekran.rijecSupPodloga[rijec - 1]);
}

void RundeMeca::SuparnikZavrsio(int bonus)
{
    // Both players found their three words before either heard of the other: each screen counts the round
    // for both, so that the two screens keep the same counts and the match ends on both at the same round
    // (dropping it would let one screen end the match while the other waits for a round that never comes).
    const bool obojica = d_.tok.jaZavrsio;
    if (d_.tok.suparnikZavrsio || (d_.tok.rundaOdlucena && !obojica))
        return;
    d_.tok.suparnikZavrsio = true;
    d_.tok.vrijemeAktivno = false;
    ++d_.tok.pobjedaSuparnik;
    d_.ekran.igrac2PobjedeTxt->setText(std::to_string(d_.tok.pobjedaSuparnik));
    d_.ekran.Panel(Pojacanje::Pomoc).setActive(false);
    d_.tok.poeniSuparnik += bonus;
    d_.ekran.poeniSupTxt->setText(std::to_string(d_.tok.poeniSuparnik));
    if (!obojica) {
        ZavrsiRundu(d_.tok.pobjedaSuparnik >= 3 ? TokMeca::IzgubljenKraj : TokMeca::IzgubljenRunda);
    } else if (d_.tok.pobjedaSuparnik >= 3 && !d_.tok.mecGotov) {
        // The own round win was not the match's third: the opponent's is, and it overtakes the round result.
        d_.vlasnik.cancelTimer(timerSledecaRunda_);
        d_.tok.rundaOdlucena = false;
        ZavrsiRundu(TokMeca::IzgubljenKraj);
    }
}

void RundeMeca::SuparnikuIstekloVrijeme(int pogodjeno)
{
    d_.tok.pogodjenoSuparnik = pogodjeno;
    d_.tok.vrijemeSuparnikIsteklo = true;
}

void RundeMeca::ZavrsiMecPobjedom()
{
    d_.vlasnik.cancelTimer(timerSledecaRunda_);
    d_.tok.rundaOdlucena = false;
    ZavrsiRundu(TokMeca::PobjedaKraj);
}

void RundeMeca::PobjedaProtivVaralice()
{
    if (d_.tok.mecGotov)
        return;
    ZavrsiMecPobjedom();
}

void RundeMeca::SledecaRunda()
{
    Zvuk::Stop(efekat::sve);
    d_.vlasnik.stopRoutine("IstekloVrijeme");
    d_.ekran.krater->setActive(false);
    d_.ekran.svePogodjeno->setActive(false);
    d_.ekran.pregledRunde->element().setActive(false);
    d_.ekran.cekanje->setActive(true);
    d_.smetnje.IskljuciSmetnje();
    d_.ekran.blokirajSmetnje->setActive(false);

    stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
    d_.tok.pogodjenoJa = d_.tok.pogodjenoSuparnik = 0;
    d_.tok.vrijemeSuparnikIsteklo = false;
    d_.tok.rundaOdlucena = false;
    OcistiTrag();
    PracenjePrsta::NovaRunda();
    for (int i = 0; i < 3; ++i) {
        d_.ekran.rijecTxt[i]->setColor(bojaSlovaPlava);
        d_.ekran.rijecSupTxt[i]->setColor(bojaSlovaCrvena);
        for (platform::Label* crta : {d_.ekran.rijecCrta[i], d_.ekran.rijecSupCrta[i]}) {
            crta->setText("");
            crta->element().setActive(false);
        }
        d_.ekran.rijecPodloga[i]->setActive(false);
        d_.ekran.rijecSupPodloga[i]->setActive(false);
    }
    d_.tok.vrijeme = 61;
    d_.ekran.vrijemeTxt->setText("60");
    ++d_.tok.runda;
    d_.ekran.rundaTxt->setText(std::to_string(d_.tok.runda));
    d_.tok.igraSpremna = false;
    d_.protivnik.NovaRunda();
}
