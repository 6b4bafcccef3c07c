// Demo player.
#include "single/AutoIgrac.h"

#include "core/ImenaEkrana.h"
#include "core/Stanje.h"
#include "core/Utf8.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "single/Putanja.h"
#include "single/Single.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The close button of the full-screen advertisement page.
constexpr const char* kZatvoriOglas = "HouseAds/Interstitial/Close";

}  // namespace

// The element hangs under the engine's survivors, so the player outlives screen changes. Igraj
// waits a frame before its first random draw, so the seed is in place by then.
AutoIgrac& AutoIgrac::Pokreni(platform::Engine& engine, std::uint64_t seed)
{
    platform::Element& e = engine.survivors().addChild("AutoIgrac");
    AutoIgrac& a = e.add<AutoIgrac>();
    a.random_.seed(seed);
    return a;
}

void AutoIgrac::start()
{
    startRoutine(Igraj(), "Igraj");
}

// Tiles are found by number under slovaCanvas; a tile the screen lacks gives the zero point.
platform::Vec2 AutoIgrac::Centar(int k)
{
    platform::Element* polje = engine().find("slovaCanvas/" + std::to_string(k));
    return polje ? polje->worldCenter() : platform::Vec2{};
}

// Grows the path from a random tile by picking among the unvisited neighbours of its last tile, so
// no tile repeats.
std::vector<int> AutoIgrac::Lutanje(int duzina)
{
    std::vector<int> put{std::uniform_int_distribution<int>(1, 25)(random_)};
    while (static_cast<int>(put.size()) < duzina) {
        std::vector<int> susjedi;
        for (int k = 1; k <= 25; ++k)
            if (Putanja::Susjedi(put.back(), k) && std::find(put.begin(), put.end(), k) == put.end())
                susjedi.push_back(k);
        // The walk has boxed itself in; the path returned is then shorter than `duzina`.
        if (susjedi.empty())
            break;
        put.push_back(susjedi[std::uniform_int_distribution<std::size_t>(0, susjedi.size() - 1)(random_)]);
    }
    return put;
}

platform::Routine AutoIgrac::Prevuci(std::vector<int> put)
{
    // No tile, no finger: a board whose path is missing is not traced at all.
    if (put.empty())
        co_return;
    platform::Input& input = engine().input();
    platform::Vec2 tu = Centar(put.front());
    input.queuePointerMove(tu);
    co_await platform::nextFrame();
    input.queuePointerDown(tu);
    co_await platform::nextFrame();
    for (std::size_t i = 1; i < put.size(); ++i) {
        const platform::Vec2 cilj = Centar(put[i]);
        // The finger glides over a few frames, as a hand does; a slightly uneven pace per tile.
        const int okviri = std::max(2, static_cast<int>(std::lround(sekundiPoPolju * Izmedju(0.7, 1.3) * 60)));
        for (int f = 1; f <= okviri; ++f) {
            input.queuePointerMove(tu + (cilj - tu) * (static_cast<float>(f) / okviri));
            co_await platform::nextFrame();
        }
        tu = cilj;
    }
    co_await platform::frames(2);
    input.queuePointerUp(tu);
    co_await platform::nextFrame();
}

// A missing or hidden button is skipped without an error, so callers may press without checking
// first. The position is read once, and the release lands where the press did even if the button
// moves.
platform::Routine AutoIgrac::Pritisni(const char* ime)
{
    platform::Element* dugme = engine().find(ime);
    if (!dugme || !dugme->activeInHierarchy())
        co_return;
    const platform::Vec2 tu = dugme->worldCenter();
    engine().input().queuePointerMove(tu);
    co_await platform::nextFrame();
    engine().input().queuePointerDown(tu);
    co_await platform::frames(3);
    engine().input().queuePointerUp(tu);
    co_await platform::nextFrame();
}

Single* AutoIgrac::Ekran()
{
    return engine().root().getInChildren<Single>();
}

platform::Routine AutoIgrac::IgrajNivo()
{
    // Look at the board before the first word. The screen is looked up after every wait: it may have
    // been left meanwhile.
    co_await platform::seconds(Izmedju(0.6, 1.2));
    // The loop ends when the clock stops, the pause panel opens or the screen is gone; Igraj then
    // decides what comes next.
    for (Single* single = Ekran(); single && single->vrijemeAktivno && !single->pauzaEkran->active();
         single = Ekran()) {
        co_await PokusajRijec();
        co_await platform::seconds(Izmedju(0.3, 0.8));
    }
}

