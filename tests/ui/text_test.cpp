// Text: rich-text markup, font coverage of the game's languages, line breaking, alignment,
// truncation and best fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

using namespace engine;

namespace {

std::string Hex(const Color& c) {
    char buf[16];
    auto b = [](float v) { return int(v * 255.0f + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

// Runs of equally styled characters: plain text as it is, styled runs as {style:text}.
std::string Describe(const std::vector<StyledChar>& chars) {
    std::string out, run, style;
    auto flush = [&] {
        if (run.empty()) return;
        out += style.empty() ? run : "{" + style + ":" + run + "}";
        run.clear();
    };
    for (const StyledChar& c : chars) {
        std::string s;
        if (c.hasColor) s += Hex(c.color);
        if (c.bold) s += std::string(s.empty() ? "" : "|") + "b";
        if (c.italic) s += std::string(s.empty() ? "" : "|") + "i";
        if (c.size > 0) s += std::string(s.empty() ? "" : "|") + "s" + std::to_string(int(c.size));
        if (s != style) {
            flush();
            style = s;
        }
        AppendUtf8(run, c.codepoint);
    }
    flush();
    return out;
}

TEST(RichText, TagsNestAndMalformedMarkupStaysText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"a<color=#ff0000>b</color>c", "a{#ff0000ff:b}c"},
        {"<color=#00ff0080>half</color>", "{#00ff0080:half}"},
        // The localization table's white markup.
        {"Hi <color=#ffffffff>there</color>", "Hi {#ffffffff:there}"},
        {"<color=#ff0000>a<color=#00ff00>b</color>c</color>", "{#ff0000ff:a}{#00ff00ff:b}{#ff0000ff:c}"},
        {"<color=#ff0000>a<b>b</b></color>", "{#ff0000ff:a}{#ff0000ff|b:b}"},
        {"<COLOR=#FF0000>x</Color>", "{#ff0000ff:x}"},
        {"<color=red>x</color>", "{#ff0000ff:x}"},
        {"<color=\"#0000ff\">x</color>", "{#0000ffff:x}"},
        {"<size=20>x</size>y", "{s20:x}y"},
        {"<i>x</i>", "{i:x}"},
        // Malformed values, unknown tags, unclosed and stray tags are shown as written.
        {"<color=#ff00>x</color>", "<color=#ff00>x</color>"},
        {"<color=#gg0000>x</color>", "<color=#gg0000>x</color>"},
        {"<color=>x</color>", "<color=>x</color>"},
        {"<color=#ff0000>x", "<color=#ff0000>x"},
        {"x</color>", "x</color>"},
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"<b=1>x</b>", "<b=1>x</b>"},
        {"<u>x</u>", "<u>x</u>"},
        {"a < b > c", "a < b > c"},
        {"<<b>x</b>", "<{b:x}"},
        {"<>", "<>"},
        // Closed out of order: the pair that nests takes effect, the other tag is text.
        {"<b><i>x</b></i>", "<b>{i:x</b>}"},
        {"<color=#ff0000>红色</color>", "{#ff0000ff:红色}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(DecodeUtf8(c.in))), c.out) << c.in;
    EXPECT_EQ(Describe(ParseRichText(DecodeUtf8("<b>x</b>"), false)), "<b>x</b>");
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), U"aé");
    EXPECT_EQ(DecodeUtf8("\xE4\xB8\xAD\xE6\x96\x87"), U"中文");
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");                      // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");              // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx");  // a surrogate
    std::string s;
    for (char32_t c : std::u32string(U"aé中\U0001F600")) AppendUtf8(s, c);
    EXPECT_EQ(s, "aé中\U0001F600");
}

