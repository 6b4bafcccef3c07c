// The match core: the fun panel (attacks on the opponent, the hint on the own board) and attacks received.
#include "online/Mec.h"

#include "core/Stanje.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "sound/Zvuk.h"

std::string& Mec::Stanje(Smetnja smetnja)
{
    switch (smetnja) {
        case Smetnja::Bomba:
            return stanje().profil.stanjeBomba;
        case Smetnja::Led:
            return stanje().profil.stanjeLed;
        case Smetnja::Zemljotres:
            break;
    }
    return stanje().profil.stanjeZemljotres;
}

void Mec::ProvjeriStanjeDugmica()
{
    const std::pair<platform::Button*, platform::Label*> dugmad[] = {
        {dugmeBomba, brojBomba}, {dugmeLed, brojLed}, {dugmeZemljotres, brojZemljotres}, {dugmePomoc, brojPomoc}};
    const std::string* stanja[] = {&stanje().profil.stanjeBomba, &stanje().profil.stanjeLed, &stanje().profil.stanjeZemljotres,
        &stanje().profil.stanjePomoc};
    for (int i = 0; i < 4; ++i) {
        const int broj = sifra.DecryptInt(*stanja[i]);
        dugmad[i].second->setText(std::to_string(broj));
        // An empty one stays tappable (it offers the store) but shows faded.
        dugmad[i].first->element().setAlpha(broj > 0 ? 1.0f : 0.45f);
    }
}

void Mec::PonudiProdavnicu() { nemaZalihe->setActive(true); }

void Mec::NemaZalihe_DugmeDA()
{
    stanje().mec.otvoriProdavnicu = true;
    nemaZalihe->setActive(false);
}

void Mec::Ispali(Smetnja smetnja)
{
    // One attack per round: the blocker covers the buttons until the next round.
    if (blokirajSmetnje->active())
        return;
    if (sifra.DecryptInt(Stanje(smetnja)) <= 0) {
        PonudiProdavnicu();
        return;
    }
    sifra.Promijeni(Stanje(smetnja), -1);
    veze_->PosaljiData();
    protivnik_->Napad(smetnja);
    blokirajSmetnje->setActive(true);
    ProvjeriStanjeDugmica();
}

void Mec::Ispali_Pomoc()
{
    if (smetnjaPomoc->active())
        return;
    if (sifra.DecryptInt(stanje().profil.stanjePomoc) <= 0) {
        PonudiProdavnicu();
        return;
    }
    Zvuk::Play(efekat::pomoc);
    sifra.Promijeni(stanje().profil.stanjePomoc, -1);
    veze_->PosaljiData();
    smetnjaPomoc->setActive(true);
    ProvjeriStanjeDugmica();
}

void Mec::PrimiNapad(Smetnja smetnja)
{
    if (jaZavrsio)
        return;
    smetnjaPomoc->setActive(false);
    switch (smetnja) {
        case Smetnja::Bomba:
            Zvuk::Play(efekat::bomba);
            smetnjaBomba->setActive(true);
            break;
        case Smetnja::Led:
            Zvuk::Play(efekat::led);
            smetnjaLed->setActive(true);
            break;
        case Smetnja::Zemljotres:
            Zvuk::Play(efekat::zemljotres);
            smetnjaZemljotres->setActive(true);
            break;
    }
}

void Mec::IskljuciSmetnje()
{
    for (platform::Element* panel : {smetnjaBomba, smetnjaLed, smetnjaPomoc, smetnjaZemljotres})
        if (panel->active())
            panel->setActive(false);
}