platform::Routine AutoIgrac::PokusajRijec()
{
    const std::vector<int>* put = !stanje().tabla.rijec1Pog ? &stanje().tabla.putRijeci1
        : !stanje().tabla.rijec2Pog                         ? &stanje().tabla.putRijeci2
                                                            : &stanje().tabla.putRijeci3;
    std::vector<int> trag = *put;
    // Without a path (a board that did not arrive whole) a wrong one is traced instead, as a player's
    // finger would wander.
    if (trag.empty() || Slucaj(vjerovatnocaGreske)) {
        ++greske_;
        if (trag.empty() || Slucaj(0.5)) {
            trag = Lutanje(static_cast<int>(Izmedju(3, 6)));
        } else {
            for (int k = 1; k <= 25; ++k)
                if (Putanja::Susjedi(trag.back(), k) && std::find(trag.begin(), trag.end(), k) == trag.end()) {
                    trag.push_back(k);
                    break;
                }
        }
    }
    const bool bilo[] = {stanje().tabla.rijec1Pog, stanje().tabla.rijec2Pog, stanje().tabla.rijec3Pog};
    co_await Prevuci(std::move(trag));
    if (stanje().tabla.rijec1Pog != bilo[0] || stanje().tabla.rijec2Pog != bilo[1] || stanje().tabla.rijec3Pog != bilo[2])
        ++pogodjeno_;
}

bool AutoIgrac::Vidljivo(const char* ime)
{
    platform::Element* e = engine().find(ime);
    return e && e->activeInHierarchy();
}

bool AutoIgrac::OglasOtvoren() { return Vidljivo(kZatvoriOglas); }

platform::Routine AutoIgrac::ZatvoriOglas()
{
    co_await platform::realSeconds(Izmedju(1.0, 2.0));
    co_await Pritisni(kZatvoriOglas);
}

// Types one character at a time by searching the panel's 30 keys for a visible one with that
// label. A character without such a key is passed over.
platform::Routine AutoIgrac::Kucaj(std::string panel, std::string rijec)
{
    for (std::size_t pos = 0; pos < rijec.size();) {
        // Characters may take several bytes, such as two for "Č", so the step is the character's
        // size.
        const std::size_t n = utf8::charSize(rijec, pos);
        const std::string slovo = rijec.substr(pos, n);
        pos += n;
        for (int i = 0; i < 30; ++i) {
            const std::string tipka = panel + "/tipke/" + std::to_string(i);
            platform::Element* natpis = engine().find(tipka + "/Text");
            platform::Label* label = natpis ? natpis->get<platform::Label>() : nullptr;
            if (label && label->text() == slovo && Vidljivo(tipka.c_str())) {
                // `tipka` lives in this coroutine while it waits, so the pointer stays valid for
                // Pritisni.
                co_await Pritisni(tipka.c_str());
                co_await platform::seconds(Izmedju(0.15, 0.35));
                break;
            }
        }
    }
}

platform::Routine AutoIgrac::ProdjiMeni(std::string ime)
{
    co_await platform::seconds(1.5);
    // The first run's language picker and tutorial.
    for (const char* dugme : {"btnEN", "pomocPocetak/dugme"}) {
        if (engine().screenName() != ImenaEkrana::GlavniMeni) co_return;
        if (Vidljivo(dugme)) {
            co_await Pritisni(dugme);
            co_await platform::seconds(0.8);
        }
    }
    if (stanje().profil.ulogovan || !Vidljivo("loginGostBtn")) co_return;
    if (!nalog.empty()) {
        co_await PrijaviNalog();
        co_return;
    }
    co_await Pritisni("loginGostBtn");
    co_await platform::seconds(0.6);
    // An earlier guest name is offered again: delete it first.
    for (int i = 0; i < 12 && Vidljivo("tastatura/brisanje"); ++i)
        co_await Pritisni("tastatura/brisanje");
    co_await Kucaj("tastatura", std::move(ime));
    co_await platform::seconds(0.4);
    co_await Pritisni("tastatura/ok");
    co_await CekajPrijavu("");
}

