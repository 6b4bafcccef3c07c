// The review of the last board at game over, the summary of its words and a word reported from it.
#include "SingleFixture.h"

#include "core/DugmeClass.h"
#include "localization/Jezik.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "single/PregledMeca.h"

namespace {

class Pregled : public SingleEkran {
protected:
    void SetUp() override
    {
        SingleEkran::SetUp();
        Jezik::PostaviJezik(d.engine().resources());
    }
    PregledRunde& pregled() { return *d.element("pregledRunde").get<PregledRunde>(); }
    PregledMeca& meca() { return *d.element("pregledMeca").get<PregledMeca>(); }
    // The segments of the path being traced (copies of the template).
    int Segmenti()
    {
        int n = 0;
        for (const auto& c : d.element("pregledRunde").children())
            n += c->name() == "pregledLinija" && c->active();
        return n;
    }
};

TEST(ZapisRunde, OnlyTheWordsThePlayerDidNotFindInTheirOrderAndWhoFoundThem)
{
    struct Slucaj {
        int ja[3], suparnik[3];
        std::vector<int> nenadjene;
        const char* opis[3];
    };
    const Slucaj slucajevi[] = {
        {{-1, -1, -1}, {-1, -1, -1}, {0, 1, 2}, {"Pregled.Niko", "Pregled.Niko", "Pregled.Niko"}},
        {{-1, 12, -1}, {20, 30, -1}, {0, 2}, {"Opponent: 20 s", "You: 12 s   Opponent: 30 s", "Pregled.Niko"}},
        {{5, 7, 59}, {-1, -1, -1}, {}, {"You: 5 s", "You: 7 s", "You: 59 s"}},
    };
    stanje().tabla.prevod = {{"Pregled.Ja", "You: {s} s"}, {"Pregled.Suparnik", "Opponent: {s} s"}};
    for (const Slucaj& s : slucajevi) {
        ZapisRunde z;
        for (int i = 0; i < 3; ++i) {
            z.rijeci[i].ja = s.ja[i];
            z.rijeci[i].suparnik = s.suparnik[i];
        }
        EXPECT_EQ(z.Nenadjene(), s.nenadjene);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(PregledRunde::Opis(z.rijeci[i], true), s.opis[i]) << "word " << i + 1;
    }
    ZapisRijeci oboje{.ja = 3, .suparnik = 9};
    EXPECT_EQ(PregledRunde::Opis(oboje, false), "You: 3 s") << "single player names no opponent";
    stanje().tabla.prevod.clear();
}

TEST_F(Pregled, GameOverTracesTheUnfoundWordsOneAfterAnotherThenShowsThePanel)
{
    Ucitaj();
    const std::vector<int> put1 = stanje().tabla.putRijeci1, put3 = stanje().tabla.putRijeci3;
    const std::string rijec1 = stanje().tabla.rijec1;
    d.stepSeconds(2.5);
    Prevuci(stanje().tabla.putRijeci2);
    EXPECT_EQ(s().zapis.rijeci[1].ja, 2);
    s().vrijeme = 0.01f;
    d.step();
    ASSERT_TRUE(s().igraZavrsena);
    EXPECT_FALSE(d.element("krajIgre").active());
    EXPECT_FALSE(d.element("dugmePomoc").active()) << "the caption takes the hint's place";

    // Word 1 first: its tiles gold, its path drawn segment by segment, the caption names it.
    EXPECT_EQ(pregled().trenutna(), 0);
    EXPECT_NE(d.labelText("pregledTxt").find(Util::ZamjenaSlova(rijec1)), std::string::npos);
    EXPECT_NE(d.labelText("pregledTxt").find("Nobody found it"), std::string::npos);
    for (int k : put1)
        EXPECT_NE(PracenjePrsta::Dugme(k).obj->color(), PracenjePrsta::bijela) << "tile " << k;
    ASSERT_TRUE(Cekaj([&] { return Segmenti() == static_cast<int>(put1.size()) - 1; }, PregledRunde::kPoRijeci));
    // Then word 3, never word 2 (found); word 1's path is gone.
    ASSERT_TRUE(Cekaj([&] { return pregled().trenutna() == 2; }, PregledRunde::kPoRijeci));
    for (int k : put1)
        if (std::find(put3.begin(), put3.end(), k) == put3.end())
            EXPECT_EQ(PracenjePrsta::Dugme(k).obj->color(), PracenjePrsta::bijela) << "tile " << k;
    ASSERT_TRUE(Cekaj([&] { return d.element("krajIgre").active(); }, PregledRunde::kPoRijeci + 0.1));
    EXPECT_FALSE(d.element("pregledRunde").active());
    EXPECT_EQ(Segmenti(), 0);
}

TEST_F(Pregled, LastBoardListsItsWordsAndReportsOneOnce)
{
    stanje().profil.ulogovan = true;
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci3);
    s().KrajIgre();
    ASSERT_TRUE(Cekaj([&] { return d.element("krajIgre").active(); }, PregledRunde::kTrajanje + 0.1));
    d.tap("pregledIgreDugme");
    ASSERT_EQ(meca().redovi().size(), 1u);
    platform::Element& red = *meca().redovi()[0];
    EXPECT_EQ(red.find("redNaslov")->get<platform::Label>()->text(), "Level 1");
    EXPECT_EQ(red.find("red2/opis")->get<platform::Label>()->text(), "You: 0 s");
    EXPECT_EQ(red.find("red0/opis")->get<platform::Label>()->text(), "Nobody found it");

    const std::string rijec = stanje().tabla.rijec1;
    red.find("red0/prijavi")->get<platform::Button>()->click();
    ASSERT_TRUE(d.element("prijavaRijeci").active());
    EXPECT_NE(d.labelText("prijavaTxt").find(Util::ZamjenaSlova(rijec)), std::string::npos);
    d.tap("prijavaNijeRijec");
    ASSERT_EQ(zapis.prijaveRijeci.size(), 1u);
    EXPECT_EQ(zapis.prijaveRijeci[0].first, rijec);
    EXPECT_EQ(zapis.prijaveRijeci[0].second, RazlogPrijave::NijeRijec);
    EXPECT_FALSE(d.element("prijavaRijeci").active());
    platform::Element& nakon = *meca().redovi()[0];
    EXPECT_EQ(nakon.find("red0/opis")->get<platform::Label>()->text(), "Reported, thank you");
    EXPECT_FALSE(nakon.find("red0/prijavi")->active()) << "a word is reported once";
    EXPECT_TRUE(nakon.find("red1/prijavi")->active());
    d.tap("pregledMecaZatvori");
    EXPECT_FALSE(d.element("pregledMeca").active());
}

TEST_F(Pregled, AGuestIsOfferedNoReport)
{
    stanje().profil.ulogovan = true;
    stanje().profil.ulogovanKaoGost = true;
    Ucitaj();
    s().KrajIgre();
    ASSERT_TRUE(Cekaj([&] { return d.element("krajIgre").active(); }, PregledRunde::kTrajanje + 0.1));
    d.tap("pregledIgreDugme");
    ASSERT_EQ(meca().redovi().size(), 1u);
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE(meca().redovi()[0]->find("red" + std::to_string(j) + "/prijavi")->active());
}

}  // namespace