// Every visible character of each of the game's languages comes from a face that has it, and from
// the face meant for its script.
TEST(Fonts, CoverTheNineLanguages) {
    struct Sample {
        const char* language;
        const char* text;
        const char* face;  // file the letters should come from
    } samples[] = {
        {"English", "Level passed! Best score: 120", "DejaVuSans.ttf"},
        {"German", "Größer, Übung, Äpfel", "DejaVuSans.ttf"},
        {"French", "Élève à côté, garçon, cœur", "DejaVuSans.ttf"},
        {"Spanish", "¡Niño! ¿Qué pasó? Señal", "DejaVuSans.ttf"},
        {"Russian", "Уровень пройден! Ёж", "DejaVuSans.ttf"},
        {"Simplified Chinese", "关卡完成，获得皮肤。", "DroidSansFallbackFull.ttf"},
        {"Traditional Chinese", "關卡完成，獲得體力。", "DroidSansFallbackFull.ttf"},
        {"Japanese", "レベルクリア！ありがとう、スキン", "DroidSansFallbackFull.ttf"},
        {"Korean", "레벨 통과! 한국어 스킨을 얻었습니다", "NanumGothic.ttf"},
    };
    for (const Sample& s : samples) {
        for (char32_t c : DecodeUtf8(s.text)) {
            if (c == ' ') continue;
            Fonts::Glyph g = Fonts::Find(c, false);
            ASSERT_NE(g.face, nullptr) << s.language;
            EXPECT_NE(g.index, 0) << s.language << " U+" << std::hex << uint32_t(c);
            bool letter = c > 0x7F && c != 0xFF0C && c != 0x3002 && c != 0xFF01 && c != 0x3001 && c != 0xA1 &&
                          c != 0xBF;
            if (letter) {
                EXPECT_NE(g.face->name().find(s.face), std::string::npos)
                    << s.language << " " << g.face->name();
            }
        }
    }
    // Bold Latin has its own face; bold CJK falls back to the regular fallback.
    EXPECT_NE(Fonts::Find('A', true).face->name().find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(Fonts::Find(U'中', true).index, 0);
}

TEST(Fonts, GlyphsAreRasterizedIntoTheAtlasOnce) {
    GlyphAtlas& atlas = GlyphAtlas::Get();
    Fonts::Glyph a = Fonts::Find('A', false);
    const GlyphAtlas::Entry& e = atlas.Find(a.face, a.index, 32);
    ASSERT_GE(e.page, 0);
    EXPECT_GT(e.pixels.width, 10);
    EXPECT_GT(e.pixels.height, 15);
    EXPECT_GE(e.pixels.y, -1.0f);  // 'A' sits on the baseline
    // Some of the glyph's pixels are opaque in the page.
    const Texture& page = *atlas.page(e.page);
    const float size = float(page.width());
    int opaque = 0;
    for (int y = int(e.uv.yMin() * size); y < int(e.uv.yMax() * size); ++y)
        for (int x = int(e.uv.xMin() * size); x < int(e.uv.xMax() * size); ++x)
            opaque += page.GetPixel(x, y).a > 200;
    EXPECT_GT(opaque, 30);
    EXPECT_EQ(&atlas.Find(a.face, a.index, 32), &e);
    // A space has no bitmap and nothing to draw.
    Fonts::Glyph space = Fonts::Find(' ', false);
    EXPECT_EQ(atlas.Find(space.face, space.index, 32).page, -1);
}

TEST(Fonts, TheAtlasStartsSmallAndMovesToFullPagesOnceTheFirstOverflows) {
    Fonts::Reset();
    GlyphAtlas& atlas = GlyphAtlas::Get();
    Fonts::Glyph a = Fonts::Find('A', false);
    ASSERT_GE(atlas.Find(a.face, a.index, 20).page, 0);
    EXPECT_EQ(atlas.page(0)->width(), GlyphAtlas::kFirstPageSize);
    atlas.BeginFrame();
    EXPECT_EQ(atlas.pageCount(), 1) << "a frame that fits its page keeps it";
    // Large glyphs until the first page is full: the frame goes on on a second page, and every
    // glyph keeps its place until the frame ends.
    std::vector<std::pair<const GlyphAtlas::Entry*, GlyphAtlas::Entry>> seen;
    for (int px = 60; atlas.pageCount() < 2 && px < 400; px += 2) {
        const GlyphAtlas::Entry& e = atlas.Find(a.face, a.index, px);
        ASSERT_GE(e.page, 0) << px;
        seen.emplace_back(&e, e);
    }
    ASSERT_EQ(atlas.pageCount(), 2);
    for (const auto& [at, was] : seen) {
        EXPECT_EQ(at->page, was.page);
        EXPECT_EQ(at->uv.x, was.uv.x);
        EXPECT_EQ(at->uv.y, was.uv.y);
    }
    const uint32_t generation = atlas.generation();
    atlas.BeginFrame();
    EXPECT_EQ(atlas.pageCount(), 0);
    EXPECT_NE(atlas.generation(), generation);
    const GlyphAtlas::Entry& again = atlas.Find(a.face, a.index, 60);
    ASSERT_EQ(again.page, 0);
    EXPECT_EQ(atlas.page(0)->width(), GlyphAtlas::kPageSize);
    EXPECT_NEAR(again.uv.width * float(GlyphAtlas::kPageSize), seen.front().second.uv.width * float(GlyphAtlas::kFirstPageSize), 0.01f)
        << "texture coordinates follow the page's size";
    Fonts::Reset();
}

TEST(Fonts, AnOutlinesRimIsTheGlyphLaidOverItselfRoundACircle) {
    // The rim bitmap stands for eight copies of the glyph drawn one over another around its place:
    // on whole pixels, every pixel of it is what those copies blend to.
    GlyphAtlas& atlas = GlyphAtlas::Get();
    Fonts::Glyph r = Fonts::Find('R', true);  // lopsided, so a flipped or mirrored rim shows
    const FontFace::Bitmap b = r.face->Rasterize(r.index, 40.0f);
    const float strength = 0.85f;
    const GlyphAtlas::Entry& e = atlas.FindRim(r.face, r.index, 40, 3.0f, strength, true);
    ASSERT_GE(e.page, 0);
    EXPECT_EQ(e.pixels.width, float(b.width + 8));  // three pixels and one of margin each side
    EXPECT_EQ(e.pixels.xMin(), float(b.left - 4));
    EXPECT_EQ(e.pixels.yMax(), float(b.top + 4));
    // Coverage at a pixel (y up, relative to the pen) of the glyph itself.
    auto glyph = [&](int x, int y) {
        int i = x - b.left, j = b.top - 1 - y;
        if (i < 0 || j < 0 || i >= b.width || j >= b.height) return 0.0f;
        return float(b.alpha[size_t(j) * size_t(b.width) + size_t(i)]) / 255.0f;
    };
    const int copies[8][2] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}};
    const Texture& page = *atlas.page(e.page);
    const int px0 = int(std::lround(e.uv.xMin() * float(page.width()))),
              py0 = int(std::lround(e.uv.yMin() * float(page.height())));
    int worst = 0, shown = 0;
    for (int y = int(e.pixels.yMin()); y < int(e.pixels.yMax()); ++y)
        for (int x = int(e.pixels.xMin()); x < int(e.pixels.xMax()); ++x) {
            float clear = 1.0f;
            for (const auto& c : copies) clear *= 1.0f - strength * glyph(x - c[0], y - c[1]);
            const int want = int(std::lround((1.0f - clear) * 255.0f));
            const int got = page.GetPixel(px0 + x - int(e.pixels.xMin()), py0 + y - int(e.pixels.yMin())).a;
            worst = std::max(worst, std::abs(got - want));
            shown += got > 0;
        }
    EXPECT_LE(worst, 2);
    EXPECT_GT(shown, 200);
    EXPECT_EQ(&atlas.FindRim(r.face, r.index, 40, 3.0f, strength, true), &e);
    EXPECT_NE(&atlas.FindRim(r.face, r.index, 40, 3.0f, 0.5f, true), &e);
}