platform::Routine AutoIgrac::CekajPrijavu(const char* element)
{
    // Logged in, or the menu says why not (no hub): then on without a login.
    for (int i = 0; i < 100 && !stanje().profil.ulogovan && !Vidljivo("porukaDijalog") && !(*element && Vidljivo(element)); ++i)
        co_await platform::realSeconds(0.1);
    if (Vidljivo("porukaDijalog")) {
        co_await platform::seconds(1);
        co_await Pritisni("porukaDijalog/dugme");
    }
}

platform::Routine AutoIgrac::Upisi(const char* polje, std::string tekst)
{
    co_await Pritisni(polje);
    co_await platform::seconds(0.3);
    // Presses delete up to 12 times without looking at what the field still holds.
    for (int i = 0; i < 12 && Vidljivo("tast/brisanje"); ++i)
        co_await Pritisni("tast/brisanje");
    co_await Kucaj("tast", std::move(tekst));
}

// Tries to create the account first and reads the outcome from the visible page: the avatar page
// means it was made, the create page still open means it was not, and the login page is then used
// with the same name and password.
platform::Routine AutoIgrac::PrijaviNalog()
{
    co_await Pritisni("loginBtn");
    co_await platform::seconds(0.6);
    co_await Pritisni("objOsnovni/btnKreiraj");
    co_await platform::seconds(0.4);
    co_await Upisi("objKreiraj/btnKorisnik", nalog);
    co_await Upisi("objKreiraj/btnSifra1", sifra);
    co_await Upisi("objKreiraj/btnSifra2", sifra);
    co_await platform::seconds(0.6);
    co_await Pritisni("objKreiraj/btnKreiraj");
    co_await CekajPrijavu("objAvatar");
    if (Vidljivo("objAvatar")) {
        co_await platform::seconds(Izmedju(0.5, 1.5));
        // Cutting the draw to an integer gives avatars 1 to 19.
        const std::string avatar = "objAvatar/parent/avatar" + std::to_string(static_cast<int>(Izmedju(1, 20)));
        co_await Pritisni(avatar.c_str());
        co_await CekajPrijavu("");
        co_return;
    }
    // With neither page open there is nothing left to fall back from.
    if (!Vidljivo("objKreiraj"))
        co_return;
    // The login fields are on objOsnovni, so the create page has to be left first.
    co_await Pritisni("objKreiraj/btnIzadji");
    co_await platform::seconds(0.4);
    co_await Upisi("objOsnovni/btnKorisnik", nalog);
    co_await Upisi("objOsnovni/btnSifra", sifra);
    co_await platform::seconds(0.6);
    co_await Pritisni("objOsnovni/btnUloguj");
    co_await CekajPrijavu("");
}

platform::Routine AutoIgrac::IgrajMeni()
{
    co_await ProdjiMeni(imeGosta);
    // The login steps take several seconds and the screen may have changed meanwhile.
    if (engine().screenName() != ImenaEkrana::GlavniMeni) co_return;
    co_await platform::seconds(Izmedju(0.8, 1.5));
    // A menu without the one-player button (a stand-in in tests) is left for single player directly.
    if (Vidljivo(dugmeJedanIgrac))
        co_await Pritisni(dugmeJedanIgrac);
    else
        engine().loadScreen(ImenaEkrana::Single);
    co_await platform::nextFrame();
}

// Endless loop that looks at the current state on each pass and hands it to the matching routine.
// Other screens are just waited out.
platform::Routine AutoIgrac::Igraj()
{
    for (;;) {
        // Waiting at the top makes every `continue` cost a frame; without it a pass with nothing
        // to do would spin forever.
        co_await platform::nextFrame();
        // Tested before the screen, since an advertisement can cover any of them and would take
        // the presses.
        if (OglasOtvoren()) {
            co_await ZatvoriOglas();
            continue;
        }
        platform::Engine& e = engine();
        if (e.screenName() == ImenaEkrana::GlavniMeni) {
            co_await IgrajMeni();
            continue;
        }
        Single* single = Ekran();
        if (!single)
            continue;
        // IgrajNivo gives up when the pause panel is open, so the pause is tested ahead of the
        // running clock.
        if (single->pauzaEkran->active()) {
            co_await platform::realSeconds(1);
            co_await Pritisni("pauzaDugme");
        } else if (single->igraZavrsena) {
            co_await platform::seconds(2.5);
            co_await Pritisni("krajIgreDugme");
        } else if (single->vrijemeAktivno) {
            co_await IgrajNivo();
        }
    }
}
