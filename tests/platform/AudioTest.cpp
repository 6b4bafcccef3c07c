// Audio without a device: the same calls run silently and record what was asked for; on SDL's dummy device,
// opened at once or on a thread of its own.
#include "platform/Audio.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Drives Audio through its three kinds of sound: named sources, one music track and a pool of
// short sounds addressed by id. In silent mode the tests compare the recorded event list, which
// shows both what was asked for and in which order. In device mode they can only ask whether
// something is playing. Each test builds its own Audio on the asset folder found here, so no ids
// or events carry over between tests.
std::filesystem::path assets()
{
    const char* dir = std::getenv("TESSARION_ASSETS");
    return dir != nullptr ? dir : "assets";
}

using Kind = AudioEvent::Kind;

TEST(Audio, SilentSourcesRecordPlaysStopsAndState)
{
    Audio audio(assets(), Audio::Mode::Silent);
    EXPECT_TRUE(audio.silent());
    const auto bomba = audio.createSource("Sound/Bomba");
    const auto zemljotres = audio.createSource("Sound/Zemljotres");
    audio.setSourceLoop(zemljotres, Loop::Repeat);
    audio.setSourceVolume(bomba, 0.5f);
    EXPECT_FALSE(audio.sourcePlaying(bomba));

    audio.playSource(bomba);
    audio.playSource(zemljotres);
    EXPECT_TRUE(audio.sourcePlaying(bomba));
    EXPECT_TRUE(audio.sourcePlaying(zemljotres));
    audio.stopSource(zemljotres);
    EXPECT_FALSE(audio.sourcePlaying(zemljotres));
    EXPECT_TRUE(audio.sourcePlaying(bomba));
    audio.playSource(99);  // unknown ids are ignored
    EXPECT_FALSE(audio.sourcePlaying(99));

    // Only plays and stops are logged. The volume and loop setters leave no entry of their own but
    // show up in the next play: 0.5 for the first source, and Repeat as -1 loops for the second.
    // The play of id 99 leaves no trace.
    const std::vector<AudioEvent> expected = {
        {.kind = Kind::SourcePlay, .name = "Sound/Bomba", .volume = 0.5f, .loops = 0},
        {.kind = Kind::SourcePlay, .name = "Sound/Zemljotres", .volume = 1, .loops = -1},
        {.kind = Kind::SourceStop, .name = "Sound/Zemljotres"},
    };
    EXPECT_EQ(audio.events(), expected);
    audio.clearEvents();
    EXPECT_TRUE(audio.events().empty());
}

// Regression: the log grew with every sound, for as long as the game ran.
TEST(Audio, EventLogStaysBoundedAndKeepsTheNewest)
{
    Audio audio(assets(), Audio::Mode::Silent);
    const auto bomba = audio.createSource("Sound/Bomba");
    const auto led = audio.createSource("Sound/Led");
    // Three times the limit forces old entries out. The two bounds below leave room for dropping
    // them in batches, as long as at least half the limit remains.
    for (std::size_t i = 0; i < 3 * Audio::kMaxEvents; ++i) audio.playSource(bomba);
    audio.playSource(led);
    EXPECT_LE(audio.events().size(), Audio::kMaxEvents);
    EXPECT_GE(audio.events().size(), Audio::kMaxEvents / 2);
    EXPECT_EQ(audio.events().back().name, "Sound/Led");
}

