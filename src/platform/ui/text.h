// Text widgets: a string with rich-text colour tags laid out in the rectangle (wrapping, alignment,
// truncation, best fit, a report of a text that does not fit) and drawn from the glyph atlas, with an
// optional shadow or outline.
#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
    Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The layout for the current rectangle (kept until the text, the settings or the size change).
    const TextLayout& layout();
    float preferredWidth();   // widest line, unwrapped
    float preferredHeight();  // all lines, wrapped at the current width
    // False when the words do not fit the rectangle even at the smallest size best fit may take. Such a
    // text is also reported in the log, once for each text and rectangle it is drawn in.
    bool fits();
    // Where the text sits in the object tree ("canvas/panel/button/Text"), for reports.
    std::string path() const;

    TextSettings settings(glm::vec2 extents) const;
    void Draw(DrawList& list, const GraphicContext& ctx) override;

private:
    const TextLayout& LayoutFor(glm::vec2 extents);
    struct Cache {
        bool valid = false;
        int fonts = 0;  // Fonts::Generation() of the layout
        std::string text;
        TextSettings settings;
        TextLayout layout;
        bool reported = false;
    } cache_;
};

// A drop shadow under the Text on the same object, so that words stay readable over any background:
// the same glyphs drawn first, offset and in the shadow's colour (its alpha times the text's).
class Shadow : public Component {
    ENGINE_COMPONENT(Shadow)
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};  // the text's own units
};

// A dark rim all round the Text on the same object, for words over a background that may be as light
// as the text itself: the glyphs as if drawn eight times around their place (one rim bitmap a glyph
// from the atlas), then the text on top.
class Outline : public Component {
    ENGINE_COMPONENT(Outline)
    Color effectColor{0.0f, 0.0f, 0.0f, 0.8f};
    float effectDistance = 2.0f;  // the text's own units
};

// Glyph quads of a layout whose rectangle's bottom-left is origin (local units of ctx). Untagged glyphs
// take base as their colour, tagged ones keep their colour with base's alpha; multiply applies to all.
// Glyphs are rasterized at their size times the canvas scale, so text stays sharp on every screen.
// With a rim (an outline's distance, local units) each glyph draws its rim instead, with base's alpha
// as the strength of the copies and multiply's alpha fading the whole.
void DrawTextLayout(DrawList& list, const TextLayout& layout, glm::vec2 origin, const GraphicContext& ctx,
                    Color base, Color multiply, float rim = 0.0f);

}  // namespace engine
