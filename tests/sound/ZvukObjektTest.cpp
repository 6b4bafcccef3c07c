// The Zvuk component on screens: one survives every screen change, later copies remove themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/Stanje.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "sound/Zvuk.h"

namespace {

using Kind = platform::AudioEvent::Kind;

// Every Zvuk component in the current screen and among the surviving objects.
int countZvuk(platform::Element& e)
{
    // A destroyed element counts as zero even while it is still in the tree, but its children are
    // still visited.
    int n = e.get<Zvuk>() && !e.destroyed() ? 1 : 0;
    for (const auto& c : e.children()) n += countZvuk(*c);
    return n;
}

class ZvukObjektTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* assets = std::getenv("TESSARION_ASSETS");
        auto made = platform::Engine::create({.assets = assets ? assets : "assets"});
        ASSERT_TRUE(made) << made.error();
        engine_ = std::move(*made);
        // A menu that carries the sound object and starts the music, as the main menu does.
        engine_->screens().add("Main_Menu", {.layout = "", .build = [](platform::Element& root) { root.addChild("Zvuk").add<Zvuk>(); }, .controller = nullptr});
        engine_->screens().add("Single", {.layout = "", .build = [](platform::Element& root) { root.addChild("Board"); }, .controller = nullptr});
        stanje().uredjaj.zvukMuzika = 1;
        stanje().uredjaj.zvukEfekti = 1;
    }

    void enterMenu()
    {
        ASSERT_TRUE(engine_->loadScreenNow("Main_Menu"));
        Zvuk::MuzikaPlay();
        engine_->step();
    }

    // The survivors are kept apart from the screen's root, so both trees are summed: one survivor
    // plus a fresh copy in the menu would give 2.
    int zvukCount() { return countZvuk(engine_->root()) + countZvuk(engine_->survivors()); }

    std::unique_ptr<platform::Engine> engine_;
};

TEST_F(ZvukObjektTest, OneComponentSurvivesAndTheMusicIsNotRestarted)
{
    enterMenu();
    Zvuk* first = Zvuk::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->element().survivesScreenChange());
    EXPECT_EQ(engine_->findComponent<Zvuk>("Zvuk"), first);
    auto& audio = platform::Audio::shared();
    // Drops the events of the first menu entry, so the final check sees only what the loop causes.
    audio.clearEvents();

    for (const char* screen : {"Single", "Main_Menu", "Single", "Main_Menu"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(engine_->loadScreenNow(screen));
        // Asks for the music on each return to the menu; without this call, finding no MusicPlay
        // event would prove nothing.
        if (engine_->screenName() == "Main_Menu") Zvuk::MuzikaPlay();
        engine_->step();
        EXPECT_EQ(Zvuk::instance, first);
        EXPECT_EQ(zvukCount(), 1);
        EXPECT_EQ(engine_->findComponent<Zvuk>("Zvuk"), first);
    }
    // No new start, together with music still playing, rules out both a restart and a silent stop.
    for (const auto& e : audio.events()) EXPECT_NE(e.kind, Kind::MusicPlay);
    EXPECT_TRUE(audio.musicPlaying());
}

}  // namespace
