// Laying out and drawing marked-up text: runs become pieces on lines, baselines aligned per line.
#include "platform/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Painter.h"

namespace platform {
namespace {

// Parses text into styled runs, lays the runs out as pieces on lines and paints the pieces. The
// setters store a new text or style and call invalidate(); layOut() then measures in whole-pixel
// font sizes and gives its results in canvas units. Measuring and drawing keep a layout each,
// because they ask for different scales and wrap widths.
std::string fontFile(const std::string& family, bool bold, bool italic)
{
    if (bold && italic) return family + "-BoldItalic";
    if (bold) return family + "-Bold";
    if (italic) return family + "-Italic";
    return family + "-Regular";
}

}  // namespace

// Both cached layouts are left out of the list, so the copy works out its own when first measured
// or drawn.
Label::Label(const Label& other)
    : Copyable(other),
      text_(other.text_),
      runs_(other.runs_),
      plain_(other.plain_),
      fontSize_(other.fontSize_),
      font_(other.font_),
      hAlign_(other.hAlign_),
      vAlign_(other.vAlign_),
      wrap_(other.wrap_) {}

void Label::setText(std::string text)
{
    // The same string gives other runs as markup than as plain text, so the early return also
    // needs the mode to be unchanged.
    if (text == text_ && !plain_) return;
    plain_ = false;
    text_ = std::move(text);
    runs_ = parseRichText(text_);
    invalidate();
}

void Label::setPlainText(std::string text)
{
    if (text == text_ && plain_) return;
    plain_ = true;
    text_ = std::move(text);
    runs_.clear();
    // The whole string becomes one run without a style, so tags show as typed. An empty string
    // leaves no runs, and draw() returns at once.
    if (!text_.empty()) runs_.push_back(TextRun{.text = text_});
    invalidate();
}

void Label::setFontSize(int size)
{
    if (size == fontSize_) return;
    fontSize_ = std::max(1, size);
    invalidate();
}

void Label::setFont(std::string family)
{
    font_ = std::move(family);
    invalidate();
}

void Label::setWrap(TextWrap wrap)
{
    wrap_ = wrap;
    invalidate();
}

Label::Layout Label::layOut(float scale, float wrapWidth) const
{
    Fonts& fonts = element().engine().fonts();
    Layout out;
    out.scale = scale;
    out.wrapWidth = wrapWidth;

    struct Line {
        std::vector<Piece> pieces;
        std::vector<int> ascents;
        int width = 0;  // pixels
        int ascent = 0;
        int descent = 0;
    };
    std::vector<Line> lines(1);
    // Fonts are measured at whole pixel sizes, never below 1: size 15 at scale 1.5 is 22.5 and
    // rounds to 23.
    const int ownPixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
    const std::string ownFont = fontFile(font_, false, false);
    const float wrapPixels = wrapWidth * scale;

    // Adds `text` in one style to the current line, joining the previous piece when the style matches.
    auto append = [&](const TextRun& run, std::string_view text) {
        const int px = run.size ? std::max(1, static_cast<int>(std::lround(static_cast<float>(*run.size) * scale)))
                                : ownPixels;
        const std::string file = fontFile(font_, run.bold, run.italic);
        Line& line = lines.back();
        if (!line.pieces.empty()) {
            Piece& last = line.pieces.back();
            if (last.fontFile == file && last.pixelSize == px && last.color == run.color) {
                last.text += text;
                // The joined text is measured again as a whole, from where the piece starts,
                // because the widths of two parts need not add up to the width of both together.
                line.width = static_cast<int>(last.x) + fonts.width(file, px, last.text);
                return;
            }
        }
        const Fonts::Metrics m = fonts.metrics(file, px);
        line.pieces.push_back({std::string(text), file, px, run.color, static_cast<float>(line.width), 0, 0});
        // Kept in step with pieces, index by index, for the baseline step below; the joining
        // branch above adds to neither.
        line.ascents.push_back(m.ascent);
        line.width += fonts.width(file, px, text);
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.descent);
    };
    auto width = [&](const TextRun& run, std::string_view text) {
        const int px = run.size ? std::max(1, static_cast<int>(std::lround(static_cast<float>(*run.size) * scale)))
                                : ownPixels;
        return fonts.width(fontFile(font_, run.bold, run.italic), px, text);
    };

