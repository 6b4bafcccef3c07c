// Zvuk over the silent audio: which sounds each effect plays and stops, the two switches, the music.
// Nothing installs an Audio, so Audio::shared() is the silent recording one over $TESSARION_ASSETS.
#include "sound/Zvuk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/Stanje.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"

namespace {

namespace fs = std::filesystem;
using platform::AudioEvent;
using Kind = platform::AudioEvent::Kind;

// The unset case is checked first because a path can't be built from a null pointer; the fallback
// is relative to the working directory.
fs::path assets()
{
    const char* dir = std::getenv("TESSARION_ASSETS");
    return dir ? fs::path(dir) : fs::path("assets");
}

// What one effect must ask of the audio, written out here rather than taken from the code under test.
struct Ocekivano {
    efekat a;
    AudioEvent event;
};

// Expected event of a source sound, named by resource path without extension. `loops` is 0 for a
// single play and -1 for endless repeating; members not named here keep the defaults of
// AudioEvent.
AudioEvent source(const char* name, int loops = 0)
{
    return {.kind = Kind::SourcePlay, .name = name, .volume = 1, .loops = loops};
}
// Pool sounds carry a plain file name with its extension. Volume, priority and rate stay at the
// defaults of AudioEvent, unlike in countPool, which spells them out.
AudioEvent pool(const char* name) { return {.kind = Kind::PoolPlay, .name = name}; }
AudioEvent countPool(const char* name, int loops)
{
    return {.kind = Kind::PoolPlay, .name = name, .volume = 0.2f, .rightVolume = 0.2f, .priority = 1, .loops = loops, .rate = 1};
}

// Table that drives most of the tests below: one row for each effect with a sound, while
// `efekat::sve` has none because it is only passed to Stop. An effect without a row here escapes
// the checks that loop over the table.
const std::vector<Ocekivano> kSvi = {
    {efekat::tipka, pool("Tipka.ogg")},
    {efekat::pogodjenaRijec, source("Sound/Pogodjena_Rijec")},
    {efekat::pogodjenaRijecSuparnik, source("Sound/Pogodjena_Rijec_Suparnik")},
    {efekat::svePogodjeno1Igrac, source("Sound/Sve_Pogodjeno_1_Igrac")},
    {efekat::odbrojavanjePoena, countPool("Odbrojavanje_Poena1.ogg", 80)},
    {efekat::odbrojavanjePoena2, countPool("Odbrojavanje_Poena2.ogg", 0)},
    {efekat::partijaIzgubljena, source("Sound/Partija_izgubljeno")},
    {efekat::partijaPobjeda, source("Sound/Partija_pobjeda")},
    {efekat::partijaNerjeseno, source("Sound/Partija_nerjeseno")},
    {efekat::bomba, source("Sound/Bomba")},
    {efekat::zemljotres, source("Sound/Zemljotres", -1)},
    {efekat::pomoc, source("Sound/Pomoc")},
    {efekat::led, source("Sound/Led")},
    {efekat::kupi, source("Sound/Kupi")},
    {efekat::igraPobjeda, source("Sound/Igra_pobjeda")},
    {efekat::igraIzgubljena, source("Sound/Igra_izgubljena")},
    {efekat::osvojenNivo, source("Sound/Osvojen_nivo")},
};

// Returns copies in the order of recording, so a result stays valid after clearEvents() or further
// plays.
std::vector<AudioEvent> ofKind(Kind kind)
{
    std::vector<AudioEvent> out;
    for (const auto& e : platform::Audio::shared().events()) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

class ZvukTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Music off and every stoppable sound stopped, whatever an earlier test left playing.
        stanje().uredjaj.zvukMuzika = 0;
        Zvuk::MuzikaPlay();
        Zvuk::Stop(efekat::sve);
        Zvuk::Stop(efekat::odbrojavanjePoena);
        stanje().uredjaj.zvukEfekti = 1;
        stanje().uredjaj.zvukMuzika = 1;
        audio().clearEvents();
    }

    static platform::Audio& audio() { return platform::Audio::shared(); }
};

TEST_F(ZvukTest, EachEffectPlaysItsOwnSoundOnce)
{
    for (const auto& o : kSvi) {
        SCOPED_TRACE(o.event.name);
        audio().clearEvents();
        Zvuk::Play(o.a);
        // Requires exactly one event, so an effect that also stops or starts something else fails;
        // it also guards the index below.
        ASSERT_EQ(audio().events().size(), 1u);
        EXPECT_EQ(audio().events()[0], o.event);
    }
}

