// The review of an online round as the match messages leave it: who found which word and when, the
// opponent's finds included, traced between the rounds; and the summary of the rounds at the match end.
#include "MecFixture.h"

#include "localization/Jezik.h"
#include "online/MrezniProtivnik.h"
#include "online/ProvjeraPogodaka.h"
#include "platform/Button.h"
#include "single/PregledMeca.h"

namespace {

class PregledOnline : public MecEkran {
protected:
    void SetUp() override
    {
        MecEkran::SetUp();
        Jezik::PostaviJezik(d.engine().resources());
    }
    std::unique_ptr<Protivnik> NapraviProtivnika() override { return std::make_unique<MrezniProtivnik>(); }
    MrezniProtivnik& p() { return static_cast<MrezniProtivnik&>(m().protivnik()); }
    PregledRunde& pregled() { return *d.element("pregledRunde").get<PregledRunde>(); }

    // The other side draws the board (rows HOUSE, GARDS, MSNEX, OTAYZ, UNINS): HOUSES, GARDENS and
    // MOUNTAINS over 22 tiles; this side receives it and the round starts.
    void PrimiRundu()
    {
        p().Primi("Start|boris2|HOUSES|GARDENS|MOUNTAINS");
        p().Primi("Start2|boris2|HOUSEGARDSMSNEXOTAYZUNINS");
        p().Primi("Start3|boris2|1|2|3|4|5|10");
        p().Primi("Start4|boris2|6|7|8|9|14|13|12");
        p().Primi("Start5|boris2|11|16|21|22|17|18|23|24|25");
        p().Primi("Sinh2|boris2");
        p().Primi("Pocni|boris2");
        ASSERT_TRUE(Cekaj([&] { return m().vrijemeAktivno; }, 1));
    }
};

TEST_F(PregledOnline, TheOpponentsFindsAreRecordedAndTheWordsNotFoundHereAreTracedInOrder)
{
    stanje().mec.igracStrana = false;
    Ucitaj();
    PrimiRundu();
    d.stepSeconds(2.1);
    Nadji(1);
    d.stepSeconds(1);
    p().Primi("Pog|boris2|7|2");
    d.stepSeconds(1);
    p().Primi("Pog|boris2|6|1");
    d.stepSeconds(1);
    p().Primi("Pog|boris2|9|3");
    p().Primi("PogSve|boris2|55");
    ASSERT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenRunda);

    ASSERT_EQ(m().runde().size(), 1u);
    const ZapisRunde& z = m().runde()[0];
    EXPECT_EQ(z.ishod, Mec::IzgubljenRunda);
    EXPECT_EQ(z.rijeci[1].rijec, "GARDENS");
    EXPECT_EQ(z.rijeci[2].put, (std::vector<int>{11, 16, 21, 22, 17, 18, 23, 24, 25}));
    struct Ko {
        int ja, suparnik;
    };
    const Ko ocekivano[] = {{2, 4}, {-1, 3}, {-1, 5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(z.rijeci[i].ja, ocekivano[i].ja) << "word " << i + 1;
        EXPECT_EQ(z.rijeci[i].suparnik, ocekivano[i].suparnik) << "word " << i + 1;
    }

    // The result panel first; then the review over the board: GARDENS, then MOUNTAINS, never HOUSES.
    EXPECT_FALSE(d.element("pregledRunde").active());
    ASSERT_TRUE(Cekaj([&] { return d.element("pregledRunde").active(); }, Mec::kRezultat + 0.05));
    EXPECT_FALSE(d.element("svePogodjeno").active());
    EXPECT_EQ(pregled().trenutna(), 1);
    EXPECT_EQ(d.labelText("pregledTxt"), "GARDENS  \xC2\xB7  Opponent: 3 s");
    ASSERT_TRUE(Cekaj([&] { return pregled().trenutna() == 2; }, PregledRunde::kPoRijeci));
    ASSERT_TRUE(Cekaj([&] { return !d.element("pregledRunde").active(); }, PregledRunde::kPoRijeci));
    EXPECT_EQ(m().runda, 1) << "the next round waits for the review's whole time";
    EXPECT_TRUE(Cekaj([&] { return m().runda == 2; }, PregledRunde::kTrajanje - 2 * PregledRunde::kPoRijeci + 0.05));
}

TEST_F(PregledOnline, TheMatchEndOffersTheSummaryOfEveryRound)
{
    stanje().mec.igracStrana = false;
    Ucitaj();
    EXPECT_FALSE(d.element("pregledMecaDugme").active());
    for (int runda = 1; runda <= 3; ++runda) {
        PrimiRundu();
        p().Primi("Tu|boris2");  // the opponent's online check: it is there
        // Claims as a human could make them: not before the 22 tiles could be traced, with the bonus left.
        d.stepSeconds(22 * ProvjeraPogodaka::sekundiPoPolju + 0.2);
        Nadji(2);
        p().Primi("Pog|boris2|6|1");
        p().Primi("Pog|boris2|7|2");
        p().Primi("Pog|boris2|9|3");
        p().Primi("PogSve|boris2|" + std::to_string(static_cast<int>(m().vrijeme)));
        if (runda < 3)
            ASSERT_TRUE(Cekaj([&] { return m().runda == runda + 1; }, Mec::kDoSledeceRunde + 0.1));
    }
    ASSERT_EQ(stanje().mec.vrstaPoruke, Mec::IzgubljenKraj);
    // The last round's review comes before the match-end panel: words 1 and 3, then the panel.
    EXPECT_FALSE(d.element("svePogodjeno").active());
    EXPECT_EQ(pregled().trenutna(), 0);
    ASSERT_TRUE(Cekaj([&] { return pregled().trenutna() == 2; }, PregledRunde::kPoRijeci));
    ASSERT_TRUE(Cekaj([&] { return d.element("svePogodjeno").active(); }, PregledRunde::kPoRijeci));
    EXPECT_FALSE(d.element("pregledRunde").active());
    EXPECT_FALSE(d.element("funPanel").active());
    ASSERT_TRUE(d.element("pregledMecaDugme").active());
    d.tap("pregledMecaDugme");
    const PregledMeca& s = *d.element("pregledMeca").get<PregledMeca>();
    ASSERT_EQ(s.redovi().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const platform::Element& red = *s.redovi()[i];
        EXPECT_EQ(red.find("redNaslov")->get<platform::Label>()->text(),
            "Round " + std::to_string(i + 1) + "  \xC2\xB7  Lost");
        EXPECT_EQ(red.find("red1/rijec")->get<platform::Label>()->text(), "GARDENS");
        EXPECT_TRUE(red.find("red0/prijavi")->active()) << "a registered player may report";
    }
    // The rematch's panel keeps working beneath: closing the summary leaves the end button.
    d.tap("pregledMecaZatvori");
    EXPECT_FALSE(d.element("pregledMeca").active());
    EXPECT_TRUE(Cekaj([&] { return d.element("svePogodjeno/ButtonKraj").active(); }, 6));
}

}  // namespace
