// Screenshots of the main menu's social panels (mode picker, friends, requests, leaderboards, store,
// invitation) at several screen sizes in all five languages, for looking at:
//   build/test/bin/social_screenshots OUTPUT_DIR [WxH ...]
// The servers' answers are set into the shared state and into the panels as their downloads would set them.
#include "Snimac.h"

#include "social/MPIzbor.h"
#include "core/ImenaEkrana.h"
#include "core/KljuceviPrefs.h"
#include "online/OnlineEkrani.h"
#include "platform/ValueEncryptor.h"
#include "shell/PorukaDijalog.h"

#include <cstdio>
#include <vector>

namespace {

struct DrustvoSnimac : snimci::Snimac {
    using Snimac::Snimac;

    void Sve() override
    {
        PripremiBezPomoci();
        Ucitaj();
        const platform::ValueEncryptor& e = platform::ValueEncryptor::build();
        stanje().profil.igracIme = stanje().profil.igracID = "Marko";
        stanje().profil.coins = e.EncryptInt(1250);
        stanje().profil.ulogovanBaza = stanje().veza.povezanSever = true;
        d.stepSeconds(0.3);
        d.element("multiplayerMeni").setActive(true);
        Snimi("20_izbor");
        d.tap("mpProtivCPU");
        Snimi("21_protiv_cpu");
        d.tap("cpuIzadjiBtn");
        d.tap("mpPrijatelj");
        const bool cirilica = jezik_ == "SR";
        stanje().drustvo.prijateljiLista = {"Sova#3", cirilica ? "Лисица#12" : "Lisica#12", "Dugoimeigrac#5", "<color=red>X#7",
            "Slon#2", "Vuk#9", "Medo#1"};
        stanje().drustvo.prijateljiOnline = {cirilica ? "Лисица" : "Lisica", "Dugoimeigrac", ""};
        d.element("multiplayerMeni").get<MPIzbor>()->PrijateljiLista();
        Snimi("22_prijatelji");
        d.tap("friend_Sova/btnDelete");
        Snimi("23_brisanje");
        d.tap("brisanjeBtnNe");
        stanje().drustvo.prijateljiLista.clear();
        d.element("multiplayerMeni").get<MPIzbor>()->PrijateljiLista();
        d.element("nemasPrijatelja").setActive(true);
        Snimi("24_nema_prijatelja");
        d.tap("dodajPrijateljaBtn");
        d.tap("korisnik");
        Kucaj("tast", cirilica ? "ЉУБА" : "SOVA");
        Snimi("25_dodaj");
        // The answer for a name nobody has, said over the still open keyboard.
        d.engine().find("porukaDijalog")->get<PorukaDijalog>()->Prikazi(stanje().tabla.prevod.at("MP.Greska.Nema"));
        Snimi("25b_nema_igraca");
        d.element("porukaDijalog").setActive(false);
        d.tap("tast/zatvori");
        d.element("dodajPrijatelja").setActive(false);
        stanje().drustvo.zahtjevi = {{"Sova", 3}, {cirilica ? "Лисица" : "Lisica", 12}, {"Dugoimeigrac", 5}};
        d.tap("zahtjeviBtn");
        Snimi("26_zahtjevi");
        d.tap("btnIzadjiZahtjevi");
        d.element("multiplayerMeni").setActive(false);
        // A board downloaded just now, so the panel shows it without a request.
        stanje().drustvo.vrijemeTabela[jezik_ + "11"] = static_cast<float>(d.engine().time().realTime());
        stanje().drustvo.dataTabela[jezik_ + "11"] = std::string("120|14#6#Sova|5000|20|4#Marko|3000|12|7#Dugoimeigrac|2800|11|2#") +
            (cirilica ? "Лисица" : "Lisica") + "|900|9|12#<b>Vuk</b>|800|8|9#Medo|700|7|1";
        d.tap("tabelaBtn");
        d.step(5);
        Snimi("27_tabela");
        // The online board of today, with nobody on it yet.
        stanje().drustvo.vrijemeTabela[jezik_ + "21"] = static_cast<float>(d.engine().time().realTime());
        stanje().drustvo.dataTabela[jezik_ + "21"] = "#0";
        d.tap("tabMulti");
        d.step(5);
        Snimi("27b_tabela_prazna");
        d.tap("tabIzlaz");
        d.tap("kupiBtn");
        d.tap("bombeBtnD");
        d.tap("pomocBtnD");
        Snimi("28_kupi");
        d.element("kupiMeni").setActive(false);

        // An invitation and a friend request, on the menu and on both kinds of board screen.
        stanje().drustvo.pozivZaIgru = {{"Aktivan", "1"}, {"Ime", cirilica ? "Љубомирковић" : "Dugoimeigrac"}, {"Posiljalac", "x"},
            {"TipIgre", "1"}, {"Slika", "12"}};
        stanje().mec.tipIgreMP = 3;
        d.element("pozivZaIgru").setActive(true);
        Snimi("29_poziv_meni");
        d.element("pozivZaIgru").setActive(false);
        d.element("pozivZaPrijateljstvo").setActive(true);
        Snimi("30_zahtjev_obavijest_meni");
        Ekran(ImenaEkrana::Single);
        d.element("pozivZaIgruEkran").setActive(true);
        Snimi("31_poziv_single");
        OnlineEkrani::RegistrujMPClassic(d.engine());
        stanje().mec.igracSuparnikIme = cirilica ? "Љубомирковић" : "Dugoimeigrac";
        stanje().mec.igracSuparnikLevel = "12";
        Ekran(ImenaEkrana::MPClassic);
        d.element("pozivZaIgruEkran").setActive(true);
        Snimi("32_poziv_mec");
        d.element("pozivZaIgruEkran").setActive(false);
        d.element("pozivZaPrijateljstvo").setActive(true);
        Snimi("33_zahtjev_obavijest_mec");
        d.element("pozivZaPrijateljstvo").setActive(false);
        d.element("protivnikOpcije").setActive(true);
        Snimi("34_protivnik_opcije");
    }

    // A failed load is reported but does not stop the run. The half second lets the new screen
    // settle before it is used.
    void Ekran(const char* ime)
    {
        if (auto s = d.load(ime); !s) std::fprintf(stderr, "%s: %s\n", ime, s.error().c_str());
        d.stepSeconds(0.5);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // The two sizes apply only when the command line gives none that can be read. They make 2 x 5
    // = 10 runs of 15 pictures each, 150 in all.
    return snimci::Pokreni<DrustvoSnimac>(argc, argv, "social_screenshots", {{1080, 1920}, {720, 1280}});
}
