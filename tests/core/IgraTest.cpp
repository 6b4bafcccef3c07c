// Round services on a headless engine: word highlighting, strike-through with badge, end-of-level count.
#include "core/Igra.h"

#include "core/Stanje.h"
#include "core/Poeni.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/ValueEncryptor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Owns the routines a test starts.
class Host : public platform::Component {};

class IgraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::EngineOptions options;
        options.assets = std::getenv("TESSARION_ASSETS");
        auto created = platform::Engine::create(options);
        ASSERT_TRUE(created) << created.error();
        engine = std::move(created.value());
        engine->screens().add("Test", {});
        ASSERT_TRUE(engine->loadScreenNow("Test"));
        host = &engine->root().addChild("host").add<Host>();
        for (platform::Label** label : {&r1, &r2, &r3}) {
            *label = &engine->root().addChild("rijec").add<platform::Label>("", 30);
        }
        stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
    }
    void TearDown() override
    {
        stanje().tabla.rijec1Pog = stanje().tabla.rijec2Pog = stanje().tabla.rijec3Pog = false;
        stanje().tabla.animZavrsiliNivo = false;
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine->step();
        }
    }

    std::unique_ptr<platform::Engine> engine;
    Host* host = nullptr;
    platform::Label* r1 = nullptr;
    platform::Label* r2 = nullptr;
    platform::Label* r3 = nullptr;
    Igra igra;
};

// Builds the markup expected for a traced word. The tags stay even when a part is empty: a fully
// traced word ends in an empty cyan part, and an empty trace starts with an empty yellow one.
std::string Highlight(const std::string& prefix, const std::string& rest)
{
    return "<color=yellow><size=36>" + prefix + "</size></color><color=#00ffffff>" + rest + "</color>";
}

