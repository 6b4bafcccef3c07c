// The level-complete banner and its hand-over to the points count-up, and the fade-in picture.
#include "single/Pomoc_Strelica.h"
#include "single/ZavrsiliSteNivo.h"

#include "core/Stanje.h"
#include "platform/Picture.h"
#include "support/TestDriver.h"

#include <gtest/gtest.h>

namespace {

struct Baner {
    platform::TestDriver d;
    platform::Element& panel = d.engine().root().addChild("svePogodjeno");
    platform::Element& baner = panel.addChild("baner");
    platform::Picture& slika = baner.add<platform::Picture>();
    ZavrsiliSteNivo& komponenta;

    // The panel is hidden before the component is added, so the component first becomes active
    // when a test shows the panel. Members initialise in declaration order, so the banner already
    // has its picture by then.
    Baner() : komponenta((panel.setActive(false), baner.add<ZavrsiliSteNivo>())) {}
};

TEST(ZavrsiliSteNivo, PicksTheLanguagesBannerAndKeepsTheLastForAnUnknownCode)
{
    Baner b;
    struct Slucaj {
        const char* jezik;
        const char* slika;
    };
    for (Slucaj c : {Slucaj{"FR", "zavrsili_nivo_FR"}, Slucaj{"SR", "zavrsili_nivo_SR"}, Slucaj{"XX", "zavrsili_nivo_SR"},
             Slucaj{"EN", "zavrsili_nivo_EN"}, Slucaj{"", "zavrsili_nivo_EN"}}) {
        stanje().tabla.jezik = c.jezik;
        b.panel.setActive(true);
        EXPECT_EQ(b.slika.image(), c.slika) << c.jezik;
        b.panel.setActive(false);
    }
    stanje().tabla.jezik = "EN";
}

TEST(ZavrsiliSteNivo, GrowsFadesInWaitsTwoSecondsThenHandsOverAndFadesOut)
{
    Baner b;
    stanje().tabla.animZavrsiliNivo = true;
    b.panel.setActive(true);
    EXPECT_FALSE(stanje().tabla.animZavrsiliNivo) << "a new banner resets the hand-over";
    EXPECT_EQ(b.baner.size(), (platform::Vec2{0, 0}));
    b.d.step(19);
    EXPECT_EQ(b.baner.size(), (platform::Vec2{360, 180}));
    EXPECT_FLOAT_EQ(b.slika.color().a, 1.0f);
    b.d.stepSeconds(1.95);
    EXPECT_FALSE(stanje().tabla.animZavrsiliNivo);
    b.d.stepSeconds(0.1);
    EXPECT_TRUE(stanje().tabla.animZavrsiliNivo);
    // It stays until the count-up clears the flag, then fades out over 20 frames.
    b.d.stepSeconds(3);
    EXPECT_FLOAT_EQ(b.slika.color().a, 1.0f);
    stanje().tabla.animZavrsiliNivo = false;
    b.d.stepSeconds(0.1);
    b.d.step(20);
    EXPECT_NEAR(b.slika.color().a, 0.0f, 1e-5);
    EXPECT_TRUE(b.panel.active()) << "the next level hides the panel, not the banner";
}

TEST(Pomoc_Strelica, FadesInInFiveStepsOf002Seconds)
{
    platform::TestDriver d;
    platform::Element& e = d.engine().root().addChild("strelica");
    auto& slika = e.add<platform::Picture>(platform::Color{1, 0.5f, 0, 1});
    e.add<Pomoc_Strelica>();
    // The picture starts opaque, so the 0 after this frame comes from the component. Five steps of
    // two frames each then fit well inside the 0.5 s.
    d.step();
    EXPECT_FLOAT_EQ(slika.color().a, 0.0f);
    d.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(slika.color().a, 1.0f);
    EXPECT_FLOAT_EQ(slika.color().g, 0.5f) << "only the opacity changes";
}

}  // namespace
