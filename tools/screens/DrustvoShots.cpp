// Screenshots of the main menu's social panels (mode picker, friends, requests, leaderboards, store,
// invitation) at several screen sizes in all five languages, for looking at:
//   build/test/bin/social_screenshots OUTPUT_DIR [WxH ...]
// The servers' answers are set into Globals and into the panels as their downloads would set them.
#include "MeniFixture.h"

#include "backend/MPIzbor.h"
#include "core/KljuceviPrefs.h"
#include "platform/ValueEncryptor.h"

#include <cstdio>
#include <vector>

namespace {

struct Snimac : meni::MeniEkran {
    Snimac(int w, int h, std::filesystem::path izlaz, std::string jezik)
        : MeniEkran({.display = platform::DisplayMode::Offscreen, .width = w, .height = h}),
          izlaz_(std::move(izlaz)),
          jezik_(std::move(jezik)),
          oznaka_(std::to_string(w) + "x" + std::to_string(h))
    {
    }
    void TestBody() override {}

    void Snimi(const std::string& stanje)
    {
        d.step(2);
        const auto file = izlaz_ / (stanje + "_" + jezik_ + "_" + oznaka_ + ".png");
        if (auto s = d.screenshot(file); !s) std::fprintf(stderr, "%s\n", s.error().c_str());
    }

    void Sve()
    {
        SetUp();
        prefs().setString(KljuceviPrefs::jezik, jezik_);
        prefs().setInt(KljuceviPrefs::odgledanPrvi, 1);
        prefs().setInt(KljuceviPrefs::odgledanDrugi, 1);
        Ucitaj();
        const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
        Globals::igracIme = Globals::igracID = "Marko";
        Globals::coins = e.EncryptInt(1250);
        Globals::ulogovanBaza = Globals::povezanSever = true;
        d.stepSeconds(0.3);
        d.element("multiplayerMeni").setActive(true);
        Snimi("20_izbor");
        d.tap("mpProtivCPU");
        Snimi("21_protiv_cpu");
        d.tap("cpuIzadjiBtn");
        d.tap("mpPrijatelj");
        const bool cirilica = jezik_ == "SR";
        Globals::prijateljiLista = {"Sova#3", cirilica ? "Лисица#12" : "Lisica#12", "Dugoimeigrac#5", "<color=red>X#7",
            "Slon#2", "Vuk#9", "Medo#1"};
        Globals::prijateljiOnline = {cirilica ? "Лисица" : "Lisica", "Dugoimeigrac", ""};
        d.element("multiplayerMeni").get<MPIzbor>()->PrijateljiLista();
        Snimi("22_prijatelji");
        d.tap("friend_Sova/btnDelete");
        Snimi("23_brisanje");
        d.tap("brisanjeBtnNe");
        Globals::prijateljiLista.clear();
        d.element("multiplayerMeni").get<MPIzbor>()->PrijateljiLista();
        d.element("nemasPrijatelja").setActive(true);
        Snimi("24_nema_prijatelja");
        d.tap("dodajPrijateljaBtn");
        d.tap("korisnik");
        Kucaj("tast", cirilica ? "ЉУБА" : "SOVA");
        Snimi("25_dodaj");
        d.tap("tast/zatvori");
        d.element("dodajPrijatelja").setActive(false);
        Globals::zahtjevi = {{"Sova", 3}, {cirilica ? "Лисица" : "Lisica", 12}, {"Dugoimeigrac", 5}};
        d.tap("zahtjeviBtn");
        Snimi("26_zahtjevi");
        d.tap("btnIzadjiZahtjevi");
        d.element("multiplayerMeni").setActive(false);
        // A board downloaded just now, so the panel shows it without a request.
        Globals::vrijemeTabela[jezik_ + "11"] = static_cast<float>(d.engine().time().realTime());
        Globals::dataTabela[jezik_ + "11"] = std::string("120|14#6#Sova|5000|20|4#Marko|3000|12|7#Dugoimeigrac|2800|11|2#") +
            (cirilica ? "Лисица" : "Lisica") + "|900|9|12#<b>Vuk</b>|800|8|9#Medo|700|7|1";
        d.tap("tabelaBtn");
        d.step(5);
        Snimi("27_tabela");
        d.tap("tabIzlaz");
        d.tap("kupiBtn");
        d.tap("bombeBtnD");
        d.tap("pomocBtnD");
        Snimi("28_kupi");
    }

    std::filesystem::path izlaz_;
    std::string jezik_;
    std::string oznaka_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: social_screenshots OUTPUT_DIR [WxH ...]\n");
        return 2;
    }
    const std::filesystem::path izlaz = argv[1];
    std::filesystem::create_directories(izlaz);
    std::vector<std::pair<int, int>> velicine;
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2) velicine.emplace_back(w, h);
    }
    if (velicine.empty()) velicine = {{1080, 1920}, {720, 1280}};
    for (const auto& [w, h] : velicine)
        for (const char* jezik : {"EN", "NJ", "FR", "SR", "HR"}) {
            Snimac s(w, h, izlaz, jezik);
            s.Sve();
        }
    return 0;
}
