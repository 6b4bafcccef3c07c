// Text markup, colours, and label measuring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/RichText.h"
#include "support/TestDriver.h"

namespace platform {
namespace {

const Color kYellow{1, 1, 0, 1};
// Six hex digits mean full opacity, so #00ffff and #00ffffff both equal this colour.
const Color kCyan{0, 1, 1, 1};

// Builds an expected run. An empty colour or size means that the markup set none, which differs
// from a run that names the label's own value.
TextRun run(std::string text, std::optional<Color> color = {}, std::optional<int> size = {}, bool bold = false,
    bool italic = false)
{
    return {std::move(text), color, size, bold, italic};
}

TEST(RichTextTest, TheWordDisplayMarkupGivesTwoStyledRuns)
{
    const auto runs = parseRichText("<color=yellow><size=36>AB</size></color><color=#00ffffff>CDEF</color>");
    // No text stands between the closing and the opening tags, so no empty run may appear there.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], run("AB", kYellow, 36));
    EXPECT_EQ(runs[1], run("CDEF", kCyan));
}

TEST(RichTextTest, MarkupCases)
{
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    const Color orange = *Color::parse("#ffa500");
    // In the nested case the inner size ends before the colour, so "d" becomes a run of its own:
    // still orange, but with no size. Empty markup gives no runs at all, not one empty run.
    const Case cases[] = {
        {"plain", {run("plain")}},
        {"", {}},
        {"a<color=orange>b<size=20>c</size>d</color>e",
            {run("a"), run("b", orange), run("c", orange, 20), run("d", orange), run("e")}},
        {"<b>bold</b> <i>it</i>", {run("bold", std::nullopt, std::nullopt, true), run(" "), run("it", std::nullopt, std::nullopt, false, true)}},
        {"<color=\"yellow\">q</color>", {run("q", kYellow)}},
        // Not ours or not well formed: kept as text.
        {"1 < 2 > 0", {run("1 < 2 > 0")}},
        {"<color=nosuch>x</color>", {run("<color=nosuch>x</color>")}},
        {"<size=-3>x", {run("<size=-3>x")}},
        {"<u>x</u>", {run("<u>x</u>")}},
        {"<size=0000000000000000000000012>x", {run("<size=0000000000000000000000012>x")}},
        // A closing tag that does not close the innermost open tag stays literal; unclosed tags run to the end.
        {"<color=yellow>a</size>b", {run("a</size>b", kYellow)}},
        {"<size=10>a", {run("a", std::nullopt, 10)}},
        {"ČĆĐ<color=#00ffff>Љ</color>", {run("ČĆĐ"), run("Љ", kCyan)}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRichText(c.markup), c.runs) << c.markup;
    // The text is joined across the tags without a gap.
    EXPECT_EQ(stripRichText("<color=yellow><size=36>KU</size></color>ĆA"), "KUĆA");
}

TEST(ColorTest, ParsesHexAndNames)
{
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // The last two of eight digits are the alpha: hex 80 is 128, so 128/255. Names are matched
    // regardless of case. A wrong number of digits, a digit that is not hex or an unknown name
    // gives no colour, not a default one.
    const Case cases[] = {
        {"#ff0000", Color{1, 0, 0, 1}},
        {"#00FFFF80", Color{0, 1, 1, 128.0f / 255.0f}},
        {"Yellow", kYellow},
        {"cyan", kCyan},
        {"#12345", std::nullopt},
        {"#gg0000", std::nullopt},
        {"", std::nullopt},
        {"mauve", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::parse(c.text), c.expected) << c.text;
}

// A text too wide for its element shrinks to the largest size that fits; a short one keeps the largest size,
// and one that never fits stops at the smallest.
TEST(LabelTest, FitWidthShrinksOnlyWhatDoesNotFit)
{
    TestDriver d;
    Element& e = d.engine().root().addChild("Name");
    e.setSize({110, 28});
    Label& l = e.add<Label>("Ana", 18);
    l.fitWidth(18, 11);
    EXPECT_EQ(l.fontSize(), 18);
    l.setPlainText("Љубомирковић");
    l.fitWidth(18, 11);
    EXPECT_LT(l.fontSize(), 18);
    EXPECT_LE(l.preferredWidth(), 110.0f);
    l.setFontSize(l.fontSize() + 1);
    EXPECT_GT(l.preferredWidth(), 110.0f) << "the largest size that fits";
    l.setPlainText("Љубомирковић Љубомирковић Љубомирковић");
    l.fitWidth(18, 11);
    EXPECT_EQ(l.fontSize(), 11);
}

TEST(LabelTest, PreferredWidthGrowsWithTextAndSize)
{
    TestDriver d;
    Label& l = d.engine().root().addChild("Word").add<Label>("KU", 30);
    const float two = l.preferredWidth();
    EXPECT_GT(two, 10.0f);
    l.setText("KUĆA");
    const float four = l.preferredWidth();
    // Twice the letters need not be twice the width, as letters differ, so the bound is only one
    // and a half times.
    EXPECT_GT(four, two * 1.5f);
    l.setFontSize(60);
    // Doubling the size should double the width; a tenth of the width is allowed for differences
    // in the glyphs' measures.
    EXPECT_NEAR(l.preferredWidth(), four * 2, four * 0.1f);
    // Markup sizes count, the tags themselves take no room.
    l.setFontSize(30);
    // The label's own size is back at 30, so the doubled width can come only from the tag.
    l.setText("<size=60>KUĆA</size>");
    EXPECT_NEAR(l.preferredWidth(), four * 2, four * 0.1f);
    l.setText("<color=yellow>KUĆA</color>");
    // Compared closely, with no tenth of leeway: colour must not change the measure.
    EXPECT_FLOAT_EQ(l.preferredWidth(), four);
    // Lines: the widest counts, each line adds height.
    const float oneLine = l.preferredHeight();
    l.setText("KUĆA\nKU");
    // The second line is shorter, so the width stays that of the first.
    EXPECT_FLOAT_EQ(l.preferredWidth(), four);
    EXPECT_NEAR(l.preferredHeight(), oneLine * 2, 0.5f);
    EXPECT_EQ(l.plainText(), "KUĆA\nKU");
}

}  // namespace
}  // namespace platform
