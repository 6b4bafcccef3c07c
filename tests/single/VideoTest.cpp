// The tutorial video: the clip format, and the panel component that plays it while shown.
#include "single/Pomoc_video.h"
#include "single/VideoClip.h"
#include "single/VideoPlayer.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/RawPicture.h"
#include "platform/ServicesTestSupport.h"
#include "support/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A clip of `frames` frames, each w x h of one colour (the frame number in red), as the tool writes it.
std::string Klip(int w, int h, int frames, int fps = 10)
{
    std::string s = "TVID1 " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(fps) + " " +
        std::to_string(frames) + "\n";
    for (int f = 0; f < frames; ++f) {
        std::string runs;
        for (int left = w * h; left > 0;) {
            const int n = left > 255 ? 255 : left;
            runs += static_cast<char>(n);
            runs += {static_cast<char>(f), 0, 0, static_cast<char>(255)};
            left -= n;
        }
        const auto n = static_cast<std::uint32_t>(runs.size());
        s += {static_cast<char>(n & 255), static_cast<char>(n >> 8 & 255), static_cast<char>(n >> 16 & 255),
            static_cast<char>(n >> 24)};
        s += runs;
    }
    return s;
}

TEST(VideoClip, DecodesFramesOfAWellFormedClip)
{
    auto c = VideoClip::parse(Klip(20, 15, 3));
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->width(), 20);
    EXPECT_EQ(c->height(), 15);
    EXPECT_EQ(c->fps(), 10);
    ASSERT_EQ(c->frameCount(), 3);
    const auto px = c->decode(2);
    ASSERT_EQ(px.size(), 20u * 15 * 4);
    EXPECT_EQ(px[0], 2);
    EXPECT_EQ(px[px.size() - 1], 255);
}

TEST(VideoClip, RejectsMalformedFiles)
{
    const std::string dobar = Klip(4, 4, 2);
    std::string prazanNiz = dobar;
    prazanNiz[dobar.find('\n') + 5] = 0;  // first run of frame 0 with count 0
    std::string prekratak = dobar;
    prekratak[dobar.find('\n') + 5] = 15;  // frame 0 covers 15 of 16 pixels
    struct Slucaj {
        const char* ime;
        std::string bajtovi;
    };
    for (const Slucaj& c : {Slucaj{"empty", ""}, Slucaj{"wrong magic", "PNG1 4 4 10 1\n"},
             Slucaj{"bad header", "TVID1 4 x 10 1\n"}, Slucaj{"zero size", "TVID1 0 4 10 1\n"},
             Slucaj{"cut off", dobar.substr(0, dobar.size() - 3)}, Slucaj{"trailing", dobar + "x"},
             Slucaj{"empty run", prazanNiz}, Slucaj{"short frame", prekratak},
             Slucaj{"huge", "TVID1 100000 4 10 1\n"}})
        EXPECT_FALSE(VideoClip::parse(c.bajtovi).ok()) << c.ime;
}

// A looping clip of five frames at 10 per second, on 60 frames per second of game time: after its 0.5 s
// it starts again, so frame 0 and then frame 1 come back (a player that stays on its last frame fails).
TEST(VideoPlayer, RepeatStartsTheClipAgainAfterItsLastFrame)
{
    platform::test::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "pictures");
    std::ofstream(assets.path() / "pictures/klip.tvid", std::ios::binary) << Klip(2, 2, 5);
    platform::TestDriver d({.assets = assets.path()});
    platform::Element& video = d.engine().root().addChild("video");
    auto& raw = video.add<platform::RawPicture>();
    auto& player = video.add<VideoPlayer>();
    player.clip = "pictures/klip";
    player.target = &raw;
    player.play();
    ASSERT_TRUE(player.isPlaying());
    const auto crvena = [&raw] { return static_cast<int>(raw.pixels().at(0)); };
    struct Korak {
        int okviri;  // frames stepped in all since play()
        int slika;   // the frame shown then
    };
    int korak = 0;
    for (const Korak k : {Korak{6, 0}, Korak{12, 1}, Korak{29, 4}, Korak{33, 0}, Korak{40, 1}, Korak{64, 0}, Korak{70, 1}}) {
        SCOPED_TRACE(k.okviri);
        d.step(k.okviri - korak);
        korak = k.okviri;
        EXPECT_EQ(player.frame(), k.slika);
        EXPECT_EQ(crvena(), k.slika);
        EXPECT_TRUE(player.isPlaying());
    }
}

