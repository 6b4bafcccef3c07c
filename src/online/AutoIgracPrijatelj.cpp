// Demo player of friend matches.
#include "online/AutoIgracPrijatelj.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"

#include <cctype>

namespace {

// The friend picker keeps the lists it holds for this long before it asks the hub and the backend again.
constexpr double kSvjezaLista = 32;

}  // namespace

AutoIgracPrijatelj& AutoIgracPrijatelj::Pokreni(platform::Engine& engine, std::uint64_t seed, std::string pozvani)
{
    platform::Element& e = engine.survivors().addChild("AutoIgracPrijatelj");
    AutoIgracPrijatelj& a = e.add<AutoIgracPrijatelj>();
    a.random_.seed(seed);
    a.pozvani_ = std::move(pozvani);
    return a;
}

platform::Routine AutoIgracPrijatelj::StartMeca()
{
    if (pozvani_.empty())
        co_await Prihvati();
    else
        co_await Pozovi();
}

platform::Routine AutoIgracPrijatelj::PosaljiZahtjev()
{
    co_await Pritisni("mpPrijatelj");
    co_await platform::seconds(0.8);
    co_await Pritisni("dodajPrijateljaBtn");
    co_await platform::seconds(0.5);
    co_await Pritisni("dodajPrijatelja/korisnik");
    co_await platform::seconds(0.3);
    std::string ime = pozvani_;
    for (char& c : ime)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    co_await Kucaj("tast", ime);
    co_await Pritisni("tast/zatvori");
    co_await platform::seconds(0.8);
    co_await Pritisni("dodajPrijatelja/btnDodaj");
    // The answer's message: sent, or already friends or asked (a run before this one).
    for (int i = 0; i < 100 && !Vidljivo("porukaDijalog"); ++i)
        co_await platform::realSeconds(0.1);
    co_await platform::seconds(1);
    co_await Pritisni("porukaDijalog/dugme");
    co_await Pritisni("dodajPrijatelja/btnIzadji");
    co_await Pritisni("mpIzadji2");
}

platform::Routine AutoIgracPrijatelj::Pozovi()
{
    co_await OtvoriIzborModa();
    if (!NaIzboruModa())
        co_return;
    if (!zahtjevPoslan_) {
        co_await PosaljiZahtjev();
        zahtjevPoslan_ = true;
        // Time for the other side to accept; the lists the picker fetched on its way to the add-friend
        // panel are kept until then, so the next opening asks again.
        co_await platform::seconds(kSvjezaLista);
        if (!NaIzboruModa())
            co_return;
    }
    co_await Pritisni("mpPrijatelj");
    const std::string red = "friend_" + pozvani_;
    auto moze = [&] {
        platform::Element* e = engine().find(red);
        return e && e->activeInHierarchy() && e->get<platform::Button>() && e->get<platform::Button>()->usable();
    };
    for (int i = 0; i < 50 && !moze(); ++i)
        co_await platform::realSeconds(0.1);
    if (moze()) {
        co_await platform::seconds(Izmedju(0.5, 1.0));
        co_await Pritisni(red.c_str());
        co_return;
    }
    // Not a friend yet, or not online: the panels are left and the picker tried again with fresh lists.
    co_await Pritisni("mpIzadji2");
    co_await Pritisni("mpIzadji");
    co_await platform::seconds(kSvjezaLista);
}

platform::Routine AutoIgracPrijatelj::PrihvatiZahtjeve()
{
    co_await Pritisni("mpPrijatelj");
    co_await platform::seconds(0.8);
    co_await Pritisni("zahtjeviBtn");
    co_await platform::seconds(0.8);
    while (Vidljivo("listaZahtjeva") && !stanje().drustvo.zahtjevi.empty()) {
        const std::string red = "zahtjev_" + stanje().drustvo.zahtjevi.begin()->first + "/btnPrihvati";
        if (!Vidljivo(red.c_str()))
            break;
        co_await Pritisni(red.c_str());
        co_await platform::seconds(0.6);
    }
    co_await Pritisni("btnIzadjiZahtjevi");
    co_await Pritisni("mpIzadji2");
}

platform::Routine AutoIgracPrijatelj::Prihvati()
{
    co_await ProdjiMeni(imeGosta);
    if (engine().screenName() != ImenaEkrana::GlavniMeni || !stanje().profil.ulogovan)
        co_return;
    if (Vidljivo("pozivZaIgru/pozivPrihvati")) {
        co_await platform::seconds(Izmedju(0.8, 1.5));
        co_await Pritisni("pozivZaIgru/pozivPrihvati");
        co_return;
    }
    if (!stanje().drustvo.zahtjevi.empty()) {
        co_await OtvoriIzborModa();
        if (NaIzboruModa())
            co_await PrihvatiZahtjeve();
        co_await Pritisni("mpIzadji");
    }
    co_await platform::seconds(0.5);
}
