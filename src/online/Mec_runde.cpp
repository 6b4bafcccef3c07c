// The match core: round ends, the five outcomes, the next round, leaving, the panels and pause.
#include "online/Mec.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "single/PregledMeca.h"
#include "sound/Zvuk.h"

void Mec::OcistiTrag()
{
    pracenje.OcistiPut();
    // Wiping the path is followed by turning all 25 tiles white, so no colour from the old trace
    // stays on the board.
    for (int k = 1; k <= 25; ++k)
        PracenjePrsta::Dugme(k).obj->setColor(PracenjePrsta::bijela);
    PracenjePrsta::PostaviPodrucje(PracenjePrsta::Podrucje::CijeloPolje);
}

platform::Routine Mec::IstekloVrijeme()
{
    izlazakIzIgre->setActive(false);
    while (!vrijemeSuparnikIsteklo)
        co_await platform::seconds(0.1);
    OcistiTrag();
    IspisiRijec();
    if (pogodjenoJa == pogodjenoSuparnik) {
        ZavrsiRundu(NerjesenRezultat);
    } else if (pogodjenoJa > pogodjenoSuparnik) {
        ++stanje().mec.pobjeda;
        igrac1PobjedeTxt->setText(std::to_string(stanje().mec.pobjeda));
        poeniTxt->setText(std::to_string(sifra.DecryptInt(stanje().profil.poeni)));
        ZavrsiRundu(stanje().mec.pobjeda >= 3 ? PobjedaKraj : PobjedaRunda);
    } else {
        ++pobjedaSuparnik;
        igrac2PobjedeTxt->setText(std::to_string(pobjedaSuparnik));
        poeniSupTxt->setText(std::to_string(poeniSuparnik));
        ZavrsiRundu(pobjedaSuparnik >= 3 ? IzgubljenKraj : IzgubljenRunda);
    }
}

void Mec::ZavrsiRundu(Ishod ishod)
{
    if (rundaOdlucena)
        return;
    rundaOdlucena = true;
    // The store offer never stays over the round's result.
    nemaZalihe->setActive(false);
    // A clock-out wait still running belongs to this round: it must not act on the next round's count.
    stopRoutine("IstekloVrijeme");
    protivnik_->RundaGotova();
    ZapisiRundu(ishod);
    pregledRunde->element().setActive(false);

    static constexpr efekat zvuk[] = {efekat::sve, efekat::partijaPobjeda, efekat::igraPobjeda,
        efekat::partijaNerjeseno, efekat::partijaIzgubljena, efekat::igraIzgubljena};
    Zvuk::Play(zvuk[ishod]);
    stanje().mec.vrstaPoruke = ishod;
    const bool kraj = ishod == PobjedaKraj || ishod == IzgubljenKraj;
    if (kraj) {
        mecGotov = true;
        vrijemeAktivno = false;
        veze_->UcitajOglas();
        IskljuciSmetnje();
        cekanje->setActive(false);
        protivnik_->MecGotov(ishod == PobjedaKraj);
        veze_->DodajOdigranuPartiju();
        // The power-ups are of no use any more: the summary of the rounds takes their place.
        funPanel->setActive(false);
        pregledMecaDugme->setActive(!runde_.empty());
    }
    // A trace under way when the round ended (the loser's half-traced word) is dropped: nothing stays
    // highlighted under the result.
    pracenje.Prekini();
    IspisiRijec();
    svePogodjeno->setActive(false);
    if (!kraj) {
        PrikaziRezultat();
        timerSledecaRunda_ = after(kRezultat, [this] { PregledajRundu(); });
        return;
    }
    // The match's last round: the words this player missed are traced first (no next round waits, so the
    // two screens need not keep one pace), then the match-end panel. A match its opponent left has no
    // finished round to review.
    const bool pregled = !stanje().mec.protivnikNapustio && !runde_.empty() && runde_.back().runda == runda &&
        !runde_.back().Nenadjene().empty();
    if (pregled) {
        // The end button belongs to the panel's presentation, which has not begun.
        krajDugme_->element().setActive(false);
        pregledRunde->Prikazi(runde_.back(), true, [this] { PrikaziRezultat(); });
    } else
        PrikaziRezultat();
}

void Mec::PrikaziRezultat()
{
    // Shown anew so that the panel's presentation starts for this result.
    svePogodjeno->setActive(false);
    svePogodjeno->setActive(true);
}

