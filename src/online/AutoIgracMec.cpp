// Demo player of the match screens.
#include "online/AutoIgracMec.h"

#include "core/Stanje.h"
#include "core/ImenaEkrana.h"
#include "core/ZasticeneVrijednosti.h"
#include "online/Mec.h"
#include "online/MrezniProtivnik.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// The player's profile as the lines below print it, for a harness to compare with the backend's.
std::string Profil()
{
    const ZasticeneVrijednosti sifra;
    return "player " + stanje().profil.igracID + " coins " + std::to_string(sifra.DecryptInt(stanje().profil.coins)) + " xp " +
        std::to_string(stanje().profil.igracXP) + " level " + std::to_string(stanje().profil.igracLevel);
}

}  // namespace

void AutoIgracMec::start()
{
    startRoutine(Igraj(), "Igraj");
    startRoutine(Prati(), "Prati");
}

platform::Routine AutoIgracMec::Prati()
{
    bool bilo = false;
    std::array<bool, 6> crte{};
    for (;;) {
        co_await platform::nextFrame();
        const Mec* mec = Ekran();
        const bool sada = mec && std::ranges::any_of(pojacanja, [mec](const OpisPojacanja& p) {
            return p.napad && mec->Panel(p.vrsta).active();
        });
        primljeniNapadi_ += sada && !bilo;
        bilo = sada;
        // The frame in which a word is struck through, own or the opponent's, on the wall clock (ms), so
        // that two processes' lines give the time from one side's find to the other's strike.
        for (int i = 0; i < 6; ++i) {
            const bool crta = mec && (i < 3 ? mec->rijecCrta[i] : mec->rijecSupCrta[i - 3])->element().active();
            if (crta && !crte[i]) {
                const double ms = std::chrono::duration<double, std::milli>(
                    std::chrono::system_clock::now().time_since_epoch())
                                      .count();
                std::printf("autoplay: round %d %s %d at %.3f\n", mec->runda, i < 3 ? "found" : "opponent struck",
                    i % 3 + 1, ms);
                std::fflush(stdout);
            }
            crte[i] = crta;
        }
    }
}

const char* AutoIgracMec::PanelPrekida()
{
    for (const char* dugme : {"protivnikNapustioDugme", "greskaDugme", "prekinutaIgraDugme"})
        if (Vidljivo(dugme))
            return dugme;
    return nullptr;
}

Mec* AutoIgracMec::Ekran()
{
    const std::string& ime = engine().screenName();
    return ime == ImenaEkrana::MPClassic || ime == ImenaEkrana::MPVersusCPU ? engine().root().getInChildren<Mec>()
                                                                            : nullptr;
}

platform::Routine AutoIgracMec::StartMeca()
{
    co_await platform::seconds(1);
}

platform::Routine AutoIgracMec::OtvoriIzborModa()
{
    co_await ProdjiMeni(imeGosta);
    // Offline (the presence connection not back yet after a lost hub) a player waits, as the menu says.
    if (engine().screenName() != ImenaEkrana::GlavniMeni || !stanje().profil.ulogovan || !stanje().veza.serverPovezan)
        co_return;
    co_await platform::seconds(Izmedju(0.8, 1.5));
    co_await Pritisni("igraca2Btn");
    co_await platform::seconds(0.8);
    if (Vidljivo("pomocIgraci/dugme")) {
        co_await Pritisni("pomocIgraci/dugme");
        co_await platform::seconds(0.5);
    }
}

bool AutoIgracMec::NaIzboruModa()
{
    return engine().screenName() == ImenaEkrana::GlavniMeni && Vidljivo("multiplayerMeni/osnovni");
}

platform::Routine AutoIgracMec::Napadni(Mec& mec)
{
    std::vector<std::string> mogu;
    // Only attacks in stock: a tap on an empty one offers the store instead.
    for (std::size_t i = 0; i < pojacanja.size(); ++i)
        if (pojacanja[i].napad && mec.brojevi[i]->text() != "0")
            mogu.push_back(std::string("dugme") + pojacanja[i].ime);
    if (mogu.empty())
        co_return;
    ++napadi_;
    co_await Pritisni(mogu[static_cast<std::size_t>(Izmedju(0, static_cast<double>(mogu.size()))) % mogu.size()].c_str());
}

platform::Routine AutoIgracMec::IgrajRundu()
{
    // Look at the board before the first word; the screen is looked up after every wait, since a round
    // may end (or the screen be left) meanwhile.
    co_await platform::seconds(Izmedju(0.8, 1.6));
    for (Mec* mec = Ekran(); mec && mec->vrijemeAktivno && !mec->jaZavrsio; mec = Ekran()) {
        if (stanje().mec.tipIgre == 2 && mec->funPanel->activeInHierarchy() && !mec->blokirajSmetnje->active() &&
            Slucaj(vjerovatnocaNapada))
            co_await Napadni(*mec);
        co_await PokusajRijec();
        co_await platform::seconds(Izmedju(0.8, 2.2));
    }
}

