// "MP_Classic" against a test peer through the real hub: the round start in both roles, scoring on the
// wire, silence, a dead hub, pause.
#include "MecMrezaFixture.h"
#include "RucnaTabla.h"

#include "core/DugmeClass.h"
#include "core/Utf8.h"
#include "localization/Jezik.h"
#include "platform/Label.h"

#include <sstream>

namespace {

using H = HubPoruke;

// Field 0 is the code and field 1 the sender's id, so the content starts at index 2.
std::vector<std::string> Polja(const std::string& p)
{
    return H::Polja(p);
}

// The cell numbers of a path, each a field.
std::string PutPolja(const std::vector<int>& put)
{
    // Every number brings its own leading separator, so the result can be appended directly to a
    // code and an id: 4, 5 gives |4|5.
    std::string s;
    for (int k : put)
        s += "|" + std::to_string(k);
    return s;
}

TEST_F(MecMreza, BoardGeneratorSendsTheBoardAndStartsOnlyAfterBothPocni)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    const std::string start = Cekaj(H::Start);
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(Polja(start)[2], stanje().tabla.rijec1);
    EXPECT_EQ(Polja(start)[4], stanje().tabla.rijec3);
    EXPECT_TRUE(H::SaPotvrdom(start));

    Posalji("PrStart|boris2");
    const std::string start2 = Cekaj(H::Start2);
    ASSERT_FALSE(start2.empty());
    std::string slova;
    for (int k = 1; k <= 25; ++k)
        slova += m().mr[k];
    EXPECT_EQ(Polja(start2)[2], slova);
    const std::string start3 = Cekaj(H::Start3);
    ASSERT_FALSE(Cekaj(H::Start5).empty());
    // Code, id, one field per cell, the acknowledgement stamp.
    EXPECT_EQ(Polja(start3).size(), stanje().tabla.putRijeci1.size() + 3);
    EXPECT_EQ(Polja(start3)[2], std::to_string(stanje().tabla.putRijeci1[0]));

    Posalji("Sinh1|boris2");
    ASSERT_FALSE(Cekaj(H::Sinh2).empty());
    ASSERT_FALSE(Cekaj(H::Pocni).empty());
    EXPECT_EQ(d.labelText(Polje(1) + "/Text"), Util::ZamjenaSlova(m().mr[1]));
    Stepaj([] { return false; }, 0.5);
    EXPECT_FALSE(m().vrijemeAktivno) << "the round waits for the other Pocni";
    EXPECT_TRUE(d.element("cekanje").active());
    Posalji("Pocni|boris2");
    ASSERT_TRUE(Stepaj([&] { return m().vrijemeAktivno; }, 2));
    EXPECT_FALSE(d.element("cekanje").active());

    // Scoring goes out on the wire; the own echoes change nothing.
    Nadji(1);
    Nadji(2);
    Nadji(3, [&] { m().vrijeme = 12.9f + 1.0f / 60; });
    const std::string pog = Cekaj(H::Pog);
    ASSERT_FALSE(pog.empty());
    EXPECT_EQ(Polja(pog)[2], std::to_string(Duzina(1)));
    EXPECT_EQ(Polja(pog)[3], "1");
    const std::string sve = Cekaj(H::PogSve);
    ASSERT_FALSE(sve.empty());
    EXPECT_EQ(Polja(sve)[2], "12");
    Stepaj([] { return false; }, 0.5);
    EXPECT_EQ(d.labelText("poeniSupTxt"), "0");
    EXPECT_EQ(m().pobjedaSuparnik, 0);
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaRunda);
}