TEST_F(ZvukTest, EveryResourceHasAFile)
{
    for (const auto& o : kSvi) {
        const std::string& name = o.event.name;
        // The two kinds name files differently: pool "Tipka.ogg" becomes Sound/Tipka.ogg under the
        // assets, while source "Sound/Bomba" becomes Sound/Bomba.ogg.
        const fs::path file = o.event.kind == Kind::PoolPlay ? assets() / "Sound" / name : assets() / (name + ".ogg");
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_GT(fs::file_size(file), 1000u) << file;
    }
    EXPECT_TRUE(fs::is_regular_file(assets() / "Sound" / "Muzika.ogg"));
}

// Effects have no already-running guard like the one the music has: the second Play is passed on
// while the first still counts as playing.
TEST_F(ZvukTest, ReplayingAnEffectStartsItAgain)
{
    Zvuk::Play(efekat::pogodjenaRijec);
    Zvuk::Play(efekat::pogodjenaRijec);
    EXPECT_EQ(ofKind(Kind::SourcePlay).size(), 2u);
    EXPECT_TRUE(audio().sourcePlaying(Zvuk::zvukPogodjenaRijec));
}

TEST_F(ZvukTest, NothingPlaysWithEffectsOffOrForValuesWithoutASound)
{
    struct Slucaj {
        int efekti;
        efekat a;
    };
    std::vector<Slucaj> slucajevi;
    for (int efekti : {0, 2, -1}) {
        for (const auto& o : kSvi) slucajevi.push_back({efekti, o.a});
    }
    for (int value : {0, 18, -1, 1000}) slucajevi.push_back({1, static_cast<efekat>(value)});

    for (const auto& s : slucajevi) {
        SCOPED_TRACE(testing::Message() << "zvukEfekti " << s.efekti << " efekat " << static_cast<int>(s.a));
        stanje().uredjaj.zvukEfekti = s.efekti;
        Zvuk::Play(s.a);
        EXPECT_TRUE(audio().events().empty());
    }
}

TEST_F(ZvukTest, EffectsSwitchDoesNotTouchTheMusic)
{
    stanje().uredjaj.zvukEfekti = 0;
    Zvuk::MuzikaPlay();
    ASSERT_EQ(audio().events().size(), 1u);
    EXPECT_EQ(audio().events()[0].kind, Kind::MusicPlay);
    EXPECT_TRUE(audio().musicPlaying());

    Zvuk::Play(efekat::tipka);
    Zvuk::Stop(efekat::sve);
    EXPECT_TRUE(ofKind(Kind::MusicStop).empty());
    EXPECT_TRUE(audio().musicPlaying());
}

TEST_F(ZvukTest, MusicLoopsAtHalfVolumeAndIsNotRestartedWhileRunning)
{
    Zvuk::MuzikaPlay();
    Zvuk::MuzikaPlay();  // the menu entered again
    const auto plays = ofKind(Kind::MusicPlay);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "Sound/Muzika");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[0].loops, -1);
    EXPECT_TRUE(Zvuk::muzikaPocela);

    stanje().uredjaj.zvukMuzika = 0;
    Zvuk::MuzikaPlay();
    EXPECT_FALSE(audio().musicPlaying());
    EXPECT_FALSE(Zvuk::muzikaPocela);
    EXPECT_EQ(ofKind(Kind::MusicStop).size(), 1u);

    stanje().uredjaj.zvukMuzika = 1;
    Zvuk::MuzikaPlay();
    EXPECT_EQ(ofKind(Kind::MusicPlay).size(), 2u);
    EXPECT_TRUE(audio().musicPlaying());
}

TEST_F(ZvukTest, CountSoundStopsAtOnceBeforeItsRepeatsRunOut)
{
    Zvuk::Play(efekat::odbrojavanjePoena);
    ASSERT_TRUE(audio().poolPlaying(Zvuk::odbrojavanje1));
    // The count was started with 80 repeats, so without this stop it would still be playing at the
    // next check.
    Zvuk::Stop(efekat::odbrojavanjePoena);
    EXPECT_FALSE(audio().poolPlaying(Zvuk::odbrojavanje1));
    const auto stops = ofKind(Kind::PoolStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].name, "Odbrojavanje_Poena1.ogg");
}