platform::Routine AutoIgracMec::Igraj()
{
    for (;;) {
        co_await platform::nextFrame();
        if (OglasOtvoren()) {
            co_await ZatvoriOglas();
            continue;
        }
        if (engine().screenName() == ImenaEkrana::GlavniMeni) {
            if (mecevi_ > 0 && !naMeniju_) {
                std::printf("autoplay: main menu\n");
                std::fflush(stdout);
            }
            naMeniju_ = true;
            co_await StartMeca();
            continue;
        }
        Mec* mec = Ekran();
        if (!mec)
            continue;
        if (naMeniju_) {
            std::printf("autoplay: match %d starts, %s\n", mecevi_ + 1, Profil().c_str());
            std::fflush(stdout);
        }
        naMeniju_ = false;
        // The panels that end a match early (opponent left, connection error, game interrupted): read, then OK.
        if (const char* panel = PanelPrekida()) {
            std::printf("autoplay: round %d %s\n", mec->runda, panel);
            std::fflush(stdout);
            co_await platform::seconds(1.5);
            co_await Pritisni(panel);
            // The connection-error and game-interrupted panels end the match here, without a result panel.
            if (std::string_view(panel) != "protivnikNapustioDugme") {
                ++mecevi_;
                std::printf("autoplay: match %d interrupted, %s\n", mecevi_, Profil().c_str());
                std::fflush(stdout);
            }
            continue;
        }
        if (platform::Element* kraj = engine().find("svePogodjeno/ButtonKraj"); kraj && kraj->activeInHierarchy()) {
            co_await platform::seconds(2);
            ++mecevi_;
            const bool pobijedio = stanje().mec.vrstaPoruke == Mec::PobjedaKraj;
            pobjede_ += pobijedio;
            // The match's rounds as its review keeps them (the outcome, then each word with the seconds this
            // player and the opponent found it in, -1 for never), then one line per match, for whoever runs
            // the demo player as a harness.
            for (const ZapisRunde& z : mec->runde()) {
                std::printf("autoplay: review %d round %d outcome %d", mecevi_, z.runda, z.ishod);
                for (const ZapisRijeci& r : z.rijeci)
                    std::printf(" %s %d %d", r.rijec.c_str(), r.ja, r.suparnik);
                std::printf("\n");
            }
            std::printf("autoplay: match %d %s %d:%d, points %d, %s, attacks fired %d received %d\n", mecevi_,
                pobijedio ? "won" : "lost", stanje().mec.pobjeda, mec->pobjedaSuparnik,
                ZasticeneVrijednosti{}.DecryptInt(stanje().profil.poeni), Profil().c_str(), napadi_, primljeniNapadi_);
            std::fflush(stdout);
            if (revansi > 0) {
                co_await Revans();
                if (revansPoceo_)
                    continue;
            }
            co_await Pritisni("svePogodjeno/ButtonKraj");
        } else if (mec->vrijemeAktivno && !mec->jaZavrsio) {
            co_await IgrajRundu();
        }
    }
}

platform::Routine AutoIgracMec::Revans()
{
    platform::Element* dugme = engine().find("svePogodjeno/ButtonRevans");
    Mec* mec = Ekran();
    auto* mrezni = mec ? dynamic_cast<MrezniProtivnik*>(&mec->protivnik()) : nullptr;
    revansPoceo_ = false;
    if (!dugme || !dugme->activeInHierarchy() || !mrezni)
        co_return;
    --revansi;
    co_await Pritisni("svePogodjeno/ButtonRevans");
    std::printf("autoplay: rematch asked\n");
    std::fflush(stdout);
    // Until the hub's pairing loads the next match (the end button goes with the old screen), or the
    // rematch is over without one.
    for (;;) {
        co_await platform::nextFrame();
        platform::Element* kraj = engine().find("svePogodjeno/ButtonKraj");
        // While the old panel's end button is up, the old screen (and its opponent) is still there.
        if (!kraj || !kraj->activeInHierarchy() || mrezni->revans.pokrenut()) {
            std::printf("autoplay: rematch starts\n");
            std::fflush(stdout);
            revansPoceo_ = true;
            co_return;
        }
        if (mrezni->revans.gotov()) {
            std::printf("autoplay: rematch not taken\n");
            std::fflush(stdout);
            co_return;
        }
    }
}
