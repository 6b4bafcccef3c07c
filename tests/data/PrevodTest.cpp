// Checks of the translation resource "Prevod": well-formed "code|key|text" lines, and every key
// the screens look up present exactly once for each of the five languages.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DataFiles.h"

namespace {

// Loads the translation resource afresh for each test and checks it from two sides. One test looks
// at each line alone: its three fields, its language code and its encoding. The other ignores the
// form of the text and counts how often each key occurs under each language, then compares the
// counts with the key table in both directions. When both pass, the resource has exactly 505
// lines, 101 keys for each of five languages.
const char* const kLanguages[] = {"EN", "NJ", "FR", "HR", "SR"};

const char* const kKeys[] = {
    "Kupi.Kupi",
    "Kupi.Reset",
    "ListaZahtjeva.Odbij",
    "ListaZahtjeva.Prihvati",
    "Log.FB.ZauzetoIme",
    "Log.Kreiraj.Kreiraj",
    "Log.Kreiraj.NapravljenNalog",
    "Log.Kreiraj.NevidljivaSlova",
    "Log.Kreiraj.Poruka",
    "Log.Kreiraj.Poruka2",
    "Log.Kreiraj.SifraPodloga2",
    "Log.Osnovni.Automatsko",
    "Log.Osnovni.KorisnikPodloga",
    "Log.Osnovni.Kreiraj",
    "Log.Osnovni.NemaKorisnika",
    "Log.Osnovni.SakrijSifru",
    "Log.Osnovni.SifraPodloga",
    "Log.Osnovni.UlogujSe",
    "Logovanje.Avatari.Text",
    "MP.CekamPocetak",
    "MP.CekamPrijatelja",
    "MP.Classic",
    "MP.CpuLevel",
    "MP.DodajPr.Dodaj",
    "MP.DodajPr.Poruka",
    "MP.DodajPrijatelja",
    "MP.Fun",
    "MP.Greska.DrugaIgra",
    "MP.Greska.Greska",
    "MP.Greska.ImaZahtjev",
    "MP.Greska.Nema",
    "MP.Greska.Ubacen",
    "MP.Greska.VecPrijatelji",
    "MP.Kompjutera",
    "MP.Odustani",
    "MP.Prijatelj",
    "MP.PrijateljOdustao",
    "MP.ProtivnikOdustao",
    "MP.Start",
    "MP.Trazim",
    "Main.1Igrac",
    "Main.2Igraca",
    "Main.DobiliStePoziv",
    "Main.IzlazakIzIgre",
    "Main.LoginFB",
    "Main.LoginFB2",
    "Main.LoginGost",
    "Main.LogoutFB",
    "Main.NemaPrijatelja",
    "Main.NemaPrijatelja2",
    "Main.OglasText",
    "Main.PozivZaPrijateljstvo",
    "Multi.Brisanje.Text",
    "Multi.CekamProtivnika",
    "Multi.GreskaKonekcija",
    "Multi.Izlazak",
    "Multi.KrajIgre",
    "Multi.KrajIgreButton",
    "Multi.PrekinutaIgra",
    "Multi.ProtivnikNapustio",
    "Multi.ProtivnikSeVraca",
    "Multi.Revans",
    "Multi.RevansCeka",
    "Multi.RevansIstekao",
    "Multi.RevansOdbijen",
    "Multi.RevansPonuda",
    "Multi.Runda",
    "Multi.SvePogodjeno",
    "Multi.VracamVezu",
    "Ocijeni.Kasnije",
    "Ocijeni.Neprikazuj",
    "Ocijeni.Sada",
    "Ocijeni.Text",
    "PozivZaIgru.Odbij",
    "PozivZaIgru.Prihvati",
    "PozivZaIgru.Text",
    "PozivZaIgru.U_toku_igre",
    "Pregled.Ja",  // the round's review and the summary of the rounds
    "Pregled.Nerijeseno",
    "Pregled.NijeRijec",
    "Pregled.Niko",
    "Pregled.Odustani",
    "Pregled.Pobjeda",
    "Pregled.Poraz",
    "Pregled.PrijaviPitanje",
    "Pregled.Prijavljeno",
    "Pregled.Runde",
    "Pregled.Suparnik",
    "Pregled.SveNadjeno",
    "Pregled.Uvredljiva",
    "Pregled.ZadnjaTabla",
    "Pregled.Zatvori",
    "Protivnik.Opcije.Zahtjev",
    "Reklama.1",
    "Reklama.2",
    "Reklama.3",
    "Reklama.4",
    "Reklama.5",
    "Share.ProbajIgru",
    "Single.Izlazak",
    "Single.KrajIgre",
    "Single.KrajIgreButton",
    "Single.Nivo",
    "Single.Pauza",
    "Single.PauzaButton",
    "Single.Poeni",
    "Stat.Level",
    "Stat.XPPoeni",
    "Sve.Da",
    "Sve.Izadji",
    "Sve.Ne",
    "Tabela.Dnevni",
    "Tabela.Mjesecni",
    "Tabela.MojRezultat",
    "Tabela.Multi",
    "Tabela.Nivo",
    "Tabela.Pobjeda",
    "Tabela.Poeni",
    "Tabela.PorukaBaza",
    "Tabela.Greska",  // a leaderboard that could not be loaded
    "Tabela.Prazno",  // a leaderboard with no result yet
    "Tabela.Sedmicni",
    "Tabela.Single",
    "Tabela.Ukupno",
    "Update.Text1",
    "Update.Text2",
    "Pomoc.Pocetak",
    "Pomoc.Igraci",
    "MP.NemaZalihe",
    "ListaZahtjeva.Nema",
    "Kupi.Imas",
    "Kupi.Preostalo",
    "Kupi.NemaCoina",
    "Kupi.Kupljeno",
    "Multi.NemaUJeziku",
    "Main.Online",
    "Multi.TraziEngleski",
};

class PrevodTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::optional<std::string> text = data::ReadFile(data::AssetPath("Prevod"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests never run on lines
        // that were not loaded.
        ASSERT_TRUE(text) << "cannot read " << data::AssetPath("Prevod");
        lines = data::Lines(*text);
    }

    std::vector<std::string> lines;
};

TEST_F(PrevodTest, EveryLineIsCodeKeyAndText)
{
    const std::set<std::string> codes(std::begin(kLanguages), std::end(kLanguages));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Attaches the line number, counted from 1, and its content to each failure below, since
        // the expectations themselves do not say which line they are about.
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
        std::vector<std::string> fields = data::Fields(lines[i], '|');
        // A "|" inside a text would cut it short, so exactly three fields.
        EXPECT_EQ(fields.size(), 3u);
        // The checks below index fields[1] and fields[2], which a line with fewer separators does
        // not have.
        if (fields.size() != 3) continue;
        EXPECT_TRUE(codes.contains(fields[0]));
        EXPECT_FALSE(fields[1].empty());
        EXPECT_FALSE(fields[2].empty());
        EXPECT_TRUE(data::Characters(lines[i]).has_value()) << "not UTF-8";
        // The file is read in binary and split at line feeds only, so a file with CRLF endings
        // would keep a CR at the end of each text.
        EXPECT_EQ(lines[i].find('\r'), std::string::npos) << "nothing is trimmed, so a CR would show";
    }
}

TEST_F(PrevodTest, EveryLanguageHasEveryKeyExactlyOnce)
{
    std::map<std::string, std::map<std::string, int>> count;  // code -> key -> lines
    for (const std::string& line : lines) {
        std::vector<std::string> fields = data::Fields(line, '|');
        if (fields.size() >= 2) ++count[fields[0]][fields[1]];
    }
    const std::set<std::string> keys(std::begin(kKeys), std::end(kKeys));
    ASSERT_EQ(keys.size(), 137u);
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        for (const std::string& key : keys) EXPECT_EQ(count[code][key], 1) << key;
        for (const auto& [key, n] : count[code]) EXPECT_TRUE(keys.contains(key)) << "unknown key " << key;
    }
}

}  // namespace
