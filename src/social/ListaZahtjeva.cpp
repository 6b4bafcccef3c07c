// The request list.
#include "social/ListaZahtjeva.h"

#include "social/Drustvo.h"
#include "platform/LayoutBinder.h"
#include "social/MPIzbor.h"
#include "hub/AvatarSlika.h"
#include "core/Stanje.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "sound/Zvuk.h"

#include <algorithm>

void ListaZahtjeva::awake()
{
    platform::LayoutBinder n(element());
    n("Zahtjev", Zahtjev);
    n("parent", parent);
    n("btnIzadjiZahtjeviTxt", btnIzadji);
    n("nemaZahtjevaTxt", nemaZahtjeva);
    platform::Button* izadji = nullptr;
    n("btnIzadjiZahtjevi", izadji);
    if (n.failed()) return fail(n.message());
    pozivZaPrijateljstvo = engine().find("pozivZaPrijateljstvo");
    izadji->setAction([this] { Zvuk::Play(efekat::tipka); btnIzadjiClick(); });
    Zahtjev->setActive(false);
}

void ListaZahtjeva::onEnable()
{
    Drustvo::SakrijBaner();
    Napravi(false);
}

void ListaZahtjeva::onDisable()
{
    Brisi();
    Drustvo::PrikaziBaner();
}

void ListaZahtjeva::Napravi(bool zatvoriPrazno)
{
    Drustvo::Prevedi(btnIzadji, "Sve.Izadji");
    Drustvo::Prevedi(nemaZahtjeva, "ListaZahtjeva.Nema");
    nemaZahtjeva->element().setActive(stanje().drustvo.zahtjevi.empty());
    if (stanje().drustvo.zahtjevi.empty() && zatvoriPrazno) {
        btnIzadjiClick();
        return;
    }
    Brisi();
    for (const auto& [ime, slika] : stanje().drustvo.zahtjevi) KreirajZahtjev(ime, slika);
}

void ListaZahtjeva::KreirajZahtjev(const std::string& ime, int slika)
{
    platform::Element& red = Zahtjev->copyTo(*parent);
    red.setName("zahtjev_" + ime);
    red.setActive(true);
    const int i = static_cast<int>(zahtjevLista.size());
    const float visina = Zahtjev->size().y + 2;
    red.setPosition({0, parent->size().y / 2 - visina * (i + 0.5f)});
    // Rows that do not fit wait for the ones above to be answered.
    red.setActive(visina * (i + 1) <= parent->size().y + 1);
    AvatarSlika::Postavi(engine(), *red.find("Slika")->get<platform::Picture>(), std::to_string(slika));
    Drustvo::PrviLabel(red)->setPlainText(ime);
    Drustvo::Prevedi(red.find("btnPrihvatiTxt")->get<platform::Label>(), "ListaZahtjeva.Prihvati");
    Drustvo::Prevedi(red.find("btnOdbijTxt")->get<platform::Label>(), "ListaZahtjeva.Odbij");
    red.find("btnPrihvati")->get<platform::Button>()->setAction([this, ime] { Zvuk::Play(efekat::tipka); PrihvatiClick(ime); });
    red.find("btnOdbij")->get<platform::Button>()->setAction([this, ime] { Zvuk::Play(efekat::tipka); OdbijClick(ime); });
    zahtjevLista.push_back(&red);
}

void ListaZahtjeva::PrihvatiClick(const std::string& ime)
{
    startRoutine(UbaciZahtjev(ime), "UbaciZahtjev");
    // The friend picker keeps its list for a while (one "PR" per 30 s): the new friend goes into it now.
    if (auto it = stanje().drustvo.zahtjevi.find(ime); it != stanje().drustvo.zahtjevi.end())
        if (MPIzbor* izbor = engine().findComponent<MPIzbor>("multiplayerMeni")) izbor->NoviPrijatelj(ime, it->second);
    stanje().drustvo.zahtjevi.erase(ime);
    Napravi(true);
}

void ListaZahtjeva::OdbijClick(const std::string& ime)
{
    startRoutine(IzbrisiZahtjev(ime), "IzbrisiZahtjev");
    stanje().drustvo.zahtjevi.erase(ime);
    Napravi(true);
}

// The answer is not read; a request the backend did not record comes back with the next download.
platform::Routine ListaZahtjeva::UbaciZahtjev(std::string ime)
{
    auto zahtjev = baza.UbaciUPrijatelje(ime);
    co_await *zahtjev;
}

platform::Routine ListaZahtjeva::IzbrisiZahtjev(std::string ime)
{
    auto zahtjev = baza.IzbrisiZahtjev(ime);
    co_await *zahtjev;
}

void ListaZahtjeva::btnIzadjiClick()
{
    element().setActive(false);
    if (!stanje().drustvo.zahtjevi.empty() && !stanje().profil.ulogovanKaoGost && pozivZaPrijateljstvo) pozivZaPrijateljstvo->setActive(true);
}

void ListaZahtjeva::Brisi()
{
    for (platform::Element* red : zahtjevLista) red->destroy();
    zahtjevLista.clear();
}