// Five frames at 11 per second last 27.3 game frames: each loop starts part of a game frame into the clip,
// and that part carries over, so that after 19 loops (570 game frames, 9.5 s) the clip is at frame 4 of
// its twentieth run. A loop that starts the clip from its very beginning falls behind by up to a game
// frame each time.
TEST(VideoPlayer, RepeatKeepsTheClipsPaceOverManyLoops)
{
    platform::test::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "pictures");
    std::ofstream(assets.path() / "pictures/klip.tvid", std::ios::binary) << Klip(2, 2, 5, 11);
    platform::TestDriver d({.assets = assets.path()});
    platform::Element& video = d.engine().root().addChild("video");
    auto& player = video.add<VideoPlayer>();
    player.clip = "pictures/klip";
    player.play();
    d.step(570);
    EXPECT_EQ(player.frame(), 4);
    EXPECT_TRUE(player.isPlaying());
}

TEST(PomocVideo, PlaysWhileShownAndRestartsAfterBeingHidden)
{
    platform::TestDriver d;
    platform::Element& panel = d.engine().root().addChild("tutorial");
    panel.setActive(false);
    platform::Element& video = panel.addChild("video");
    video.setSize({200, 50});
    auto& raw = video.add<platform::RawPicture>();
    auto& dugme = panel.addChild("dugme").add<platform::Button>();
    dugme.setUsable(false);
    auto& komponenta = panel.add<Pomoc_video>();

    panel.setActive(true);
    EXPECT_EQ(raw.width(), 0) << "nothing is shown before the clip is prepared";
    d.step();
    d.step();
    ASSERT_TRUE(komponenta.videoPlayer->isPlaying());
    EXPECT_EQ(raw.width(), 420);
    EXPECT_FLOAT_EQ(video.size().y, 200.0f) << "fitted to the width of its area";
    // The clip has 24 frames at 8 per second: 3 s. One second in, it shows frame 8; a clip's length later
    // it shows frame 8 again, still playing (a clip played once would rest on its last frame).
    d.stepSeconds(1.0);
    const int kasnije = komponenta.videoPlayer->frame();
    EXPECT_NEAR(kasnije, 8, 1);
    d.stepSeconds(3.0);
    EXPECT_NEAR(komponenta.videoPlayer->frame(), kasnije, 1);
    EXPECT_TRUE(komponenta.videoPlayer->isPlaying());

    panel.setActive(false);
    EXPECT_FALSE(komponenta.videoPlayer->isPlaying());
    panel.setActive(true);
    d.step(2);
    EXPECT_TRUE(komponenta.videoPlayer->isPlaying());
    EXPECT_LE(komponenta.videoPlayer->frame(), 1) << "shown again, the video starts from the beginning";

    EXPECT_FALSE(dugme.usable());
    komponenta.VideoZavrsen();
    EXPECT_TRUE(dugme.usable());
}

// A clip that cannot be loaded leaves no black area: the video's place goes to the card's text.
TEST(PomocVideo, AMissingClipShowsTheCardsTextInItsPlace)
{
    platform::TestDriver d;
    platform::Element& panel = d.engine().root().addChild("pomocX");
    panel.setActive(false);
    platform::Element& video = panel.addChild("video");
    video.setPosition({0, 100});
    video.setSize({440, 500});
    video.add<platform::RawPicture>();
    platform::Element& tekst = panel.addChild("pomocXTekst");
    tekst.setPosition({0, -212});
    tekst.add<platform::Label>("Trace the words");
    auto& komponenta = panel.add<Pomoc_video>();
    komponenta.videoToPlay = "pictures/video/missing";

    panel.setActive(true);
    d.step(3);
    EXPECT_FALSE(komponenta.videoPlayer->isPlaying());
    EXPECT_FALSE(video.active()) << "no empty video area";
    EXPECT_TRUE(tekst.activeInHierarchy());
    EXPECT_FLOAT_EQ(tekst.position().y, 100.0f) << "the text takes the video's place";

    komponenta.videoToPlay = "pictures/video/tutorial";
    panel.setActive(false);
    panel.setActive(true);
    d.step(2);
    EXPECT_TRUE(komponenta.videoPlayer->isPlaying());
    EXPECT_TRUE(video.active());
    EXPECT_FLOAT_EQ(tekst.position().y, -212.0f) << "back under the video";
}

}  // namespace
