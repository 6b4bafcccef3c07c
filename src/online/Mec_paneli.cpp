// The match screen's panels over the board: leaving, the opponent left, connection errors and notices,
// the match end, pause and resume with the presence connection.
#include "online/Mec.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "platform/Audio.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "sound/Zvuk.h"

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

int Mec::SekundeOdPocetka() const
{
    return static_cast<int>(engine().time().realTime());
}

void Mec::KrajIgre()
{
    stopRoutines();
    cancelTimers();
    timerPrijem_ = timerVeza_ = 0;
    protivnik_->Zatvori();
    if (veze_->OglasUcitan())
        veze_->PrikaziOglas();
    engine().loadScreen(ImenaEkrana::GlavniMeni);
}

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
    runde_.ZavrsiMecPobjedom();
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