// ---- layout ---------------------------------------------------------------------------------------

TextSettings Settings(float width, float height = 1000.0f) {
    TextSettings s;
    s.fontSize = 20.0f;
    s.extents = {width, height};
    return s;
}

float Width(const std::string& text) {
    return PreferredTextWidth(text, Settings(0));
}

// The shown lines, with the spaces that hang at their ends dropped.
std::vector<std::string> Lines(const std::string& text, const TextSettings& s) {
    TextLayout l = LayoutText(text, s);
    std::vector<std::string> out;
    for (const TextLine& line : l.lines) {
        std::string t;
        for (size_t i = line.first; i < line.first + line.count; ++i) AppendUtf8(t, l.chars[i].codepoint);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        out.push_back(t);
    }
    return out;
}

using L = std::vector<std::string>;

TEST(TextLayout, WrapsBetweenWordsAndBetweenCjkCharacters) {
    float word = Width("aaa aaa");
    EXPECT_EQ(Lines("aaa aaa aaa", Settings(word + 1)), (L{"aaa aaa", "aaa"}));
    EXPECT_EQ(Lines("aaa aaa aaa", Settings(word - 1)), (L{"aaa", "aaa", "aaa"}));
    // Spaces at the end of a line do not push it over.
    EXPECT_EQ(Lines("aaa    aaa", Settings(Width("aaa") + 1)), (L{"aaa", "aaa"}));
    // A word wider than the line is never cut: it runs over and the text does not fit.
    EXPECT_EQ(Lines("abcdefgh", Settings(Width("abcd") + 0.5f)), (L{"abcdefgh"}));
    EXPECT_EQ(Lines("ab abcdefgh cd", Settings(Width("abcd") + 0.5f)), (L{"ab", "abcdefgh", "cd"}));
    EXPECT_FALSE(LayoutText("abcdefgh", Settings(Width("abcd") + 0.5f)).fits);
    EXPECT_TRUE(LayoutText("ab cd", Settings(Width("abcd") + 0.5f)).fits);
    // A no-break space holds its words together.
    EXPECT_EQ(Lines("aaa 20\u00A0aaa", Settings(Width("aaa 20") + 1)), (L{"aaa", "20\u00A0aaa"}));
    // Line feeds always break, empty lines included.
    EXPECT_EQ(Lines("one\n\ntwo", Settings(1000)), (L{"one", "", "two"}));
    // Without wrapping only line feeds break.
    TextSettings over = Settings(10);
    over.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lines("aaa bbb ccc\nd", over), (L{"aaa bbb ccc", "d"}));

    float han = Width("你好世");
    EXPECT_EQ(Lines("你好世界你好世界", Settings(han + 1)), (L{"你好世", "界你好", "世界"}));
    // Closing marks stay with the character before them; opening marks with the one after.
    float two = Width("你好");
    EXPECT_EQ(Lines("你好。世界", Settings(two + 1)), (L{"你", "好。", "世界"}));
    EXPECT_EQ(Lines("你「好」", Settings(han + 1)), (L{"你", "「好」"}));
    // Japanese and Korean break between characters too; Latin words inside CJK stay whole.
    EXPECT_EQ(Lines("レベルクリア", Settings(Width("レベル") + 1)), (L{"レベル", "クリア"}));
    EXPECT_EQ(Lines("한국어텍스트", Settings(Width("한국어") + 1)), (L{"한국어", "텍스트"}));
    EXPECT_EQ(Lines("获得Boost道具", Settings(Width("获得Boo") + 1)), (L{"获得", "Boost道", "具"}));
    // Markup takes no room.
    EXPECT_EQ(Lines("<color=#ff0000>aaa</color> aaa", Settings(word + 1)), (L{"aaa aaa"}));
}

