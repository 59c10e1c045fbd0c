// Fonts of the UI: the TrueType faces that cover the game's nine languages (DejaVu Sans for Latin and
// Cyrillic, Droid Sans Fallback for Chinese and Japanese, Nanum Gothic for Korean Hangul), found at run
// time, and the glyph atlas that rasterizes glyphs on demand into the textures the canvas draws from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/rect.h"
#include "platform/render/texture.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
inline bool IsBold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
}
inline bool IsItalic(FontStyle s) {
    return s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
}

// One TrueType file. Metrics are in ems: multiply by the font size to get units.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null (and a log line) when the file cannot be read or is not a TrueType font.
    static std::unique_ptr<FontFace> FromFile(const std::string& path);
    static std::unique_ptr<FontFace> FromBytes(std::vector<unsigned char> bytes, const std::string& name);

    const std::string& name() const { return name_; }
    int id() const { return id_; }  // unique per loaded face; part of the atlas key

    int GlyphIndex(uint32_t codepoint) const;  // 0 (the "missing" glyph) when the face lacks it
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineGap() const { return lineGap_; }
    float Advance(int glyph) const;
    float Kern(int left, int right) const;

    // Coverage of a glyph at a pixel size; rows top first. left/top place the bitmap's top-left corner
    // relative to the pen on the baseline, y pointing up.
    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;
        std::vector<uint8_t> alpha;
    };
    Bitmap Rasterize(int glyph, float pixelSize) const;

private:
    FontFace();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    int id_ = 0;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
};

namespace Fonts {
// Folders searched after the system font folders, in the order added; the data folder's "fonts"
// (where the web build packs the font files) comes last.
void AddSearchDir(const std::string& dir);
// Looks again for the font files that were missing: the web page adds the Chinese and Japanese
// face to the data folder once the game shows, unless the player's language needs it at once.
// Texts are laid out again with what is found.
void Rescan();
// Goes up with every rescan; a text laid out under another value is laid out again.
int Generation();

// The face and glyph that draw a character: the style's own face (DejaVu Sans or its bold), then the
// regular face, then the fallbacks (Nanum Gothic first for Hangul, Droid Sans Fallback first for
// everything else). When no face has it, the primary face's missing glyph (index 0).
struct Glyph {
    const FontFace* face = nullptr;  // null only when no font could be loaded at all
    int index = 0;
};
Glyph Find(uint32_t codepoint, bool bold);
// The face that gives a text its line metrics: DejaVu Sans (or its bold). Null without fonts.
const FontFace* Primary(bool bold);

// Forgets every loaded face (tests); the atlas is cleared as well.
void Reset();
}  // namespace Fonts

// Glyph bitmaps packed into RGBA textures (white, coverage in alpha), rasterized the first time a
// glyph is drawn at a pixel size. When the pages are full the atlas grows by a page for the rest of
// the frame and starts afresh at the next BeginFrame, so one frame never sees a moved glyph. Pages
// start small, as the texts of a phone's screen take a quarter of a full page; the first frame that
// needs a second one has the atlas start afresh on pages of the full size.
class GlyphAtlas {
public:
    static GlyphAtlas& Get();

    struct Entry {
        int page = -1;  // -1: nothing to draw (a space, or a glyph that did not fit)
        Rect uv;        // texture coordinates
        Rect pixels;    // the bitmap relative to the pen on the baseline, in pixels
    };
    const Entry& Find(const FontFace* face, int glyph, int pixelSize);
    // The rim an outline puts round a glyph, as one bitmap: the glyph's coverage moved to eight points
    // round a circle of `radius` bitmap pixels (to whole pixels when `whole`) and laid over itself, each
    // copy at `strength` (0..1). Drawing it once costs an eighth of drawing the eight copies.
    const Entry& FindRim(const FontFace* face, int glyph, int pixelSize, float radius, float strength, bool whole);

    const std::shared_ptr<Texture>& page(int index) const { return pages_[size_t(index)].texture; }
    int pageCount() const { return int(pages_.size()); }
    // Grows whenever the atlas starts afresh: geometry built from older entries must be rebuilt.
    uint32_t generation() const { return generation_; }

    // Called once a frame before text is built: starts afresh when the pages overflowed.
    void BeginFrame();
    void Clear();

    static constexpr int kFirstPageSize = 512;
    static constexpr int kPageSize = 1024;
    static constexpr int kPages = 4;      // pages kept across frames
    static constexpr int kMaxPages = 12;  // hard limit within one frame

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        int size = 0;  // width and height
        std::vector<Shelf> shelves;
        int top = 0;  // first free row above the shelves
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    bool PlaceOn(Page& p, int w, int h, int& x, int& y);

    std::vector<Page> pages_;
    bool Store(const std::vector<uint8_t>& alpha, int w, int h, Rect pixels, Entry& e);

    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<uint64_t, Entry> rims_;
    uint32_t generation_ = 1;
    int pageSize_ = kFirstPageSize;  // of the pages made from now on
};

// Decodes UTF-8; malformed bytes become U+FFFD one byte at a time.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codepoint);

}  // namespace engine