    for (const TextRun& run : runs_) {
        std::string_view rest = run.text;
        while (true) {
            const size_t nl = rest.find('\n');
            std::string_view segment = rest.substr(0, nl);
            if (wrapPixels <= 0) {
                if (!segment.empty()) append(run, segment);
            } else {
                // Greedy: words (with their trailing space) go on the line while they fit.
                while (!segment.empty()) {
                    size_t cut = segment.find(' ');
                    // The space stays with the word before it: "race a friend" is taken as "race
                    // ", "a " and "friend". That space counts in the width test too.
                    cut = cut == std::string_view::npos ? segment.size() : cut + 1;
                    const std::string_view word = segment.substr(0, cut);
                    const bool lineHasText = !lines.back().pieces.empty();
                    // A word wider than the whole line is still placed when the line is empty, and
                    // runs over the edge; breaking there would only leave an empty line above it.
                    if (lineHasText && static_cast<float>(lines.back().width + width(run, word)) > wrapPixels) {
                        lines.emplace_back();
                        // A word can start with a space only when it is a lone space; it opens the
                        // new line but puts nothing on it.
                        const size_t start = word.find_first_not_of(' ');
                        if (start != std::string_view::npos) append(run, word.substr(start));
                    } else {
                        append(run, word);
                    }
                    segment.remove_prefix(cut);
                }
            }
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
            // Each newline opens a line, even with nothing after it: "a\n" makes two lines, the
            // second one empty.
            lines.emplace_back();
        }
    }

    const Fonts::Metrics own = fonts.metrics(ownFont, ownPixels);
    float top = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        Line& line = lines[li];
        // An empty line has no piece to take a height from, so it gets that of the label's regular
        // font. A label without text therefore still measures one line high.
        if (line.pieces.empty()) {
            line.ascent = own.ascent;
            line.descent = own.descent;
        }
        for (size_t pi = 0; pi < line.pieces.size(); ++pi) {
            Piece p = std::move(line.pieces[pi]);
            p.x /= scale;
            // Lowers smaller pieces until the baselines meet: with a line ascent of 30 pixels and
            // a piece ascent of 20, the piece starts 10 pixels further down, which is 5 units at
            // scale 2.
            p.top = top + static_cast<float>(line.ascent - line.ascents[pi]) / scale;
            p.line = static_cast<int>(li);
            out.pieces.push_back(std::move(p));
        }
        const float w = static_cast<float>(line.width) / scale;
        out.lineWidths.push_back(w);
        out.width = std::max(out.width, w);
        top += static_cast<float>(line.ascent + line.descent) / scale;
    }
    out.height = top;
    return out;
}

const Label::Layout& Label::cached(std::optional<Layout>& cache, float scale, float wrapWidth) const
{
    // Only the scale and the wrap width are compared, so a change to anything else that layOut()
    // reads has to go through invalidate().
    if (!cache || cache->scale != scale || cache->wrapWidth != wrapWidth) cache = layOut(scale, wrapWidth);
    return *cache;
}

// Measured at scale 1 and without wrapping, even when the label wraps: the result is the widest
// line between newlines.
float Label::preferredWidth() const { return cached(measureCache_, 1.0f, 0).width; }

float Label::preferredHeight() const { return cached(measureCache_, 1.0f, 0).height; }

void Label::fitWidth(int largest, int smallest)
{
    const float width = element().size().x;
    int size = largest;
    setFontSize(size);
    while (size > smallest && preferredWidth() > width) setFontSize(--size);
}

void Label::draw(Painter& painter, const Affine& world, float alpha) const
{
    if (runs_.empty()) return;
    const Rect rect = element().localRect();
    const Layout& l = cached(drawCache_, painter.canvasScale(), wrap_ == TextWrap::Wrap ? rect.size.x : 0);
    float blockTop = rect.max().y;
    // The y axis points up, so the block starts at its upper edge and p.top is subtracted: a
    // height of 60 around a centre of 0 starts at 30.
    if (vAlign_ == VAlign::Middle) blockTop = rect.center().y + l.height * 0.5f;
    if (vAlign_ == VAlign::Bottom) blockTop = rect.min.y + l.height;
    const Color own = color();
    for (const Piece& p : l.pieces) {
        // Lines are aligned one by one, each by its own width, and not as a block.
        const float lineWidth = l.lineWidths[static_cast<size_t>(p.line)];
        float left = rect.min.x;
        if (hAlign_ == HAlign::Center) left = rect.center().x - lineWidth * 0.5f;
        if (hAlign_ == HAlign::Right) left = rect.max().x - lineWidth;
        // A run's colour replaces the label's but is still faded by the label's alpha: 0.5 in the
        // run and 0.5 in the label give 0.25, before the group alpha is applied.
        Color c = p.color ? Color{p.color->r, p.color->g, p.color->b, p.color->a * own.a} : own;
        c.a *= alpha;
        painter.drawText(world, {left + p.x, blockTop - p.top}, p.text, p.fontFile, p.pixelSize, c);
    }
}

}  // namespace platform
