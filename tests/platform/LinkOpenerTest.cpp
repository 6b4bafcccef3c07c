// Opening links: store links map to the store's web page; only web addresses are handed on.
#include "platform/LinkOpener.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks which address a link turns into, an empty one meaning refusal, and then that open() in
// Record mode reports and lists links by the same rules.
TEST(LinkOpener, MapsStoreLinksAndRefusesOtherSchemes)
{
    // The id is put straight after this prefix, so it ends in "id=". An id that is empty or holds
    // characters like ";" and spaces is refused whole, not trimmed to its valid part.
    const LinkOpener opener("https://store.example/apps/details?id=");
    const struct {
        const char* link;
        const char* address;  // empty: cannot be opened
    } cases[] = {
        {"market://details?id=net.tessarion.wordsearch", "https://store.example/apps/details?id=net.tessarion.wordsearch"},
        {"https://example.org/page?a=1", "https://example.org/page?a=1"},
        {"http://example.org/", "http://example.org/"},
        {"market://details?id=", ""},
        {"market://details?id=x;rm -rf /", ""},
        {"market://search?q=x", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-h", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(opener.desktopAddress(c.link), c.address) << c.link;
    EXPECT_EQ(LinkOpener("").desktopAddress("market://details?id=a.b"), "");  // no store mapping configured
}

TEST(LinkOpener, RecordModeKeepsWhatWasOpened)
{
    LinkOpener opener("https://store.example/apps/details?id=", LinkOpener::Mode::Record);
    EXPECT_EQ(opener.open("market://details?id=a.b"), LinkResult::Opened);
    EXPECT_EQ(opener.open("ftp://x"), LinkResult::NoHandler);
    // The refused ftp link leaves no entry, and the entry kept is the mapped address, not the
    // market link.
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0], "https://store.example/apps/details?id=a.b");
}

}  // namespace
}  // namespace platform
