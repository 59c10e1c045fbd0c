// Text layout: measure every character, break lines, place the lines in the rectangle.
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}
bool IsControl(uint32_t c) {
    return c < 0x20 || c == 0x7F || c == 0x200B || c == 0xFEFF;
}

bool IsCJK(uint32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool In(std::u32string_view set, uint32_t c) {
    return set.find(char32_t(c)) != std::u32string_view::npos;
}

// Characters that do not start a line (closing marks, small kana, the prolonged-sound mark) and that do
// not end one (opening marks).
constexpr std::u32string_view kNoStart =
    U"、。，．：；？！）」』】〉》〕｝］〙〗ー・…‥々〻ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
    U",.!?:;)]}%";
constexpr std::u32string_view kNoEnd = U"（「『【〈《〔｛［〘〖([{";

// Characters between which a line may break although there is no space (ideographs, kana, Hangul),
// keeping closing punctuation off the start of a line and opening punctuation off its end.
bool CanBreakBetween(uint32_t a, uint32_t b) {
    if (IsSpace(b) || b == '\n') return false;
    if (!IsCJK(a) && !IsCJK(b)) return false;
    return !In(kNoStart, b) && !In(kNoEnd, a);
}

struct Measured {
    Fonts::Glyph glyph;
    float size = 0.0f;
    float advance = 0.0f;
    bool space = false, newline = false, control = false;
};

struct Metrics {
    float ascent, descent, gap;
};

Metrics LineMetrics(const FontFace* primary) {
    if (!primary) return {0.8f, -0.2f, 0.0f};
    return {primary->ascent(), primary->descent(), primary->lineGap()};
}

TextLayout LayoutAt(const std::vector<StyledChar>& chars, const TextSettings& s, float fontSize) {
    TextLayout out;
    out.fontSize = fontSize;
    bool bold = IsBold(s.style);
    bool italic = IsItalic(s.style);
    float ratio = s.fontSize > 0.0f ? fontSize / s.fontSize : 1.0f;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float width = s.extents.x;

    std::vector<Measured> m(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        Measured& k = m[i];
        k.size = c.size > 0.0f ? c.size * ratio : fontSize;
        k.newline = c.codepoint == '\n';
        k.space = IsSpace(c.codepoint);
        k.control = !k.newline && IsControl(c.codepoint) && c.codepoint != '\t';
        if (k.newline || k.control) continue;
        uint32_t cp = c.codepoint == '\t' || c.codepoint == 0xA0 ? uint32_t(' ') : c.codepoint;
        k.glyph = Fonts::Find(cp, bold || c.bold);
        if (!k.glyph.face) continue;
        k.advance = k.glyph.face->Advance(k.glyph.index) * k.size;
        if (c.codepoint == '\t') k.advance *= 4.0f;
        // Kerning folds into the left character's advance.
        if (i > 0 && m[i - 1].glyph.face == k.glyph.face && m[i - 1].size == k.size && !m[i - 1].newline)
            m[i - 1].advance += k.glyph.face->Kern(m[i - 1].glyph.index, k.glyph.index) * k.size;
    }

    // Line breaking.
    std::vector<std::pair<size_t, size_t>> ranges;  // [first, end)
    size_t lineStart = 0, lastBreak = 0;
    float x = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (m[i].newline) {
            ranges.push_back({lineStart, i});
            lineStart = lastBreak = i + 1;
            x = 0.0f;
            continue;
        }
        // A word wider than the line is never cut: it runs over, and the layout says it does not fit
        // (best fit shrinks it instead).
        if (wrap && !m[i].space && lastBreak > lineStart && x + m[i].advance > width + 0.001f * fontSize) {
            const size_t at = lastBreak;
            ranges.push_back({lineStart, at});
            lineStart = at;
            x = 0.0f;
            for (size_t k = at; k < i; ++k) x += m[k].advance;
        }
        x += m[i].advance;
        if (i + 1 < chars.size()) {
            uint32_t a = chars[i].codepoint, b = chars[i + 1].codepoint;
            // A no-break space keeps the words on either side together ("20 Coins").
            if ((m[i].space && a != 0xA0 && !m[i + 1].space && !m[i + 1].newline) || CanBreakBetween(a, b))
                lastBreak = i + 1;
        }
    }
    ranges.push_back({lineStart, chars.size()});

    // Vertical metrics of each line, from the primary face at the line's largest size.
    Metrics base = LineMetrics(Fonts::Primary(bold));
    std::vector<TextLine> lines;
    float y = 0.0f;  // baseline below the top, growing downwards
    for (size_t li = 0; li < ranges.size(); ++li) {
        auto [first, end] = ranges[li];
        float size = 0.0f, w = 0.0f, solid = 0.0f;
        for (size_t k = first; k < end; ++k) {
            size = std::max(size, m[k].size);
            w += m[k].advance;
            if (!m[k].space) solid = w;
        }
        if (size <= 0.0f) size = fontSize;
        TextLine line;
        line.first = first;
        line.count = end - first;
        line.width = solid;
        line.ascent = base.ascent * size;
        line.descent = base.descent * size;
        if (li == 0)
            y = line.ascent;
        else
            y += (-lines.back().descent + base.gap * size + line.ascent) * s.lineSpacing;
        line.baseline = y;  // for now: distance below the top
        lines.push_back(line);
    }
    out.height = lines.empty() ? 0.0f : lines.back().baseline - lines.back().descent;

    // Truncation keeps the lines that fit entirely.
    size_t shown = lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        while (shown < lines.size() &&
               lines[shown].baseline - lines[shown].descent <= s.extents.y + 0.01f * fontSize)
            ++shown;
        out.truncated = shown < lines.size();
    }
    lines.resize(shown);
    float widest = 0.0f;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    out.fits = !out.truncated && widest <= width + 0.01f * fontSize;

    float block = lines.empty() ? 0.0f : lines.back().baseline - lines.back().descent;
    float top = s.extents.y - (s.extents.y - block) * AnchorDown(s.alignment);
    for (TextLine& line : lines) {
        line.baseline = top - line.baseline;
        out.width = std::max(out.width, line.width);
        float pen = (width - line.width) * AnchorX(s.alignment);
        int index = int(&line - lines.data());
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            const Measured& g = m[k];
            if (!g.space && !g.control && g.glyph.face) {
                PlacedGlyph p;
                p.face = g.glyph.face;
                p.glyph = g.glyph.index;
                p.codepoint = chars[k].codepoint;
                p.origin = {pen, line.baseline};
                p.size = g.size;
                p.color = chars[k].hasColor ? Color(chars[k].color.r, chars[k].color.g, chars[k].color.b,
                                                    chars[k].color.a * s.color.a)
                                            : s.color;
                p.tagged = chars[k].hasColor;
                p.italic = italic || chars[k].italic;
                p.line = index;
                out.glyphs.push_back(p);
            }
            pen += g.advance;
        }
    }
    out.lines = std::move(lines);
    return out;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextSettings& s) {
    std::vector<StyledChar> chars = ParseRichText(DecodeUtf8(utf8), s.richText);
    TextLayout out;
    if (s.bestFit && s.maxSize >= s.minSize && s.minSize > 0) {
        // Whole sizes only, so that the text does not shimmer while its rectangle animates.
        // A text that may run below its rectangle is fitted to the width alone.
        int lo = s.minSize, hi = s.maxSize, best = s.minSize;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (LayoutAt(chars, s, float(mid)).fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        out = LayoutAt(chars, s, float(best));
    } else {
        out = LayoutAt(chars, s, s.fontSize);
    }
    out.chars = std::move(chars);
    return out;
}

float PreferredTextWidth(std::string_view utf8, const TextSettings& settings) {
    TextSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return LayoutText(utf8, s).width;
}

float PreferredTextHeight(std::string_view utf8, const TextSettings& settings) {
    TextSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return LayoutText(utf8, s).height;
}

}  // namespace engine
