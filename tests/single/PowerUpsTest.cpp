// The power-ups played out on the "Single" board: bomb, earthquake, ice and hint.
#include "SingleFixture.h"

#include "core/DugmeClass.h"
#include "platform/Picture.h"
#include "single/Bomba.h"
#include "single/Pomoc.h"

#include <set>

namespace {

using PowerUps = SingleEkran;

TEST_F(PowerUps, BombNeverHitsTile25AndItsTileCannotBeTraced)
{
    Ucitaj();
    platform::Element& panel = d.element("bombaPanel");
    std::set<int> pogodjena;
    for (int i = 0; i < 120; ++i) {
        s().vrijeme = 60;  // 120 bombs outlast a level
        for (int k = 1; k <= 25; ++k)
            stanje().tabla.dugme[k].bomba = false;
        panel.setActive(true);
        const int t = panel.get<Bomba>()->pogodjenoPolje();
        ASSERT_GE(t, 1);
        ASSERT_LE(t, 24);
        pogodjena.insert(t);
        EXPECT_TRUE(stanje().tabla.dugme[t].bomba);
        // 12 frames of 0.08 s (each waits whole frames: 5 at 60 fps), then the panel hides itself; the
        // crater stays, opaque, on the tile.
        d.stepSeconds(0.9);
        ASSERT_TRUE(panel.active());
        d.stepSeconds(0.15);
        ASSERT_FALSE(panel.active());
        ASSERT_TRUE(d.element("krater").active());
        ASSERT_FALSE(d.element("bombaAnim").active());
        EXPECT_EQ(d.element("krater").position().x, stanje().tabla.dugme[t].x);
        EXPECT_EQ(d.element("krater").position().y, stanje().tabla.dugme[t].y);
        EXPECT_FLOAT_EQ(d.element("krater").get<platform::Picture>()->color().a, 1.0f);
        EXPECT_EQ(stanje().tabla.dugme[t].objText->text(), "");
    }
    EXPECT_GT(pogodjena.size(), 15u) << "the bomb should reach most tiles";

    // A word whose tile was bombed: the trace neither starts on that tile nor continues over it.
    const std::vector<int> put = stanje().tabla.putRijeci1;
    const int t = put[1];
    stanje().tabla.dugme[t].bomba = true;
    d.press(Polje(t));
    EXPECT_TRUE(s().pracenje.putanja().Prazna());
    d.release();
    d.press(Polje(put[0]));
    d.dragTo(Polje(t));
    EXPECT_EQ(s().pracenje.putanja().put(), (std::vector<int>{put[0]}));
    for (std::size_t i = 2; i < put.size(); ++i)
        d.dragTo(Polje(put[i]));
    d.release();
    EXPECT_FALSE(stanje().tabla.rijec1Pog);
}

TEST_F(PowerUps, EarthquakeRelaysTheWordsAndHidingItMidwayPutsTilesBack)
{
    Ucitaj();
    std::vector<platform::Vec2> mirno;
    for (int k = 1; k <= 25; ++k)
        mirno.push_back(d.element(Polje(k)).position());
    const std::string r1 = stanje().tabla.rijec1;
    const std::vector<int> put1 = stanje().tabla.putRijeci1;

    platform::Element& panel = d.element("zemljotresPanel");
    panel.setActive(true);
    d.step(30);
    int pomjereno = 0;
    for (int k = 1; k <= 25; ++k) {
        platform::Vec2 p = d.element(Polje(k)).position();
        EXPECT_LE(std::abs(p.x - mirno[k - 1].x), 4.0f);
        EXPECT_LE(std::abs(p.y - mirno[k - 1].y), 4.0f);
        pomjereno += !(p == mirno[k - 1]);
    }
    EXPECT_GT(pomjereno, 20);
    panel.setActive(false);
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(d.element(Polje(k)).position(), mirno[k - 1]) << "tile " << k;
    EXPECT_EQ(stanje().tabla.putRijeci1, put1) << "halfway through the first shake nothing is relaid";

    // A whole earthquake: 160 frames, new paths for the same words, tiles at rest, panel hidden.
    panel.setActive(true);
    d.step(159);
    EXPECT_TRUE(panel.active());
    d.step(2);
    EXPECT_FALSE(panel.active());
    EXPECT_EQ(stanje().tabla.rijec1, r1);
    EXPECT_NE(stanje().tabla.putRijeci1, put1);
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(d.element(Polje(k)).position(), mirno[k - 1]);
    Prevuci(stanje().tabla.putRijeci1);
    EXPECT_TRUE(stanje().tabla.rijec1Pog);
}

TEST_F(PowerUps, IceCoversEveryTileThenMeltsAway)
{
    Ucitaj();
    platform::Element& panel = d.element("ledPanel");
    // The ice pieces are added to slovaCanvas beside the tiles, so the growth of its child count
    // is the number of pieces. Its last child, whose opacity is read below, is one of them.
    auto led = [&] { return d.element("slovaCanvas").children().size(); };
    const std::size_t prije = led();
    panel.setActive(true);
    EXPECT_EQ(led(), prije + 25);
    // Fade in by 0.02 every 0.02 s (whole frames: about 1.3 s at 60 fps), lie 10 s, melt as long.
    auto providnost = [&] { return d.element("slovaCanvas").children().back()->alpha(); };
    int okviri = 0;
    // Full ice takes 0.8 / 0.02 = 40 steps of two frames, about 80 frames. The limit of 0.79 lies
    // between step 39 (0.78) and step 40 (0.80), so rounding in the sum cannot add a step. The cap
    // of 200 ends the loop if the fade stalls.
    for (; providnost() < 0.79f && okviri < 200; ++okviri)
        d.step();
    EXPECT_NEAR(providnost(), 0.8f, 1e-4);
    EXPECT_GT(okviri, 40);
    d.stepSeconds(9.9);
    EXPECT_TRUE(panel.active());
    EXPECT_NEAR(providnost(), 0.8f, 1e-4);
    EXPECT_EQ(Pusteno("Sound/Led"), 0);
    ASSERT_TRUE(Cekaj([&] { return !panel.active(); }, 2));
    d.step();
    EXPECT_EQ(led(), prije);
    EXPECT_EQ(Pusteno("Sound/Led"), 1) << "the melt is heard";

    // Hidden early: the ice goes at once.
    panel.setActive(true);
    d.step(3);
    panel.setActive(false);
    d.step();
    EXPECT_EQ(led(), prije);
}

struct Segment {
    platform::Vec2 pozicija;
    float duzina;
};

// Gathers the drawn segments in child order, which the hint test compares with the order of the
// path. The filter leaves out the child that stays under the hint when no segment is drawn.
std::vector<Segment> Segmenti(platform::Element& pomoc)
{
    std::vector<Segment> s;
    for (const auto& c : pomoc.children())
        if (c->name() == Pomoc::kPomocPrefb && c->active())
            s.push_back({c->position(), c->size().x});
    return s;
}

TEST_F(PowerUps, HintDrawsTheFirstUnfoundWordSegmentBySegment)
{
    Ucitaj();
    Prevuci(stanje().tabla.putRijeci1);
    ASSERT_TRUE(stanje().tabla.rijec1Pog);
    const std::vector<int> put = stanje().tabla.putRijeci2;
    d.tap("dugmePomoc");
    platform::Element& pomoc = d.element("smetnjaPomoc");
    ASSERT_TRUE(pomoc.active());
    EXPECT_EQ(Segmenti(pomoc).size(), 1u);
    // One more segment every 0.4 s until the word's n - 1 segments are drawn.
    d.stepSeconds(0.4);
    EXPECT_EQ(Segmenti(pomoc).size(), 2u);
    d.stepSeconds(0.4 * (put.size() - 2));
    const auto segmenti = Segmenti(pomoc);
    ASSERT_EQ(segmenti.size(), put.size() - 1);
    for (std::size_t i = 0; i + 1 < put.size(); ++i) {
        const DugmeClass& a = stanje().tabla.dugme[put[i]];
        const DugmeClass& b = stanje().tabla.dugme[put[i + 1]];
        EXPECT_EQ(segmenti[i].pozicija, (platform::Vec2{a.x, a.y}));
        EXPECT_NEAR(segmenti[i].duzina, std::hypot(b.x - a.x, b.y - a.y) - 5, 1e-3);
    }
    // Finding any word hides the hint with all its segments.
    Prevuci(stanje().tabla.putRijeci3);
    EXPECT_FALSE(pomoc.active());
    d.step();
    EXPECT_TRUE(Segmenti(pomoc).empty());
    EXPECT_EQ(pomoc.children().size(), 1u);
}

TEST_F(PowerUps, HintAfterAnEarthquakeFollowsTheNewPathAndEndsByItself)
{
    Ucitaj();
    d.element("zemljotresPanel").setActive(true);
    d.step(161);
    const std::vector<int> put = stanje().tabla.putRijeci1;
    d.tap("dugmePomoc");
    platform::Element& pomoc = d.element("smetnjaPomoc");
    EXPECT_EQ(Segmenti(pomoc).front().pozicija, (platform::Vec2{stanje().tabla.dugme[put[0]].x, stanje().tabla.dugme[put[0]].y}));
    // Drawing takes (n - 1) x 0.4 s; six blinks of 1.3 s follow (0.4 s up, 0.5 s held, 0.4 s down), then
    // the hint hides itself.
    const double ukupno = 0.4 * (put.size() - 1) + 6 * 1.3;
    d.stepSeconds(ukupno - 0.3);
    EXPECT_TRUE(pomoc.active());
    d.stepSeconds(0.6);
    EXPECT_FALSE(pomoc.active());
}

TEST(PomocPath, FirstUnfoundWordOrWordOneWhenAllAreFound)
{
    stanje().tabla.putRijeci1 = {1, 2};
    stanje().tabla.putRijeci2 = {3, 4};
    stanje().tabla.putRijeci3 = {5, 10};
    struct Slucaj {
        bool p1, p2, p3;
        const std::vector<int>* put;
    };
    for (Slucaj c : {Slucaj{false, false, false, &stanje().tabla.putRijeci1}, Slucaj{true, false, false, &stanje().tabla.putRijeci2},
             Slucaj{true, true, false, &stanje().tabla.putRijeci3}, Slucaj{false, true, true, &stanje().tabla.putRijeci1},
             Slucaj{true, false, true, &stanje().tabla.putRijeci2}, Slucaj{true, true, true, &stanje().tabla.putRijeci1}}) {
        stanje().tabla.rijec1Pog = c.p1, stanje().tabla.rijec2Pog = c.p2, stanje().tabla.rijec3Pog = c.p3;
        EXPECT_EQ(&Pomoc::IzaberiPut(), c.put) << c.p1 << c.p2 << c.p3;
    }
    stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
}

}  // namespace
