// The match core: the fun panel (attacks on the opponent, the hint on the own board) and attacks received.
#include "online/Mec.h"

#include "core/Stanje.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "sound/Zvuk.h"

std::string& Mec::Stanje(Smetnja smetnja) { return stanje().profil.*opis(PojacanjeSmetnje(smetnja)).stanje; }

void Mec::ProvjeriStanjeDugmica()
{
    for (std::size_t i = 0; i < pojacanja.size(); ++i) {
        const int broj = sifra.DecryptInt(stanje().profil.*pojacanja[i].stanje);
        brojevi[i]->setText(std::to_string(broj));
        // An empty one stays tappable (it offers the store) but shows faded.
        dugmad[i]->element().setAlpha(broj > 0 ? 1.0f : 0.45f);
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
    if (Panel(Pojacanje::Pomoc).active())
        return;
    if (sifra.DecryptInt(stanje().profil.stanjePomoc) <= 0) {
        PonudiProdavnicu();
        return;
    }
    Zvuk::Play(opis(Pojacanje::Pomoc).zvuk);
    sifra.Promijeni(stanje().profil.stanjePomoc, -1);
    veze_->PosaljiData();
    Panel(Pojacanje::Pomoc).setActive(true);
    ProvjeriStanjeDugmica();
}

void Mec::PrimiNapad(Smetnja smetnja)
{
    if (jaZavrsio)
        return;
    Panel(Pojacanje::Pomoc).setActive(false);
    const OpisPojacanja& napad = opis(PojacanjeSmetnje(smetnja));
    Zvuk::Play(napad.zvuk);
    Panel(napad.vrsta).setActive(true);
}

void Mec::IskljuciSmetnje()
{
    for (platform::Element* panel : paneliSmetnji)
        if (panel->active())
            panel->setActive(false);
}