void Mec::ZapisiRundu(Ishod ishod)
{
    // A round that never began (the opponent left while the board was on its way) leaves no record.
    if (zapis_.runda != runda)
        return;
    zapis_.ishod = ishod;
    zapis_.UzmiPuteve();
    if (!runde_.empty() && runde_.back().runda == runda)
        runde_.back() = zapis_;
    else
        runde_.push_back(zapis_);
}

void Mec::PregledajRundu()
{
    svePogodjeno->setActive(false);
    if (!runde_.empty() && runde_.back().runda == runda)
        pregledRunde->Prikazi(runde_.back(), true);
    timerSledecaRunda_ = after(PregledRunde::kTrajanje, [this] { SledecaRunda(); });
}

void Mec::PrikaziPregledMeca()
{
    pregledMeca->Prikazi(runde_, true);
}

void Mec::SuparnikPogodio(int rijec, int poeni)
{
    if (jaZavrsio)
        return;
    poeniSuparnik += poeni;
    poeniSupTxt->setText(std::to_string(poeniSuparnik));
    if (rijec < 1 || rijec > 3)
        return;
    ++pogodjenoSuparnik;
    if (zapis_.runda == runda && zapis_.rijeci[rijec - 1].suparnik < 0)
        zapis_.rijeci[rijec - 1].suparnik = SekundaRunde();
    Zvuk::Play(efekat::pogodjenaRijecSuparnik);
    const std::string& org = rijec == 1 ? stanje().tabla.rijec1 : rijec == 2 ? stanje().tabla.rijec2
                                                                             : stanje().tabla.rijec3;
    igra.IscrtajCrticu(*rijecSupCrta[rijec - 1], *rijecSupTxt[rijec - 1], org, *animiraniPoeni, *canvas,
        Igra::Strana::Suparnik, rijecSupPodloga[rijec - 1]);
}

void Mec::SuparnikZavrsio(int bonus)
{
    // Both players found their three words before either heard of the other: each screen counts the round
    // for both, so that the two screens keep the same counts and the match ends on both at the same round
    // (dropping it would let one screen end the match while the other waits for a round that never comes).
    const bool obojica = jaZavrsio;
    if (suparnikZavrsio || (rundaOdlucena && !obojica))
        return;
    suparnikZavrsio = true;
    vrijemeAktivno = false;
    ++pobjedaSuparnik;
    igrac2PobjedeTxt->setText(std::to_string(pobjedaSuparnik));
    Panel(Pojacanje::Pomoc).setActive(false);
    poeniSuparnik += bonus;
    poeniSupTxt->setText(std::to_string(poeniSuparnik));
    if (!obojica) {
        ZavrsiRundu(pobjedaSuparnik >= 3 ? IzgubljenKraj : IzgubljenRunda);
    } else if (pobjedaSuparnik >= 3 && !mecGotov) {
        // The own round win was not the match's third: the opponent's is, and it overtakes the round result.
        cancelTimer(timerSledecaRunda_);
        rundaOdlucena = false;
        ZavrsiRundu(IzgubljenKraj);
    }
}

// The opponent's own count replaces the one kept by SuparnikPogodio, so the comparison uses its
// final number. The flag then releases the wait in IstekloVrijeme.
void Mec::SuparnikuIstekloVrijeme(int pogodjeno)
{
    pogodjenoSuparnik = pogodjeno;
    vrijemeSuparnikIsteklo = true;
}

void Mec::SuparnikNapustio()
{
    if (mecGotov)
        return;
    Panel(Pojacanje::Pomoc).setActive(false);
    obavijestVeze->setActive(false);
    vrijemeAktivno = false;
    protivnikNapustio->setActive(true);
}

void Mec::ObavijestVeze(const std::string& tekst)
{
    if (!tekst.empty())
        obavijestVezeTxt->setPlainText(tekst);
    obavijestVeze->setActive(!tekst.empty());
}

void Mec::PobjedaProtivVaralice()
{
    if (mecGotov)
        return;
    cancelTimer(timerSledecaRunda_);
    rundaOdlucena = false;
    ZavrsiRundu(PobjedaKraj);
}

void Mec::GreskaUKonekciji(const std::string& tekst)
{
    vrijemeAktivno = false;
    stopRoutines();
    cancelTimers();
    timerPrijem_ = timerVeza_ = 0;
    stanje().veza.serverPovezan = false;
    obavijestVeze->setActive(false);
    greskaUKonekcijiTxt->setPlainText(tekst);
    greskaUKonekciji->setActive(true);
}