TEST_F(MecMreza, WhatArrivedShowsInTheNextFrameAndAMoveLeavesInTheFrameItIsMade)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    ASSERT_TRUE(ZapocniRunduGeneratora());

    // Frame after frame (more than a 20 ms poll at 60 frames a second would take in turn), the opponent's
    // payload that reached the screen's connection before a frame is applied in that frame. (Its clock-out
    // count, which the match takes any number of times; a find could be claimed three times a round at most.)
    for (int okvir = 1; okvir <= 8; ++okvir) {
        SCOPED_TRACE(okvir);
        m().vrijemeSuparnikIsteklo = false;
        Posalji("VrIst|boris2|0");
        ASSERT_TRUE(StigloNaVezu(H::VrIst));
        d.step();
        EXPECT_TRUE(m().vrijemeSuparnikIsteklo);
    }

    // The frame that scores the find writes it: the peer reads it with no frame run after that one.
    odScreena.clear();
    Nadji(1);
    std::optional<std::string> pog;
    while (!pog) {
        std::optional<std::string> p = peer->next(std::chrono::seconds(2));
        ASSERT_TRUE(p.has_value()) << "no Pog before the deadline";
        if (H::Kod(*p) == H::Pog && H::Polje(*p, 1) == stanje().profil.igracID)
            pog = std::move(p);
    }
    EXPECT_EQ(Polja(*pog)[3], "1");
}

TEST_F(MecMreza, OtherSideTakesTheGeneratorsBoardAndWords)
{
    stanje().mec.igracStrana = false;
    // The generator's board, drawn here with the same word lists and alphabet (the screen sets the alphabet
    // only once it loads).
    stanje().tabla.alfabet = *Jezik::Alfabet("EN");
    Util generator;
    ASSERT_TRUE(generator.Ucitavanje(d.engine().resources()));
    std::string r1, r2, r3;
    Tabla tabla;
    ASSERT_TRUE(generator.IzborRijeci(r1, r2, r3, tabla));
    const std::vector<int> p1 = stanje().tabla.putRijeci1, p2 = stanje().tabla.putRijeci2, p3 = stanje().tabla.putRijeci3;
    stanje().tabla.putRijeci1.clear();
    stanje().tabla.rijec1.clear();
    std::string slova;
    for (const std::string& s : tabla)
        slova += s;

    Ucitaj();
    Stepaj([] { return false; }, 0.3);
    EXPECT_TRUE(odScreena.empty() || H::Kod(odScreena.front()) == H::Tu) << "the other side sends no board";
    Posalji("Start|boris2|" + r1 + "|" + r2 + "|" + r3);
    ASSERT_FALSE(Cekaj(H::PrStart).empty());
    EXPECT_EQ(stanje().tabla.rijec1, r1);
    Posalji("Start2|boris2|" + slova);
    // Fields after the word's cells are not read.
    Posalji("Start3|boris2" + PutPolja(p1) + "|99|x");
    Posalji("Start4|boris2" + PutPolja(p2));
    Posalji("Start5|boris2" + PutPolja(p3));
    ASSERT_FALSE(Cekaj(H::Sinh1).empty());
    EXPECT_EQ(stanje().tabla.putRijeci1, p1);
    EXPECT_EQ(stanje().tabla.putRijeci3, p3);
    for (int k = 1; k <= 25; ++k)
        ASSERT_EQ(d.labelText(Polje(k) + "/Text"), Util::ZamjenaSlova(tabla[k])) << k;
    EXPECT_EQ(d.labelText("rijec2Txt"), Util::ZamjenaSlova(r2));
    EXPECT_EQ(d.labelText("rijec2SupTxt"), Util::ZamjenaSlova(r2));

    Posalji("Sinh2|boris2");
    ASSERT_FALSE(Cekaj(H::Pocni).empty());
    EXPECT_FALSE(m().vrijemeAktivno);
    Posalji("Pocni|boris2");
    ASSERT_TRUE(Stepaj([&] { return m().vrijemeAktivno; }, 2));

    // The generator's find strikes its copy (once a hand could have traced it); its third win ends the round.
    Stepaj([] { return false; }, 1.5);
    Posalji("Pog|boris2|" + std::to_string(utf8::length(r2)) + "|2");
    ASSERT_TRUE(Stepaj([&] { return d.element("rijec2SupCrta").active(); }, 2));
    EXPECT_FALSE(d.element("rijec2Crta").active());
    Nadji(1);
    EXPECT_TRUE(stanje().tabla.rijec1Pog);
    Stepaj([] { return false; }, 2.5);
    Posalji("Pog|boris2|" + std::to_string(utf8::length(r1)) + "|1");
    Posalji("Pog|boris2|" + std::to_string(utf8::length(r3)) + "|3");
    Posalji("PogSve|boris2|30");
    ASSERT_TRUE(Stepaj([&] { return stanje().mec.vrstaPoruke == Mec::IzgubljenRunda; }, 2));
    EXPECT_EQ(d.labelText("igrac2PobjedeTxt"), "1");
}

