#pragma once
// A text label: UTF-8 text with the rich-text markup (see RichText.h), font size, colour, alignment.
//
// The label's colour and size apply where the markup sets none. Lines break at "\n", and at spaces when
// wrapping is on. Text is laid out in the element's rectangle by the alignment; it may overflow it.

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Graphic.h"
#include "platform/RichText.h"

namespace platform {

enum class HAlign { Left,
    Center,
    Right };
enum class VAlign { Top,
    Middle,
    Bottom };
enum class TextWrap { Overflow,
    Wrap };

class Label : public Copyable<Label, Graphic> {
public:
    Label() = default;
    explicit Label(std::string text, int fontSize = 32, Color color = Color::white())
        : text_(std::move(text)),
          runs_(parseRichText(text_)),
          fontSize_(fontSize)
    {
        setColor(color);
    }
    Label(const Label& other);

    // The font family shipped in assets/fonts (files <family>-Regular.ttf, -Bold, -Italic, -BoldItalic).
    static constexpr const char* kDefaultFont = "NotoSans";

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Shows `text` as it stands, markup characters included (names and other text from outside).
    void setPlainText(std::string text);
    // The text without markup, as a player reads it.
    std::string plainText() const { return plain_ ? text_ : stripRichText(text_); }
    const std::vector<TextRun>& runs() const { return runs_; }

    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    const std::string& font() const { return font_; }
    void setFont(std::string family);
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    void setAlignment(HAlign h, VAlign v) { hAlign_ = h, vAlign_ = v; }
    TextWrap wrap() const { return wrap_; }
    void setWrap(TextWrap wrap);

    // Width and height in canvas units the text needs on one line per "\n" (no wrapping). Needs the label
    // to sit on an element of a running engine (the fonts are the engine's).
    float preferredWidth() const;
    float preferredHeight() const;
    // Sets the largest font size from `largest` down to `smallest` at which the text fits the element's
    // width on one line (`smallest` when none does): a long name shrinks instead of running into its
    // neighbours.
    void fitWidth(int largest, int smallest);

    void draw(Painter& painter, const Affine& world, float alpha) const override;

private:
    // One piece of text on a line: offsets in canvas units from the line's left end and the block's top.
    struct Piece {
        std::string text;
        std::string fontFile;
        int pixelSize;
        std::optional<Color> color;
        float x;
        float top;
        int line;
    };
    struct Layout {
        float scale = 0;
        float wrapWidth = 0;
        std::vector<Piece> pieces;
        std::vector<float> lineWidths;
        float width = 0;
        float height = 0;
    };
    // Lays the runs out at `scale` pixels per canvas unit; `wrapWidth` 0 means no wrapping.
    Layout layOut(float scale, float wrapWidth) const;
    const Layout& cached(std::optional<Layout>& cache, float scale, float wrapWidth) const;
    void invalidate()
    {
        drawCache_.reset();
        measureCache_.reset();
    }

    std::string text_;
    std::vector<TextRun> runs_;
    // text_ was set by setPlainText: one run, no markup.
    bool plain_ = false;
    int fontSize_ = 32;
    std::string font_ = kDefaultFont;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Middle;
    TextWrap wrap_ = TextWrap::Overflow;
    mutable std::optional<Layout> drawCache_;
    mutable std::optional<Layout> measureCache_;
};

}  // namespace platform
