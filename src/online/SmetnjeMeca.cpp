// The match's fun panel: attacks on the opponent, the hint on the own board and attacks received.
#include "online/SmetnjeMeca.h"

#include "core/Stanje.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/EkranMeca.h"
#include "online/Protivnik.h"
#include "online/TokMeca.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "single/IgraVeze.h"
#include "sound/Zvuk.h"

SmetnjeMeca::SmetnjeMeca(EkranMeca& ekran, const TokMeca& tok, ZasticeneVrijednosti& sifra, Protivnik& protivnik, IgraVeze& veze)
    : ekran_(ekran),
      tok_(tok),
      sifra_(sifra),
      protivnik_(protivnik),
      veze_(veze)
{
}

std::string& SmetnjeMeca::Zaliha(Smetnja smetnja) { return stanje().profil.*opis(PojacanjeSmetnje(smetnja)).stanje; }

void SmetnjeMeca::ProvjeriStanjeDugmica()
{
    for (std::size_t i = 0; i < pojacanja.size(); ++i) {
        const int broj = sifra_.DecryptInt(stanje().profil.*pojacanja[i].stanje);
        ekran_.brojevi[i]->setText(std::to_string(broj));
        // An empty one stays tappable (it offers the store) but shows faded.
        ekran_.dugmad[i]->element().setAlpha(broj > 0 ? 1.0f : 0.45f);
    }
}

void SmetnjeMeca::PonudiProdavnicu() { ekran_.nemaZalihe->setActive(true); }

void SmetnjeMeca::NemaZalihe_DugmeDA()
{
    stanje().mec.otvoriProdavnicu = true;
    ekran_.nemaZalihe->setActive(false);
}

void SmetnjeMeca::Ispali(Smetnja smetnja)
{
    // One attack per round: the blocker covers the buttons until the next round.
    if (ekran_.blokirajSmetnje->active())
        return;
    if (sifra_.DecryptInt(Zaliha(smetnja)) <= 0) {
        PonudiProdavnicu();
        return;
    }
    sifra_.Promijeni(Zaliha(smetnja), -1);
    veze_.PosaljiData();
    protivnik_.Napad(smetnja);
    ekran_.blokirajSmetnje->setActive(true);
    ProvjeriStanjeDugmica();
}

void SmetnjeMeca::Ispali_Pomoc()
{
    if (ekran_.Panel(Pojacanje::Pomoc).active())
        return;
    if (sifra_.DecryptInt(stanje().profil.stanjePomoc) <= 0) {
        PonudiProdavnicu();
        return;
    }
    Zvuk::Play(opis(Pojacanje::Pomoc).zvuk);
    sifra_.Promijeni(stanje().profil.stanjePomoc, -1);
    veze_.PosaljiData();
    ekran_.Panel(Pojacanje::Pomoc).setActive(true);
    ProvjeriStanjeDugmica();
}

void SmetnjeMeca::PrimiNapad(Smetnja smetnja)
{
    if (tok_.jaZavrsio)
        return;
    ekran_.Panel(Pojacanje::Pomoc).setActive(false);
    const OpisPojacanja& napad = opis(PojacanjeSmetnje(smetnja));
    Zvuk::Play(napad.zvuk);
    ekran_.Panel(napad.vrsta).setActive(true);
}

void SmetnjeMeca::IskljuciSmetnje()
{
    for (platform::Element* panel : ekran_.paneliSmetnji)
        if (panel->active())
            panel->setActive(false);
}