// The side whose Pocni went first starts its clock as soon as the other's arrives: within the frames that
// read the match connection (every 0.02 s), not a 0.1 s wait later, so both clocks show the same second.
TEST_F(MecMreza, TheClockStartsWithinAFrameOfTheOthersPocni)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    ASSERT_FALSE(Cekaj(H::Start).empty());
    Posalji("PrStart|boris2");
    ASSERT_FALSE(Cekaj(H::Start5).empty());
    Posalji("Sinh1|boris2");
    ASSERT_FALSE(Cekaj(H::Pocni).empty());
    Stepaj([] { return false; }, 0.3);
    ASSERT_FALSE(m().vrijemeAktivno);
    Posalji("Pocni|boris2");
    ASSERT_TRUE(StigloNaVezu(H::Pocni));
    d.step(3);
    EXPECT_TRUE(m().vrijemeAktivno);
    EXPECT_GT(m().vrijeme, 60.9f);
}

// The program ends mid-match (window closed, a quit signal): before the process goes, the opponent hears
// "Izl" as from the leave button, although payloads of the opponent still wait unread on the connection
// (closing over them would reset it and lose the goodbye), and the ending waits only briefly.
TEST_F(MecMreza, QuittingMidMatchTellsTheOpponentFirst)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    ASSERT_FALSE(Cekaj(H::Start).empty());
    odScreena.clear();
    for (int i = 0; i < 20; ++i) peer->publish("Tu|boris2|" + std::string(200, 'x'));
    // The hub has taken them all (and relayed them) once it answers what came after them.
    ASSERT_TRUE(peer->roundTrip());
    const auto pocetak = std::chrono::steady_clock::now();
    d.engine().endApplication();
    EXPECT_LT(std::chrono::steady_clock::now() - pocetak, NoobHubSlanje::rokGasenja + std::chrono::milliseconds(300));
    bool izlazak = false;
    for (auto p = peer->next(std::chrono::seconds(2)); p && !izlazak; p = peer->next(std::chrono::seconds(2)))
        izlazak = H::Kod(*p) == H::Izl && H::Polje(*p, 1) == stanje().profil.igracID;
    EXPECT_TRUE(izlazak) << "the opponent was told";
    EXPECT_FALSE(stanje().veza.server2->socket_ready) << "closed after its last write";
}

// Boards sent through the hub: "Sinh1" goes back for the whole one only; a broken one is never answered,
// and the stalled start ends in the connection-error panel at the deadline.
TEST_F(MecMreza, TheOtherSideAnswersOnlyAWholeBoard)
{
    stanje().mec.igracStrana = false;
    const std::pair<const char*, std::function<void(RucnaTabla&)>> slucajevi[] = {
        {"whole", [](RucnaTabla&) {}},
        {"not a chain", [](RucnaTabla& t) { t.slova[24] = 'G'; t.putevi[0].back() = 25; }},
        {"tile 27", [](RucnaTabla& t) { t.putevi[1].back() = 27; }},
        {"overlapping", [](RucnaTabla& t) { t.rijeci[1] = t.rijeci[0]; t.putevi[1] = t.putevi[0]; }},
        {"wrong letters", [](RucnaTabla& t) { std::swap(t.putevi[2][0], t.putevi[2][1]); }},
        {"short Start2", [](RucnaTabla& t) { t.slova.pop_back(); }},
    };
    for (const auto& [opis, pokvari] : slucajevi) {
        SCOPED_TRACE(opis);
        RucnaTabla t;
        pokvari(t);
        Ucitaj();
        odScreena.clear();
        Posalji("Start|boris2|" + t.rijeci[0] + "|" + t.rijeci[1] + "|" + t.rijeci[2]);
        ASSERT_FALSE(Cekaj(H::PrStart).empty());
        const double od = d.engine().time().gameTime();
        Posalji("Start2|boris2|" + t.slova);
        Posalji("Start3|boris2" + RucnaTabla::Polja(t.putevi[0]));
        Posalji("Start4|boris2" + RucnaTabla::Polja(t.putevi[1]));
        Posalji("Start5|boris2" + RucnaTabla::Polja(t.putevi[2]));
        const bool cijela = std::string_view(opis) == "whole";
        EXPECT_EQ(!Cekaj(H::Sinh1, 2).empty(), cijela);
        if (cijela)
            continue;
        ASSERT_TRUE(Stepaj([&] { return d.element("greskaUKonekciji").active(); }, 10));
        EXPECT_NEAR(d.engine().time().gameTime() - od, MrezniProtivnik::rokKoraka, 0.5);
        EXPECT_FALSE(m().igraSpremna);
    }
}

