// Text layout: rich text to lines of placed glyphs inside a rectangle, with wrapping (between words,
// and between Chinese, Japanese and Korean characters, never inside a word), alignment, line spacing,
// vertical truncation, best fit, and whether the text fits its rectangle at all. Pure computation on font
// metrics, so widgets, the immediate-mode label and tests share it.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_types.h"

namespace engine {

struct TextSettings {
    float fontSize = 14.0f;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool richText = true;
    Color color{1.0f};
    glm::vec2 extents{0.0f};  // the rectangle's size
    // Best fit: the largest whole size in [minSize, maxSize] at which all of the text fits.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

struct PlacedGlyph {
    const FontFace* face = nullptr;
    int glyph = 0;
    uint32_t codepoint = 0;
    glm::vec2 origin{0.0f};  // pen on the baseline, relative to the rectangle's bottom-left
    float size = 0.0f;       // font size of this glyph
    Color color{1.0f};       // the settings' colour, or the <color> tag's with its alpha times the settings'
    bool tagged = false;     // the colour came from a tag
    bool italic = false;
    int line = 0;
};

struct TextLine {
    size_t first = 0, count = 0;  // characters of the line (into the parsed text)
    float width = 0.0f;           // without the spaces that hang at its end
    float baseline = 0.0f;        // relative to the rectangle's bottom
    float ascent = 0.0f, descent = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // drawable characters (no spaces or line feeds)
    std::vector<TextLine> lines;      // the lines that are shown
    std::vector<StyledChar> chars;    // the text after markup was taken out
    float fontSize = 0.0f;            // the size used (best fit may choose another)
    float width = 0.0f;               // widest shown line
    float height = 0.0f;              // height of every line, shown or not
    bool truncated = false;           // lines were dropped because they did not fit vertically
    // Every word is inside the rectangle: no line is wider and none was dropped (a text allowed to run
    // below its rectangle is measured across only).
    bool fits = true;
};

TextLayout LayoutText(std::string_view utf8, const TextSettings& settings);

// Sizes a text would like: its widest line unwrapped, and its height wrapped at the given width.
float PreferredTextWidth(std::string_view utf8, const TextSettings& settings);
float PreferredTextHeight(std::string_view utf8, const TextSettings& settings);

}  // namespace engine
