// Sharing on desktop: the clipboard and a notice that goes away by itself.
#include "platform/ShareSheet.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/TestDriver.h"

namespace platform {
namespace {

// Shares a text with an offscreen display, then checks the clipboard, the remembered text and the
// notice, and last that the notice has removed itself.
TEST(ShareSheet, CopiesToTheClipboardAndShowsANoticeForAWhile)
{
    TestDriver driver({.display = DisplayMode::Offscreen});
    driver.engine().screens().add("Empty", {});
    ASSERT_TRUE(driver.load("Empty").ok());
    ASSERT_EQ(ShareSheet::share(driver.engine(), "Probaj igru - https://store.example/x", "Kopirano"),
        ShareResult::CopiedToClipboard);
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "Probaj igru - https://store.example/x");
    // SDL hands over a copy that the caller must release with SDL_free.
    SDL_free(clip);
    EXPECT_EQ(ShareSheet::lastText(), "Probaj igru - https://store.example/x");
    driver.step();
    EXPECT_EQ(driver.labelText("ShareNotice/Text"), "Kopirano");
    // The extra 0.1 s takes the clock clearly past the notice's time, so rounding to whole frames
    // does not matter.
    driver.stepSeconds(ShareSheet::kNoticeSeconds + 0.1);
    EXPECT_EQ(driver.engine().find("ShareNotice"), nullptr);
}

TEST(ShareSheet, WithoutVideoTheTextIsOnlyRemembered)
{
    TestDriver driver;  // no display at all
    driver.engine().screens().add("Empty", {});
    ASSERT_TRUE(driver.load("Empty").ok());
    EXPECT_EQ(ShareSheet::share(driver.engine(), "text"), ShareResult::Unavailable);
    // The last text is static and outlives a test; a text different from the one above shows that
    // this call stored it.
    EXPECT_EQ(ShareSheet::lastText(), "text");
    EXPECT_EQ(driver.engine().find("ShareNotice"), nullptr);
}

}  // namespace
}  // namespace platform