TEST(Audio, SilentMusicPlaysOnlyWhenLoaded)
{
    Audio audio(assets(), Audio::Mode::Silent);
    EXPECT_FALSE(audio.loadMusic("Sound/NoSuchTrack"));
    // With no track loaded this call must do nothing, so the state stays not playing.
    audio.playMusic();
    EXPECT_FALSE(audio.musicPlaying());

    ASSERT_TRUE(audio.loadMusic("Sound/Muzika"));
    audio.setMusicLoop(Loop::Repeat);
    audio.setMusicVolume(0.5f);
    audio.playMusic();
    EXPECT_TRUE(audio.musicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    const AudioEvent play{.kind = Kind::MusicPlay, .name = "Sound/Muzika", .volume = 0.5f, .loops = -1};
    // Play and stop were the last two calls, so the play is the entry before the last. It carries
    // the loop and volume set after loading.
    EXPECT_EQ(audio.events().at(audio.events().size() - 2), play);
    EXPECT_EQ(audio.events().back().kind, Kind::MusicStop);
}

TEST(Audio, SilentPoolKeepsIdsParametersAndPause)
{
    Audio audio(assets(), Audio::Mode::Silent);
    const auto tipka = audio.poolLoad("Tipka.ogg");
    const auto odbrojavanje = audio.poolLoad("Odbrojavanje_Poena1.ogg");
    EXPECT_GT(tipka, 0);
    EXPECT_GT(odbrojavanje, 0);
    EXPECT_NE(tipka, odbrojavanje);
    // Zero is the id of a failed load, which is why the real ids above must be greater than zero.
    EXPECT_EQ(audio.poolLoad("Missing.ogg"), 0);

    audio.poolPlay(tipka);
    audio.poolPlay(odbrojavanje, 0.2f, 0.2f, 1, 80, 1.0f);
    EXPECT_TRUE(audio.poolPlaying(odbrojavanje));
    audio.poolPauseAll();
    EXPECT_TRUE(audio.poolPaused());
    audio.poolResumeAll();
    EXPECT_FALSE(audio.poolPaused());
    audio.poolStop(odbrojavanje);
    EXPECT_FALSE(audio.poolPlaying(odbrojavanje));
    audio.poolPlay(0);  // a failed load's id plays nothing

    // The first play passes only an id, so its entry must equal the event's default values.
    // Loading adds no entries, and neither does playing id 0.
    const std::vector<AudioEvent> expected = {
        {.kind = Kind::PoolPlay, .name = "Tipka.ogg"},
        {.kind = Kind::PoolPlay, .name = "Odbrojavanje_Poena1.ogg", .volume = 0.2f, .rightVolume = 0.2f, .priority = 1, .loops = 80, .rate = 1},
        {.kind = Kind::PoolPauseAll, .name = {}},
        {.kind = Kind::PoolResumeAll, .name = {}},
        {.kind = Kind::PoolStop, .name = "Odbrojavanje_Poena1.ogg"},
    };
    EXPECT_EQ(audio.events(), expected);
}

// SDL's dummy driver is a real mixer device that plays into nothing, so the device path runs here too.
TEST(Audio, DevicePlaysStopsAndLoopsOnTheMixer)
{
    // The driver is chosen while Audio is being constructed, so the variable has to be set before
    // that line. It is removed straight afterwards so that later tests in this process do not
    // inherit it.
    ASSERT_EQ(::setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    Audio audio(assets(), Audio::Mode::Device);
    ::unsetenv("SDL_AUDIODRIVER");
    // Silent mode would satisfy the same playing and stopped checks, so the test ends here if no
    // device was opened.
    ASSERT_FALSE(audio.silent());

    const auto zemljotres = audio.createSource("Sound/Zemljotres");
    audio.setSourceLoop(zemljotres, Loop::Repeat);
    audio.playSource(zemljotres);
    EXPECT_TRUE(audio.sourcePlaying(zemljotres));
    audio.stopSource(zemljotres);
    EXPECT_FALSE(audio.sourcePlaying(zemljotres));

    const auto odbrojavanje = audio.poolLoad("Odbrojavanje_Poena1.ogg");
    ASSERT_GT(odbrojavanje, 0);
    audio.poolPlay(odbrojavanje, 0.2f, 0.2f, 1, 80, 1.0f);
    EXPECT_TRUE(audio.poolPlaying(odbrojavanje));
    audio.poolStop(odbrojavanje);  // stops at once, long before its 80 repeats
    EXPECT_FALSE(audio.poolPlaying(odbrojavanje));

    // Music is checked after both other kinds have been stopped, so a playing state here can come
    // only from the track.
    ASSERT_TRUE(audio.loadMusic("Sound/Muzika"));
    audio.setMusicLoop(Loop::Repeat);
    audio.playMusic();
    EXPECT_TRUE(audio.musicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
}

// Opening on a thread of its own, the device plays only once update() took it: what was asked for
// meanwhile was recorded as it happened, and the music and the looping source asked to play start then.
TEST(Audio, ADeviceOpenedSoonTakesOverWhatWasAskedMeanwhile)
{
    ASSERT_EQ(::setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    Audio audio(assets(), Audio::Mode::DeviceSoon);
    EXPECT_TRUE(audio.silent()) << "nothing plays on the device before update() takes it";
    const auto bomba = audio.createSource("Sound/Bomba");
    const auto zemljotres = audio.createSource("Sound/Zemljotres");
    audio.setSourceLoop(zemljotres, Loop::Repeat);
    audio.playSource(bomba);
    audio.playSource(zemljotres);
    const auto tipka = audio.poolLoad("Tipka.ogg");
    ASSERT_GT(tipka, 0);
    ASSERT_TRUE(audio.loadMusic("Sound/Muzika"));
    audio.setMusicLoop(Loop::Repeat);
    audio.playMusic();
    const std::size_t requests = audio.events().size();

    testsupport::eventually(
        [&] {
            audio.update();
            return !audio.silent();
        },
        std::chrono::seconds(10));
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(audio.silent()) << "the dummy device did not open within 10 s";
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_TRUE(audio.sourcePlaying(zemljotres)) << "a looping source goes on playing on the device";
    EXPECT_FALSE(audio.sourcePlaying(bomba)) << "a sound's moment passed while the device opened";
    EXPECT_EQ(audio.events().size(), requests) << "taking the device records nothing";

    // Every sound loaded meanwhile plays on the device.
    audio.poolPlay(tipka);
    EXPECT_TRUE(audio.poolPlaying(tipka));
    audio.playSource(bomba);
    EXPECT_TRUE(audio.sourcePlaying(bomba));
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
}

}  // namespace
}  // namespace platform
