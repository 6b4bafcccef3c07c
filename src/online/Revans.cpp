// The rematch of a match against a player: the press, the agreement in the old room, the hub's pairing.
#include "online/Revans.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "hub/HubPoruke.h"
#include "hub/NoobHub.h"
#include "online/Mec.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"

namespace {

using H = HubPoruke;

// The end button's place alone and beside "Rematch".
constexpr platform::Vec2 krajSam{0, -200}, krajLijevo{-124, -200};
constexpr platform::Vec2 krajVelicina{240, 74}, krajUzRevans{230, 74};

}  // namespace

void Revans::Pocni(Mec& mec)
{
    mec_ = &mec;
    dugme_ = mec.svePogodjeno->find("ButtonRevans");
    kraj_ = mec.svePogodjeno->find("ButtonKraj");
    if (platform::Element* e = mec.svePogodjeno->find("revansNapomena"))
        napomena_ = e->get<platform::Label>();
    if (!dugme_ || !kraj_ || !napomena_) {
        dugme_ = nullptr;
        return;
    }
    if (auto* b = dugme_->get<platform::Button>())
        b->setAction([this] {
            mec_->TipkaZvuk();
            Pritisni();
        });
    if (platform::Element* t = dugme_->find("revansTxt"))
        if (auto it = stanje().tabla.prevod.find("Multi.Revans"); it != stanje().tabla.prevod.end())
            t->get<platform::Label>()->setText(it->second);
}

void Revans::Ponudi()
{
    karta_ = stanje().mec.kartaMeca;
    if (dugme_ && gotov_ && odbijen_) {
        // The other player left before this panel came to its end: say so instead of offering.
        Napomena("Multi.RevansOdbijen");
        return;
    }
    if (!dugme_ || gotov_ || karta_.empty() || !stanje().veza.server2)
        return;
    ponudjen_ = true;
    dugme_->setActive(!pritisnuo_);
    kraj_->setPosition(krajLijevo);
    kraj_->setSize(krajUzRevans);
    if (suparnikPritisnuo_)
        Napomena("Multi.RevansPonuda");
}

void Revans::Pritisni()
{
    if (!ponudjen_ || pritisnuo_ || gotov_)
        return;
    pritisnuo_ = true;
    dugme_->setActive(false);
    Reci(H::Rev);
    if (suparnikPritisnuo_) {
        Trazi();
        return;
    }
    Napomena("Multi.RevansCeka");
    timer_ = mec_->after(rok, [this] { Istekao(); });
}

bool Revans::Primi(std::string_view poruka)
{
    const std::string_view kod = H::Kod(poruka);
    if (kod != H::Rev && kod != H::RevNe && kod != H::MPo)
        return false;
    if (kod == H::MPo) {
        if (trazi_ && !gotov_)
            Pokreni(poruka);
        return true;
    }
    // Only the opponent of this match offers or withdraws; the own echo says nothing.
    if (H::Posiljalac(poruka) != std::string_view(stanje().mec.igracSuparnikID) || gotov_)
        return true;
    if (kod == H::RevNe) {
        Odbijen();
        return true;
    }
    if (suparnikPritisnuo_)
        return true;
    suparnikPritisnuo_ = true;
    if (pritisnuo_)
        Trazi();
    else if (ponudjen_)
        Napomena("Multi.RevansPonuda");
    return true;
}

void Revans::Odbijen()
{
    if (gotov_)
        return;
    if (trazi_ && stanje().veza.server2)
        stanje().veza.server2->subscribe(H::KanalMeca(H::SobaKarte(karta_), stanje().profil.igracID, karta_));
    odbijen_ = true;
    Zavrsi("Multi.RevansOdbijen");
}

void Revans::Napusti()
{
    if (!gotov_ && ponudjen_ && !trazi_)
        Reci(H::RevNe);
    gotov_ = true;
}

void Revans::Trazi()
{
    if (trazi_ || !stanje().veza.server2) {
        if (!stanje().veza.server2)
            Zavrsi("Multi.RevansOdbijen");
        return;
    }
    trazi_ = true;
    Napomena("Multi.RevansCeka");
    // Asking moves the match connection out of the old room; the hub pairs the two once both are there.
    stanje().veza.server2->subscribe(H::KanalRevansa(karta_, stanje().profil.igracID));
    mec_->cancelTimer(timer_);
    timer_ = mec_->after(rok, [this] { Istekao(); });
}

void Revans::Istekao()
{
    timer_ = 0;
    if (gotov_)
        return;
    if (trazi_) {
        // The other player asked too but no pairing came: back to the old room, so that it hears this.
        if (stanje().veza.server2)
            stanje().veza.server2->subscribe(H::KanalMeca(H::SobaKarte(karta_), stanje().profil.igracID, karta_));
    }
    Reci(H::RevNe);
    Zavrsi("Multi.RevansIstekao");
}

void Revans::Zavrsi(const char* kljuc)
{
    gotov_ = true;
    mec_->cancelTimer(timer_);
    timer_ = 0;
    if (!dugme_)
        return;
    dugme_->setActive(false);
    kraj_->setPosition(krajSam);
    kraj_->setSize(krajVelicina);
    if (ponudjen_ || pritisnuo_)
        Napomena(kljuc);
}

void Revans::Napomena(const char* kljuc)
{
    auto it = stanje().tabla.prevod.find(kljuc);
    napomena_->setText(it != stanje().tabla.prevod.end() ? it->second : std::string{});
    napomena_->element().setActive(true);
}

void Revans::Reci(std::string_view kod) const
{
    // Immediate and unacknowledged: the room is left soon, and a resent offer must never reach the next
    // match's room.
    if (stanje().veza.server2)
        stanje().veza.server2->sendData(H::Spoji({kod, stanje().profil.igracID}), NoobHub::Brza::Da, NoobHub::SaProvjerom::Ne);
}

void Revans::Pokreni(std::string_view mpo)
{
    const std::optional<H::PorukaMPo> par = H::CitajMPo(mpo);
    const std::string& ja = stanje().profil.igracID;
    const std::string& on = stanje().mec.igracSuparnikID;
    if (!par || !((par->idA == ja && par->idB == on) || (par->idB == ja && par->idA == on)))
        return;
    gotov_ = pokrenut_ = true;
    mec_->cancelTimer(timer_);
    timer_ = 0;
    stanje().mec.igracStrana = par->idA == ja;
    stanje().mec.kartaMeca = par->karta;
    NoobHub& hub = *stanje().veza.server2;
    hub.clearData();
    NoobHub::BrisiPoruke(NoobHub::Poslate::Da, NoobHub::Unikatne::Da);
    hub.subscribe(H::KanalMeca(par->soba, ja, par->karta));
    // The same opponent and cards: the match screen starts anew in the new room.
    mec_->engine().loadScreen(ImenaEkrana::MPClassic);
}