TEST_F(IgraTest, TracedPrefixIsHighlightedOnUnfoundWords)
{
    stanje().tabla.rijec1 = "PROZOR";
    stanje().tabla.rijec2 = "1UBAV";
    stanje().tabla.rijec3 = "KUĆA";
    struct Case {
        const char* traced;
        bool found1;
        std::string expected1, expected2, expected3;
    };
    const Case cases[] = {
        {"PR", false, Highlight("PR", "OZOR"), "LJUBAV", "KUĆA"},
        {"LJ", false, "PROZOR", Highlight("LJ", "UBAV"), "KUĆA"},
        {"KUĆ", false, "PROZOR", "LJUBAV", Highlight("KUĆ", "A")},
        {"PA", false, "PROZOR", "LJUBAV", "KUĆA"},
        {"PROZORI", false, "PROZOR", "LJUBAV", "KUĆA"},  // longer than the word
        {"PROZOR", false, Highlight("PROZOR", ""), "LJUBAV", "KUĆA"},
        {"PR", true, "PROZOR", "LJUBAV", "KUĆA"},  // a found word stays plain
        {"", false, Highlight("", "PROZOR"), Highlight("", "LJUBAV"), Highlight("", "KUĆA")},
        {"", true, "PROZOR", Highlight("", "LJUBAV"), Highlight("", "KUĆA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traced);
        stanje().tabla.rijec1Pog = c.found1;
        igra.IspisiTrenutnuRijec(c.traced, *r1, *r2, *r3);
        EXPECT_EQ(r1->text(), c.expected1);
        EXPECT_EQ(r2->text(), c.expected2);
        EXPECT_EQ(r3->text(), c.expected3);
    }
    // The markup renders as a yellow, larger prefix and a cyan rest.
    igra.IspisiTrenutnuRijec("PR", *r1, *r2, *r3);
    ASSERT_EQ(r2->runs().size(), 1u);
    stanje().tabla.rijec1Pog = false;
    igra.IspisiTrenutnuRijec("PR", *r1, *r2, *r3);
    ASSERT_EQ(r1->runs().size(), 2u);
    EXPECT_EQ(r1->runs()[0].text, "PR");
    EXPECT_EQ(r1->runs()[0].size, 36);
    EXPECT_EQ(r1->runs()[1].text, "OZOR");
    EXPECT_EQ(r1->runs()[1].color, (platform::Color{0, 1, 1, 1}));
}

// IscrtajCrticu shows the word in its display form and greys it, fills the line label with dashes
// and puts a copy of the hidden template on the canvas. Both sides run in one test, so the second
// pass also needs the canvas emptied by the first.
TEST_F(IgraTest, StrikeThroughAndBadgeOnEitherSide)
{
    platform::Element& canvas = engine->root().addChild("canvas");
    // The template is hidden before its badge wakes, as in a layout.
    platform::Element& predlozak = engine->root().addChild("animiraniPoeni");
    predlozak.setActive(false);
    predlozak.add<platform::Picture>();
    Poeni& sablon = predlozak.add<Poeni>();
    // Index k holds the image for a word of k + 4 tiles. 1UBAV has five tiles, though six letters
    // are shown, so the badge below takes poenPlus[1], which is poen5.
    for (int k = 0; k < 6; ++k) {
        sablon.poenPlus[k] = "poen" + std::to_string(k + 4);
    }

    for (const Igra::Strana strana : {Igra::Strana::Igrac, Igra::Strana::Suparnik}) {
        SCOPED_TRACE(static_cast<int>(strana));
        platform::Label& rijec = engine->root().addChild("rijec").add<platform::Label>("", 30);
        platform::Label& crta = engine->root().addChild("crta").add<platform::Label>("", 30);
        rijec.element().setPosition({-100, 50});
        crta.element().setActive(false);

        igra.IscrtajCrticu(crta, rijec, "1UBAV", predlozak, canvas, strana);

        EXPECT_EQ(rijec.text(), "LJUBAV");
        const float w = rijec.preferredWidth();
        ASSERT_GT(w, 0) << "fonts are needed to measure";
        EXPECT_TRUE(crta.element().active());
        EXPECT_EQ(crta.text().find_first_not_of('-'), std::string::npos);
        EXPECT_GE(crta.preferredWidth(), w);
        // Shows that the dash count is the smallest that covers the word: the full line is at
        // least w wide, and one dash less falls short. The full text is put back afterwards.
        const std::string dashes = crta.text();
        crta.setText(dashes.substr(1));
        EXPECT_LT(crta.preferredWidth(), w) << "no more dashes than needed";
        crta.setText(dashes);
        EXPECT_EQ(rijec.color(), (platform::Color{70 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1}));

        // Fatal, because back() on an empty child list is undefined.
        ASSERT_EQ(canvas.children().size(), 1u);
        platform::Element& badge = *canvas.children().back();
        const Poeni* poeni = badge.get<Poeni>();
        ASSERT_NE(poeni, nullptr);
        EXPECT_TRUE(badge.active());
        EXPECT_EQ(poeni->poen, 5);
        EXPECT_EQ(badge.get<platform::Picture>()->image(), "poen5");
        // The player's badge sits at x = -100 + w with its left edge as pivot, the opponent's at
        // -100 - w with its right edge, so the two extend in opposite directions.
        const bool own = strana == Igra::Strana::Igrac;
        EXPECT_FLOAT_EQ(badge.position().x, own ? -100 + w : -100 - w);
        EXPECT_FLOAT_EQ(badge.position().y, 50);
        EXPECT_EQ(badge.pivot().x, own ? 0.0f : 1.0f);
        EXPECT_EQ(badge.pivot().y, 0.5f);
        EXPECT_FALSE(predlozak.active());

        // 15 growth and 15 fading steps of two frames each, then the badge is gone.
        Step(29);
        EXPECT_EQ(badge.size().x, 48);
        // Thirty more frames are the 15 fading steps. The size goes from 48 to 78 in them, two per
        // step on average, so the badge keeps growing while it fades.
        Step(30);
        EXPECT_EQ(badge.size().x, 78);
        EXPECT_NEAR(badge.get<platform::Picture>()->color().a, 0.25f, 1e-4);
        // The badge reference is dead once the element is removed, so from here the canvas alone
        // is checked.
        Step(3);
        EXPECT_TRUE(canvas.children().empty());
    }
}

TEST_F(IgraTest, DodajPoeneWaitsForTheBannerAndCountsTheSecondsIntoPoints)
{
    const auto& sifra = platform::ValueEncryptor::build();
    stanje().profil.poeni = sifra.EncryptInt(40);
    stanje().tabla.animZavrsiliNivo = false;
    std::vector<std::string> zvuci;
    igra.Zvuk.Play = [&](efekat e) { zvuci.push_back("Play " + std::to_string(static_cast<int>(e))); };
    igra.Zvuk.Stop = [&](efekat e) { zvuci.push_back("Stop " + std::to_string(static_cast<int>(e))); };
    platform::Label& poeniTxt = *r1;
    platform::Label& vrijemeTxt = *r2;
    vrijemeTxt.setText("12");
    std::vector<bool> pozivi;

    const float preostalo = 12.9f;
    host->startRoutine(igra.DodajPoene(static_cast<int>(preostalo), poeniTxt, vrijemeTxt,
        [&](bool b) { pozivi.push_back(b); }));
    Step(120);  // two seconds without the banner: nothing happens
    EXPECT_EQ(sifra.DecryptInt(stanje().profil.poeni), 40);
    EXPECT_TRUE(zvuci.empty());

    stanje().tabla.animZavrsiliNivo = true;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 600 && pozivi.empty(); ++frame) {
        Step(1);
        if (shown.empty() || shown.back() != vrijemeTxt.text()) {
            shown.push_back(vrijemeTxt.text());
        }
        if (!stanje().tabla.animZavrsiliNivo) {
            EXPECT_EQ(sifra.DecryptInt(stanje().profil.poeni), 53);
        }
    }
    std::vector<std::string> countdown;
    for (int i = 12; i >= 0; --i) {
        countdown.push_back(std::to_string(i));
    }
    EXPECT_EQ(shown, countdown);
    EXPECT_EQ(sifra.DecryptInt(stanje().profil.poeni), 53);  // 13 points for 12.9 s
    EXPECT_EQ(poeniTxt.text(), "53");
    EXPECT_FALSE(stanje().tabla.animZavrsiliNivo);
    EXPECT_EQ(pozivi, (std::vector<bool>{true}));
    EXPECT_EQ(zvuci, (std::vector<std::string>{"Play 5", "Stop 5", "Play 6"}));
}

// Promijeni decrypts the counter, adds the change, writes the new ciphertext back through its
// argument and returns the plain result. Going from 1 to 0 checks that zero is stored as a value
// that decrypts; an empty optional would not equal 0.
TEST_F(IgraTest, ProtectedCounterDecrementedFromOneHoldsZero)
{
    const auto& sifra = platform::ValueEncryptor::build();
    std::string stanje = sifra.EncryptInt(1);
    const std::string prije = stanje;
    r1->setText(std::to_string(igra.Promijeni(stanje, -1)));
    EXPECT_NE(stanje, prije);
    EXPECT_EQ(sifra.tryDecryptInt(stanje), 0);
    EXPECT_EQ(r1->text(), "0");
}

}  // namespace