void Mec::PrekinutaIgra()
{
    vrijemeAktivno = false;
    stopRoutines();
    cancelTimers();
    timerPrijem_ = timerVeza_ = 0;
    prekinutaIgra->setActive(true);
}

void Mec::SledecaRunda()
{
    Zvuk::Stop(efekat::sve);
    stopRoutine("IstekloVrijeme");
    krater->setActive(false);
    svePogodjeno->setActive(false);
    pregledRunde->element().setActive(false);
    cekanje->setActive(true);
    IskljuciSmetnje();
    blokirajSmetnje->setActive(false);

    stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
    pogodjenoJa = pogodjenoSuparnik = 0;
    vrijemeSuparnikIsteklo = false;
    rundaOdlucena = false;
    OcistiTrag();
    PracenjePrsta::NovaRunda();
    for (int i = 0; i < 3; ++i) {
        rijecTxt[i]->setColor(bojaSlovaPlava);
        rijecSupTxt[i]->setColor(bojaSlovaCrvena);
        for (platform::Label* crta : {rijecCrta[i], rijecSupCrta[i]}) {
            crta->setText("");
            crta->element().setActive(false);
        }
        rijecPodloga[i]->setActive(false);
        rijecSupPodloga[i]->setActive(false);
    }
    vrijeme = 61;
    vrijemeTxt->setText("60");
    ++runda;
    rundaTxt->setText(std::to_string(runda));
    igraSpremna = false;
    protivnik_->NovaRunda();
}

void Mec::KrajIgre()
{
    stopRoutines();
    cancelTimers();
    timerPrijem_ = timerVeza_ = 0;
    protivnik_->Zatvori();
    // The advertisement was requested when the match ended; if it has not loaded by now, the
    // player leaves without waiting for it.
    if (veze_->OglasUcitan())
        veze_->PrikaziOglas();
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

// Leaves without ZavrsiRundu, so this side gets no result panel and the match is not added to the
// played ones.
void Mec::IzlazakIzIgre_DugmeDA()
{
    vrijemeAktivno = false;
    protivnik_->Izlazak();
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Mec::onQuit()
{
    if (!mecGotov)
        protivnik_->Izlazak();
}

void Mec::IzlazakIzIgre_DugmeNE()
{
    izlazakIzIgre->setActive(false);
}

void Mec::ProtivnikNapustio_DugmeOK()
{
    protivnikNapustio->setActive(false);
    if (mecGotov)
        return;
    stanje().mec.protivnikNapustio = true;
    // The match is won whatever the state of the round: a round result waiting for the next round is
    // overtaken.
    cancelTimer(timerSledecaRunda_);
    rundaOdlucena = false;
    ZavrsiRundu(PobjedaKraj);
}

void Mec::GreskaUKonekciji_Click()
{
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Mec::PrekinutaIgra_DugmeOK()
{
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

void Mec::onPause()
{
    Zvuk::Stop(efekat::sve);
    platform::Audio::shared().poolPauseAll();
    izlazakIzIgre->setActive(false);
    vrijemePauza = SekundeOdPocetka();
    // Noted before the clock is stopped on the next line; afterwards it could not be told whether
    // the clock had been running.
    vrijemeVecZaustavljeno = !vrijemeAktivno;
    vrijemeAktivno = false;
    ZaustaviVezu();
    protivnik_->Pauza();
}

void Mec::onResume()
{
    platform::Audio::shared().poolResumeAll();
    protivnik_->Nastavak(SekundeOdPocetka() - vrijemePauza);
    if (!stanje().veza.serverPovezan && stanje().profil.ulogovan) {
        stanje().veza.serverPovezan = veze_->PonovoPovezi();
        if (stanje().veza.serverPovezan)
            PokreniVezu();
    }
}

void Mec::PokreniVezu()
{
    timerPrijem_ = every(0.001, 1.0, [this] { veze_->ReceiveDataServer1(); });
    timerVeza_ = every(1.0, 15.0, [this] { veze_->OdrzavajVezu(); });
}

void Mec::ZaustaviVezu()
{
    cancelTimer(timerPrijem_);
    cancelTimer(timerVeza_);
    timerPrijem_ = timerVeza_ = 0;
    stanje().veza.serverPovezan = false;
    veze_->ZatvoriVezu();
}