TEST(TextLayout, AlignsLinesAndBlock) {
    const float w = 400, h = 200;
    float textWidth = Width("Hello");
    struct Case {
        TextAnchor a;
        float x;         // expected pen of the first glyph
        float topSpace;  // room above the block, as a fraction of the spare height
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, (w - textWidth) / 2, 0},
        {TextAnchor::MiddleRight, w - textWidth, 0.5f},
        {TextAnchor::LowerCenter, (w - textWidth) / 2, 1},
    };
    for (const Case& c : cases) {
        TextSettings s = Settings(w, h);
        s.alignment = c.a;
        TextLayout l = LayoutText("Hello", s);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.glyphs[0].origin.x, c.x, 0.01f) << int(c.a);
        float top = l.lines[0].baseline + l.lines[0].ascent;
        EXPECT_NEAR(h - top, (h - l.height) * c.topSpace, 0.01f) << int(c.a);
    }
    // Each line is aligned on its own.
    TextSettings s = Settings(w, h);
    s.alignment = TextAnchor::UpperRight;
    TextLayout l = LayoutText("a\nbbbb", s);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_NEAR(l.glyphs.front().origin.x, w - Width("a"), 0.01f);
    EXPECT_NEAR(l.glyphs[1].origin.x, w - Width("bbbb"), 0.01f);
    // Line spacing stretches the distance between baselines.
    TextSettings wide = Settings(w, 1000);
    wide.lineSpacing = 2.0f;
    TextLayout one = LayoutText("a\nb", Settings(w, 1000)), two = LayoutText("a\nb", wide);
    float gap1 = one.lines[0].baseline - one.lines[1].baseline,
          gap2 = two.lines[0].baseline - two.lines[1].baseline;
    EXPECT_NEAR(gap2, 2 * gap1, 0.01f);
}