TEST_F(ZvukTest, StoppingEverythingEndsTheEarthquakeButNotTheFanfare)
{
    // Everything is started first, so a sound missing from the stops below was left out by Stop
    // and not merely silent already.
    for (const auto& o : kSvi) Zvuk::Play(o.a);
    ASSERT_TRUE(audio().sourcePlaying(Zvuk::zvukZemljotres));
    ASSERT_TRUE(audio().sourcePlaying(Zvuk::zvukIgraPobjeda));
    audio().clearEvents();

    Zvuk::Stop(efekat::sve);

    EXPECT_FALSE(audio().sourcePlaying(Zvuk::zvukZemljotres));
    EXPECT_TRUE(audio().sourcePlaying(Zvuk::zvukIgraPobjeda));
    std::set<std::string> stopped;
    // A set ignores the order of the stops and any repeated stop of one sound.
    for (const auto& e : ofKind(Kind::SourceStop)) stopped.insert(e.name);
    const std::set<std::string> expected = {"Sound/Pogodjena_Rijec", "Sound/Sve_Pogodjeno_1_Igrac",
        "Sound/Partija_izgubljeno", "Sound/Bomba", "Sound/Pomoc",
        "Sound/Led", "Sound/Zemljotres"};
    EXPECT_EQ(stopped, expected);
    // The pool sounds and the music are left alone.
    EXPECT_TRUE(ofKind(Kind::PoolStop).empty());
    EXPECT_TRUE(audio().poolPlaying(Zvuk::odbrojavanje1));
}

TEST_F(ZvukTest, OnlyTheEarthquakeAndTheCountHaveTheirOwnStop)
{
    for (const auto& o : kSvi) Zvuk::Play(o.a);
    audio().clearEvents();
    for (const auto& o : kSvi) {
        // The 15 effects skipped by no condition here are all playing, yet a Stop for one of them
        // must record nothing.
        if (o.a != efekat::zemljotres && o.a != efekat::odbrojavanjePoena) Zvuk::Stop(o.a);
    }
    EXPECT_TRUE(audio().events().empty());

    Zvuk::Stop(efekat::zemljotres);
    ASSERT_EQ(audio().events().size(), 1u);
    EXPECT_EQ(audio().events()[0].kind, Kind::SourceStop);
    EXPECT_EQ(audio().events()[0].name, "Sound/Zemljotres");
    EXPECT_FALSE(audio().sourcePlaying(Zvuk::zvukZemljotres));
}

TEST_F(ZvukTest, EarthquakeRepeatsEveryTimeItIsPlayed)
{
    Zvuk::Play(efekat::zemljotres);
    // Changes the loop mode behind the back of Zvuk. The second Play must still ask for -1, which
    // shows that it sets the repeat each time and doesn't rely on what the source was left with.
    audio().setSourceLoop(Zvuk::zvukZemljotres, platform::Loop::Once);
    Zvuk::Stop(efekat::zemljotres);
    Zvuk::Play(efekat::zemljotres);
    const auto plays = ofKind(Kind::SourcePlay);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].loops, -1);
}

// Works on preference files alone, in a directory emptied before and after each test so that no
// stored switch carries over.
class ZvukPrekidaciTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(::testing::TempDir()) / "tessarion-zvuk-prefs";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ZvukPrekidaciTest, SwitchesComeFromThePreferencesAndDefaultToOn)
{
    struct Slucaj {
        const char* opis;
        std::vector<std::pair<const char*, int>> stored;
        int muzika, efekti;
    };
    const std::vector<Slucaj> slucajevi = {
        {"nothing stored", {}, 1, 1},
        {"both off", {{"zvukMuzika", 0}, {"zvukEfekti", 0}}, 0, 0},
        {"music off only", {{"zvukMuzika", 0}, {"zvukEfekti", 1}}, 0, 1},
        {"effects off only", {{"zvukMuzika", 1}, {"zvukEfekti", 0}}, 1, 0},
        {"effects switch missing", {{"zvukMuzika", 0}}, 0, 1},
        // Without the music switch the pair was never stored by the menu: both start on.
        {"music switch missing", {{"zvukEfekti", 0}}, 1, 1},
    };
    int n = 0;
    for (const auto& s : slucajevi) {
        SCOPED_TRACE(s.opis);
        const fs::path file = dir_ / ("prefs" + std::to_string(n++) + ".json");
        {
            platform::Preferences prefs(file);
            for (const auto& [key, value] : s.stored) prefs.setInt(key, value);
            ASSERT_TRUE(prefs.save());
        }
        stanje().uredjaj.zvukMuzika = -7;
        stanje().uredjaj.zvukEfekti = -7;
        const platform::Preferences prefs(file);
        Zvuk::UcitajPrekidace(prefs);
        EXPECT_EQ(stanje().uredjaj.zvukMuzika, s.muzika);
        EXPECT_EQ(stanje().uredjaj.zvukEfekti, s.efekti);
    }
}

}  // namespace
