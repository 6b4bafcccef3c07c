// Frames repaint only what changed since the last one: on the real screens, every frame so drawn must equal,
// pixel for pixel, the same state painted whole. The demo player walks a fresh install through the
// language picker, the tutorial, the guest keyboard and a failed login into single player and plays; the
// login window and the keyboards open and close.
#include "MeniFixture.h"

#include "platform/Button.h"
#include "single/AutoIgrac.h"

#include <algorithm>
#include <cstring>

namespace meni {
namespace {

class Repaint : public MeniEkran {
protected:
    Repaint() : MeniEkran({.display = platform::DisplayMode::Offscreen, .width = 432, .height = 768}) {}

    // Runs `frames` frames; after each, the picture left by repainting what changed must be the one a whole
    // repaint gives. Stops at the first frame that differs, naming the screen and where.
    void FramesMatchWholeRepaint(int frames, const std::function<void()>& beforeEach = {})
    {
        for (int f = 0; f < frames; ++f) {
            if (beforeEach) beforeEach();
            d.step();
            ++frame_;
            auto changed = d.engine().capture();
            ASSERT_TRUE(changed) << changed.error();
            d.engine().repaintAll();
            auto whole = d.engine().capture();
            ASSERT_TRUE(whole) << whole.error();
            const auto& a = changed->rgba;
            const auto& b = whole->rgba;
            if (a == b) continue;
            const int w = changed->width;
            int x0 = w, y0 = changed->height, x1 = -1, y1 = -1;
            long differing = 0;
            for (size_t i = 0; i < a.size(); i += 4) {
                if (std::memcmp(&a[i], &b[i], 3) == 0) continue;
                const int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                ++differing;
            }
            FAIL() << "frame " << frame_ << " on \"" << d.engine().screenName() << "\": " << differing
                   << " pixels differ from a whole repaint, within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
        }
    }

    int frame_ = 0;
};

TEST_F(Repaint, TheDemoPlayerFromAFreshInstallThroughTheMenuIntoSinglePlayer)
{
    AutoIgrac& igrac = AutoIgrac::Pokreni(d.engine(), 3);
    Ucitaj();
    // Up to three words found (each struck through, scored and counted up), within a minute of play.
    for (int sekunde = 0; sekunde < 60 && igrac.pogodjeno() < 3 && !HasFatalFailure(); ++sekunde) FramesMatchWholeRepaint(60);
    std::printf("%d frames, %d found, %d mistakes on %s\n", frame_, igrac.pogodjeno(), igrac.greske(), d.engine().screenName().c_str());
    EXPECT_EQ(igrac.pogodjeno(), 3) << "the demo player did not get through the menu and play";
}

TEST_F(Repaint, TheLoginWindowAndTheKeyboardsOpenAndClose)
{
    prefs().setString("jezik", "EN");
    prefs().setInt("odgledanPrvi", 1);
    Ucitaj();
    FramesMatchWholeRepaint(30);
    d.tap("loginBtn");
    FramesMatchWholeRepaint(40);
    d.tap("objOsnovni/btnKorisnik");
    FramesMatchWholeRepaint(40);
    for (const char* slovo : {"S", "L", "O", "N"}) {
        Tipka("tast", slovo);
        FramesMatchWholeRepaint(10);
    }
    d.back();
    FramesMatchWholeRepaint(40);
    d.back();
    FramesMatchWholeRepaint(40);
    d.tap("loginGostBtn");
    FramesMatchWholeRepaint(40);
    d.back();
    FramesMatchWholeRepaint(40);
}

}  // namespace
}  // namespace meni
