// Parsing the label markup into styled runs.
#include "platform/RichText.h"
#include "base/ParseNumber.h"

namespace platform {
namespace {

enum class TagKind { Color,
    Size,
    Bold,
    Italic };

// The longest tag body we accept: color="#RRGGBBAA" is 17 characters.
constexpr size_t kLongestTag = 24;

// The style in force at the current point of the scan.
struct Style {
    std::optional<Color> color;
    std::optional<int> size;
    bool bold = false;
    bool italic = false;
};

// An open tag remembers the whole style from before it, so closing it is a plain assignment, and
// an outer colour comes back after a nested one.
struct OpenTag {
    TagKind kind;
    Style before;
};

struct Tag {
    TagKind kind;
    bool closing = false;
    std::optional<Color> color;
    std::optional<int> size;
};

// Reads a tag body (between '<' and '>'); nothing if it is not one of ours, so it stays literal text.
std::optional<Tag> readTag(std::string_view body)
{
    Tag tag;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "color")
            tag.kind = TagKind::Color;
        else if (body == "size")
            tag.kind = TagKind::Size;
        else if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "i")
            tag.kind = TagKind::Italic;
        else
            return std::nullopt;
        return tag;
    }
    if (body == "b") return Tag{TagKind::Bold, false, std::nullopt, std::nullopt};
    if (body == "i") return Tag{TagKind::Italic, false, std::nullopt, std::nullopt};
    if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        tag.kind = TagKind::Color;
        tag.color = Color::parse(value);
        if (!tag.color) return std::nullopt;
        return tag;
    }
    if (body.starts_with("size=")) {
        std::string_view value = body.substr(5);
        const std::optional<int> size = base::parseNumber<int>(value);
        if (!size || *size <= 0) return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = *size;
        return tag;
    }
    return std::nullopt;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view markup)
{
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    Style style;
    std::string pending;
    // Ends the pending text as a run in the current style, so it must be called before the style
    // changes. In "a<b></b>b" the bold stretch is empty and is dropped, and the final b joins the
    // first run to give "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run{std::move(pending), style.color, style.size, style.bold, style.italic};
        // A moved-from string has unspecified content, so it is cleared before it is filled again.
        pending.clear();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == run.color && last.size == run.size && last.bold == run.bold && last.italic == run.italic) {
                last.text += run.text;
                return;
            }
        }
        runs.push_back(std::move(run));
    };

    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            // Our tags are short: looking only a little way ahead keeps long text without tags linear.
            const size_t close = markup.substr(i + 1, kLongestTag + 1).find('>');
            // The search began just after the '<', so `close` is also the length of the tag body.
            if (close != std::string_view::npos) {
                if (auto tag = readTag(markup.substr(i + 1, close))) {
                    if (!tag->closing) {
                        flush();
                        open.push_back({tag->kind, style});
                        if (tag->kind == TagKind::Color) style.color = tag->color;
                        if (tag->kind == TagKind::Size) style.size = tag->size;
                        if (tag->kind == TagKind::Bold) style.bold = true;
                        if (tag->kind == TagKind::Italic) style.italic = true;
                        // Skips the body and both brackets: for "<b>" `close` is 1 and the scan
                        // moves on by 3.
                        i += close + 2;
                        continue;
                    }
                    // A closing tag counts only when it closes the innermost open tag.
                    if (!open.empty() && open.back().kind == tag->kind) {
                        flush();
                        style = open.back().before;
                        open.pop_back();
                        i += close + 2;
                        continue;
                    }
                }
            }
        }
        // Ordinary characters and refused tags both end up here. Only the '<' of a refused tag is
        // taken, and the scan goes on right after it: in "<<b>x" the first '<' is text and "<b>"
        // still opens bold.
        pending += markup[i];
        ++i;
    }
    // Text after the last tag is still pending. Tags left open simply last to the end of the
    // markup.
    flush();
    return runs;
}

// Uses the same parser, so malformed tags that a label would show as text stay in the result too.
std::string stripRichText(std::string_view markup)
{
    std::string out;
    for (const TextRun& run : parseRichText(markup)) out += run.text;
    return out;
}

}  // namespace platform