TEST(TextLayout, TruncatesLinesThatDoNotFitUnlessOverflowing) {
    TextLayout probe = LayoutText("a\nb", Settings(400));
    float twoLines = probe.height + 0.5f;
    TextSettings s = Settings(400, twoLines);
    TextLayout t = LayoutText("a\nb\nc", s);
    EXPECT_EQ(t.lines.size(), 2u);
    EXPECT_TRUE(t.truncated);
    EXPECT_EQ(t.glyphs.size(), 2u);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText("a\nb\nc", s).lines.size(), 3u);
    // A box lower than one line shows nothing when truncating.
    EXPECT_TRUE(LayoutText("a", Settings(400, 5)).glyphs.empty());
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s = Settings(300, 80);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    const std::string text = "Watch a video to revive and keep your score";
    TextLayout l = LayoutText(text, s);
    EXPECT_GT(l.fontSize, 8.0f);
    EXPECT_LT(l.fontSize, 60.0f);
    EXPECT_FALSE(l.truncated);
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = l.fontSize + 1;
    EXPECT_TRUE(LayoutText(text, bigger).truncated);
    // A short text takes the maximum; an impossible one the minimum.
    EXPECT_EQ(LayoutText("Hi", s).fontSize, 60.0f);
    s.extents = {300, 2};
    EXPECT_EQ(LayoutText(text, s).fontSize, 8.0f);
}

TEST(TextLayout, BestFitShrinksLongWordsWholeAndSaysWhenEvenTheSmallestSizeFails) {
    // The words players saw cut in two: each must come out on its lines whole, smaller than the
    // largest size, in a box narrower than the word is at that size.
    struct Case {
        const char* text;
        HorizontalWrapMode wrap;
        L lines;
    } cases[] = {
        {"WIEDERBELEBEN", HorizontalWrapMode::Wrap, {"WIEDERBELEBEN"}},
        {"Конфиденциальность", HorizontalWrapMode::Wrap, {"Конфиденциальность"}},
        {"GRATIS NEUSTART", HorizontalWrapMode::Wrap, {"GRATIS", "NEUSTART"}},
        {"100", HorizontalWrapMode::Overflow, {"100"}},  // a level number on its badge
    };
    for (const Case& c : cases) {
        float longest = 0.0f;
        for (const std::string& word : c.lines) longest = std::max(longest, Width(word));
        TextSettings s = Settings(longest * 0.8f, 100);
        s.horizontalOverflow = c.wrap;
        s.bestFit = true;
        s.minSize = 6;
        s.maxSize = 20;
        TextLayout l = LayoutText(c.text, s);
        EXPECT_TRUE(l.fits) << c.text;
        EXPECT_LT(l.fontSize, 20.0f) << c.text;
        EXPECT_LE(l.width, s.extents.x) << c.text;
        EXPECT_EQ(Lines(c.text, s), c.lines) << c.text;
        // Above the size it needs, it no longer fits.
        s.minSize = int(l.fontSize) + 1;
        EXPECT_FALSE(LayoutText(c.text, s).fits) << c.text;
    }
    // A number allowed to run below its box is fitted across only.
    TextSettings tall = Settings(300, 10);
    tall.horizontalOverflow = HorizontalWrapMode::Overflow;
    tall.verticalOverflow = VerticalWrapMode::Overflow;
    tall.bestFit = true;
    tall.minSize = 6;
    tall.maxSize = 40;
    EXPECT_EQ(LayoutText("7", tall).fontSize, 40.0f);
}

TEST(TextLayout, TagColoursKeepTheTextsAlpha) {
    TextSettings s = Settings(400);
    s.color = {0.0f, 0.0f, 0.0f, 0.5f};
    TextLayout l = LayoutText("a<color=#ff0000ff>b</color>", s);
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(l.glyphs[0].color, Color(0, 0, 0, 0.5f));
    EXPECT_FALSE(l.glyphs[0].tagged);
    EXPECT_EQ(l.glyphs[1].color, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(l.glyphs[1].tagged);
}

}  // namespace