TEST_F(MecMreza, SilentOpponentLeavesTheMatchToThisPlayerAfterFortySeconds)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    ASSERT_TRUE(ZapocniRunduGeneratora());
    // The peer answers the presence checks for 10 s, then goes silent (the own echo still comes back).
    Stepaj([&] {
        if (d.engine().time().realTime() < 10)
            for (const std::string& p : odScreena)
                if (H::Kod(p) == H::Tu) {
                    peer->publish("Tu|boris2");
                    odScreena.clear();
                    break;
                }
        return false;
    },
        12);
    EXPECT_FALSE(d.element("protivnikNapustio").active());
    ASSERT_TRUE(Stepaj([&] { return d.element("protivnikNapustio").active(); }, 45));
    EXPECT_GT(d.engine().time().realTime(), 10 + MrezniProtivnik::granicaTisine);
    d.tap("protivnikNapustio/protivnikNapustioDugme");
    EXPECT_EQ(stanje().mec.vrstaPoruke, Mec::PobjedaKraj);
    ASSERT_TRUE(Stepaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 7));
    EXPECT_EQ(d.labelText("dodatakCoinsTxt"), "+5");
    EXPECT_EQ(veze.poeni, (std::vector<std::pair<TabelaPoena, int>>{{TabelaPoena::Mec, 1}}));
}

TEST_F(MecMreza, DeadHubGivesTheConnectionErrorWithTheProbesText)
{
    const std::pair<bool, std::string> slucajevi[] = {
        {true, "Server je trenutno\nnedostupan"}, {false, "Proverite Vašu internet\nkonekciju"}};
    for (const auto& [mreza, tekst] : slucajevi) {
        SCOPED_TRACE(mreza);
        mrezaDostupna = mreza;
        // Both cases run on one hub: the first loses it in a running round, the second loads a new screen on
        // the dead connection (whose round start then runs out of time).
        stanje().mec.igracStrana = true;
        Ucitaj();
        if (mreza)
            ASSERT_TRUE(ZapocniRunduGeneratora());
        hub.kill();
        ASSERT_TRUE(Stepaj([&] { return d.element("greskaUKonekciji").active(); }, 46));
        EXPECT_EQ(d.labelText("greskaUKonekcijiTxt"), tekst);
        EXPECT_FALSE(stanje().veza.serverPovezan);
        EXPECT_FALSE(m().vrijemeAktivno);
        d.tap("greskaUKonekciji/greskaDugme");
        d.step();
        EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
    }
}

TEST_F(MecMreza, PauseOfTenSecondsCostsTheClockAndThirtyFiveEndTheMatch)
{
    stanje().mec.igracStrana = true;
    Ucitaj();
    ASSERT_TRUE(ZapocniRunduGeneratora());

    const float prije = m().vrijeme;
    d.pause();
    for (int i = 0; i < 600; ++i)
        d.step();
    d.resume();
    EXPECT_TRUE(m().vrijemeAktivno);
    EXPECT_NEAR(m().vrijeme, prije - 10, 0.05);
    EXPECT_FALSE(d.element("prekinutaIgra").active());

    odScreena.clear();
    d.pause();
    for (int i = 0; i < 35 * 60; ++i)
        d.step();
    d.resume();
    EXPECT_TRUE(d.element("prekinutaIgra").active());
    EXPECT_FALSE(stanje().veza.server2);
    EXPECT_FALSE(stanje().veza.server2Povezan);
    ASSERT_FALSE(Cekaj(H::Izl).empty());
    d.tap("prekinutaIgra/prekinutaIgraDugme");
    d.step();
    EXPECT_EQ(d.engine().screenName(), ImenaEkrana::GlavniMeni);
}

}  // namespace
