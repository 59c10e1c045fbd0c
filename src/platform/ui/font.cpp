// TrueType faces through stb_truetype (compiled here, once for the engine), the search for the font
// files, the per-character fallback and the glyph atlas.
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/core/log.h"
#include "platform/storage/resources.h"

namespace engine {

// ---- faces ----------------------------------------------------------------------------------------

struct FontFace::Impl {
    // The stb info below keeps a pointer into this buffer, so the bytes must stay in place and
    // unchanged for as long as the face lives.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float emScale = 1.0f;  // font units to ems
};

// Ids count up from 1 with each face constructed, even one whose bytes then fail to parse, so a
// font loaded again gets a new id.
FontFace::FontFace() : impl_(std::make_unique<Impl>()) {
    static int next = 1;
    id_ = next++;
}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::FromFile(const std::string& path) {
    // Opened at the end, so that tellg gives the size; a failed tellg (-1) and an empty file both
    // leave at the size test.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    std::streamoff size = in.tellg();
    if (size <= 0) return nullptr;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    return FromBytes(std::move(bytes), path);
}

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<unsigned char> bytes, const std::string& name) {
    std::unique_ptr<FontFace> face(new FontFace());
    Impl& m = *face->impl_;
    // The bytes move in before stb sees them, as InitFont remembers the address it is given.
    m.bytes = std::move(bytes);
    // The size test comes first because stb takes no length and would read past the end of a tiny
    // buffer. Index 0 picks the first font of a collection.
    int offset = m.bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(m.bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&m.info, m.bytes.data(), offset)) {
        Log::Error("font: " + name + " is not a TrueType font");
        return nullptr;
    }
    face->name_ = name;
    // The scale for an em of one pixel is also the factor from font units to ems: with 2048 units
    // per em, an advance of 1024 becomes 0.5.
    m.emScale = stbtt_ScaleForMappingEmToPixels(&m.info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m.info, &ascent, &descent, &gap);
    face->ascent_ = float(ascent) * m.emScale;
    face->descent_ = float(descent) * m.emScale;
    face->lineGap_ = float(gap) * m.emScale;
    return face;
}

int FontFace::GlyphIndex(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
}

// The bearing is dropped: the `left` of a rasterized bitmap already contains it.
float FontFace::Advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return float(advance) * impl_->emScale;
}

// Takes glyph indices, not characters, and both must come from this face.
float FontFace::Kern(int left, int right) const {
    return float(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * impl_->emScale;
}

FontFace::Bitmap FontFace::Rasterize(int glyph, float pixelSize) const {
    Bitmap b;
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph without ink, such as a space, gives a bitmap of zero size, which the atlas keeps as
    // an entry with page -1.
    if (x1 <= x0 || y1 <= y0) return b;
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    b.top = -y0;  // stb's y points down
    b.alpha.assign(size_t(b.width) * size_t(b.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, b.alpha.data(), b.width, b.height, b.width, scale, scale, glyph);
    return b;
}

// ---- the font files and the fallback --------------------------------------------------------------

namespace Fonts {
namespace {
// The values index kFiles and the arrays of Library, so a new face goes before kSlots and gets its
// row at the same position in kFiles.
enum Slot { kRegular, kBold, kHan, kHangul, kSlots };
struct FontFile {
    const char* file;
    const char* family;  // folder under fonts/truetype on Debian
};
const FontFile kFiles[kSlots] = {
    {"DejaVuSans.ttf", "dejavu"},
    {"DejaVuSans-Bold.ttf", "dejavu"},
    {"DroidSansFallbackFull.ttf", "droid"},
    {"NanumGothic.ttf", "nanum"},
};

struct Library {
    // Owns the faces; every Glyph handed out holds a bare pointer to one of them, valid until
    // Reset.
    std::unique_ptr<FontFace> faces[kSlots];
    // Tells a slot not yet looked for from one looked for in vain, so a missing file is not
    // searched again for each character.
    bool tried[kSlots] = {};
    std::vector<std::string> extraDirs;
    std::unordered_map<uint64_t, Glyph> cache;  // (codepoint, bold) -> glyph
    int generation = 0;
};
Library& L() {
    static Library lib;
    return lib;
}

// The XDG data folders, where Debian and most desktops keep their fonts.
std::vector<std::string> SystemDirs() {
    std::vector<std::string> bases;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        bases.push_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h)
        bases.push_back(std::string(h) + "/.local/share");
    // These defaults hold when XDG_DATA_DIRS is unset or empty. The user's own folder is already
    // in front, so its fonts win.
    std::string dirs = "/usr/local/share:/usr/share";
    if (const char* d = std::getenv("XDG_DATA_DIRS"); d && *d) dirs = d;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // Empty parts are skipped: "/a::/b" gives just /a and /b.
        if (end > start) bases.push_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> out;
    for (auto& b : bases) out.push_back(b + "/fonts");
    return out;
}

// Finds and loads a slot's face on first use and afterwards returns the remembered answer, null
// included, until Rescan or Reset clears the mark.
const FontFace* Load(int slot) {
    Library& lib = L();
    if (lib.tried[slot]) return lib.faces[slot].get();
    lib.tried[slot] = true;
    const FontFile& f = kFiles[slot];
    std::vector<std::string> candidates;
    // Each folder is tried in Debian's layout, then flat:
    // /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf, then /usr/share/fonts/DejaVuSans.ttf.
    for (auto& dir : SystemDirs()) {
        candidates.push_back(dir + "/truetype/" + f.family + "/" + f.file);
        candidates.push_back(dir + "/" + f.file);
    }
    for (auto& dir : lib.extraDirs) candidates.push_back(dir + "/" + f.file);
    // Last the game's own data folder, where the web build packs the fonts.
    if (!Resources::DataDir().empty()) candidates.push_back(Resources::DataDir() + "/fonts/" + f.file);
    for (auto& path : candidates) {
        if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
            std::fclose(probe);
            // A file that exists but does not parse leaves the slot null, and the search goes on
            // with the next candidate.
            if ((lib.faces[slot] = FontFace::FromFile(path))) return lib.faces[slot].get();
        }
    }
    Log::Warning(std::string("font: ") + f.file +
                 " not found; characters it covers are drawn from other fonts");
    return nullptr;
}

// The jamo, compatibility jamo and extended jamo blocks and the syllables: U+D55C is Hangul, the
// Chinese character U+6F22 is not.
bool IsHangul(uint32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}
}  // namespace

void AddSearchDir(const std::string& dir) {
    Library& lib = L();
    // A folder already known changes nothing, so it causes no rescan and no new layout of the
    // texts.
    if (std::find(lib.extraDirs.begin(), lib.extraDirs.end(), dir) != lib.extraDirs.end()) return;
    lib.extraDirs.push_back(dir);
    // A folder added late may hold a font that was missing so far.
    Rescan();
}

void Rescan() {
    Library& lib = L();
    // Loaded faces are left alone, which keeps the pointers in existing glyphs and layouts valid;
    // just the missing ones get another search.
    for (int s = 0; s < kSlots; ++s)
        if (!lib.faces[s]) lib.tried[s] = false;
    // A character may have been settled on a fallback or the missing glyph that a newly found face
    // can now draw properly.
    lib.cache.clear();
    ++lib.generation;
}

int Generation() {
    return L().generation;
}

const FontFace* Primary(bool bold) {
    if (bold)
        if (const FontFace* f = Load(kBold)) return f;
    if (const FontFace* f = Load(kRegular)) return f;
    // Without DejaVu a fallback still draws the text.
    if (const FontFace* f = Load(kHan)) return f;
    return Load(kHangul);
}

Glyph Find(uint32_t codepoint, bool bold) {
    Library& lib = L();
    // The low bit holds the weight: 'A' (0x41) has key 0x82 in regular and 0x83 in bold.
    uint64_t key = (uint64_t(codepoint) << 1) | (bold ? 1u : 0u);
    if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
    Glyph g;
    // For regular text the first two slots are the same; the repeat costs little, as the face is
    // already loaded.
    int order[4] = {bold ? kBold : kRegular, kRegular, IsHangul(codepoint) ? kHangul : kHan,
                    IsHangul(codepoint) ? kHan : kHangul};
    for (int slot : order) {
        const FontFace* f = Load(slot);
        if (!f) continue;
        // Index 0 means the face lacks the character, so the next slot is asked.
        if (int index = f->GlyphIndex(codepoint)) {
            g = {f, index};
            break;
        }
    }
    // This answer is cached too, so a character no face covers goes through the slots once per
    // generation.
    if (!g.face) g = {Primary(bold), 0};
    lib.cache[key] = g;
    return g;
}

void Reset() {
    Library& lib = L();
    GlyphAtlas::Get().Clear();
    // The cached glyphs point at the faces released below, so they have to go with them.
    lib.cache.clear();
    for (int s = 0; s < kSlots; ++s) {
        lib.faces[s].reset();
        lib.tried[s] = false;
    }
    lib.extraDirs.clear();
    ++lib.generation;  // layouts made with the old faces point at them
}
}  // namespace Fonts

// ---- atlas ----------------------------------------------------------------------------------------

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

// Pages and both maps go together, since entries refer to pages by index. References returned by
// Find and FindRim end here.
void GlyphAtlas::Clear() {
    pages_.clear();
    entries_.clear();
    rims_.clear();
    ++generation_;
    pageSize_ = kFirstPageSize;
}

void GlyphAtlas::BeginFrame() {
    // Small pages that overflowed, or more full pages than are kept: afresh, on full pages.
    const bool outgrown = pageSize_ < kPageSize ? pages_.size() > 1 : int(pages_.size()) > kPages;
    // On pages of 512 a second page is enough to start afresh; on pages of 1024 four are kept and
    // a fifth triggers it.
    if (!outgrown) return;
    Clear();
    // Must follow Clear, which sets the size back to the small first page.
    pageSize_ = kPageSize;
}

bool GlyphAtlas::PlaceOn(Page& p, int w, int h, int& x, int& y) {
    // The lowest shelf that is tall enough but not wastefully so, then a new shelf.
    for (Shelf& s : p.shelves) {
        // A shelf takes cells from three quarters of its height up to its full height: one of 20
        // rows accepts 15 to 20, while a cell of 14 goes elsewhere.
        if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= p.size) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (p.top + h > p.size || w > p.size) return false;
    // The shelf's next free x starts at w, as this cell takes its left end.
    p.shelves.push_back({p.top, h, w});
    x = 0;
    y = p.top;
    p.top += h;
    return true;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (PlaceOn(pages_[i], w, h, x, y)) {
            page = int(i);
            return true;
        }
    // Beyond this limit the glyph is not placed; BeginFrame makes room for the next frame.
    if (int(pages_.size()) >= kMaxPages) return false;
    Page p;
    p.size = pageSize_;
    p.texture = std::make_shared<Texture>(p.size, p.size);
    p.texture->name = "glyph atlas " + std::to_string(pages_.size());
    pages_.push_back(std::move(p));
    page = int(pages_.size()) - 1;
    // Can still fail on a fresh page when the cell is larger than the page itself.
    return PlaceOn(pages_.back(), w, h, x, y);
}

bool GlyphAtlas::Store(const std::vector<uint8_t>& alpha, int w, int h, Rect pixels, Entry& e) {
    // One pixel of clear border keeps bilinear sampling from bleeding into the neighbours.
    int page = 0, x = 0, y = 0;
    // The cell has the border on all sides: a bitmap of 10 by 12 takes 12 by 14 and starts one
    // pixel in. On failure the entry stays untouched.
    if (!Place(w + 2, h + 2, page, x, y)) {
        Log::Warning("font: the glyph atlas is full; a glyph is left out this frame");
        return false;
    }
    Texture& t = *pages_[size_t(page)].texture;
    // The atlas stores rows bottom first; its shelf (x, y) is the bottom-left of the cell.
    t.SetPixelsFromAlpha(x + 1, y + 1, w, h, alpha.data(), true);
    // Uses the page's own size; in a cell at x 0 on a page of 512, the glyph's u starts at 1/512.
    float s = 1.0f / float(pages_[size_t(page)].size);
    e.page = page;
    e.uv = Rect(float(x + 1) * s, float(y + 1) * s, float(w) * s, float(h) * s);
    e.pixels = pixels;
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const FontFace* face, int glyph, int pixelSize) {
    static const Entry kNone;
    if (!face || pixelSize <= 0) return kNone;
    pixelSize = std::min(pixelSize, 512);
    // Face id from bit 40, glyph in 24 bits from bit 16, pixel size in the low 16, where the limit
    // of 512 fits.
    uint64_t key = (uint64_t(uint32_t(face->id())) << 40) | (uint64_t(uint32_t(glyph) & 0xFFFFFF) << 16) |
                   uint64_t(pixelSize);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry e;
    FontFace::Bitmap b = face->Rasterize(glyph, float(pixelSize));
    // The rectangle starts at the bottom-left with y up: top 9 and height 12 give y -3, three
    // pixels below the baseline. A glyph that finds no room is not cached, so a later call tries
    // again.
    if (b.width > 0 && b.height > 0 &&
        !Store(b.alpha, b.width, b.height,
               Rect(float(b.left), float(b.top - b.height), float(b.width), float(b.height)), e))
        return kNone;
    // Empty glyphs are stored as well, so a space is rasterized once. The reference survives later
    // insertions, as unordered_map does not move its elements.
    return entries_.emplace(key, e).first->second;
}

const GlyphAtlas::Entry& GlyphAtlas::FindRim(const FontFace* face, int glyph, int pixelSize, float radius,
                                             float strength, bool whole) {
    static const Entry kNone;
    if (!face || pixelSize <= 0) return kNone;
    pixelSize = std::min(pixelSize, 512);
    // Radius in eighths of a pixel and strength in 64ths: near values share a bitmap.
    const uint32_t r8 = uint32_t(std::lround(std::clamp(radius, 0.0f, 64.0f) * 8.0f));
    // A radius of 1.3 becomes 10 eighths, so it is drawn as 1.25; a strength of 0.5 becomes 32.
    const uint32_t s64 = uint32_t(std::lround(std::clamp(strength, 0.0f, 1.0f) * 64.0f));
    // Below the glyph's bits, the size has 10 bits from bit 22, the radius 14 from bit 8, the
    // strength 7 from bit 1 and `whole` bit 0. The clamps above keep each within its field.
    uint64_t key = (uint64_t(uint32_t(face->id()) & 0xFF) << 56) | (uint64_t(uint32_t(glyph) & 0xFFFFFF) << 32) |
                   (uint64_t(pixelSize) << 22) | (uint64_t(r8) << 8) | (uint64_t(s64) << 1) | (whole ? 1u : 0u);
    if (auto it = rims_.find(key); it != rims_.end()) return it->second;
    Entry e;
    FontFace::Bitmap b = face->Rasterize(glyph, float(pixelSize));
    if (b.width > 0 && b.height > 0) {
        // Radius and strength are read back from the rounded values, so the bitmap depends on the
        // key alone and not on which caller came first.
        const float r = float(r8) / 8.0f, k = float(s64) / 64.0f, d = r * 0.7071f;
        // Room for the farthest copy and for the interpolation at its edge: radius 1.25 gives a
        // border of 3, so a glyph 10 wide makes a rim 16 wide.
        const int border = int(std::ceil(r)) + 1;
        const int w = b.width + 2 * border, h = b.height + 2 * border;
        // The eight places of the copies, y up as the pen moves; whole pixels where the text is drawn
        // on the pixel grid, as each copy's pen is rounded there.
        glm::vec2 at[8] = {{r, 0}, {-r, 0}, {0, r}, {0, -r}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        if (whole)
            for (glm::vec2& a : at) a = glm::round(a);
        // Coverage between pixel centres, as the copies are sampled where they land between pixels.
        auto coverage = [&](float x, float y) {
            // Floor rather than a cast, which would round towards zero: x -0.25 must give column
            // -1 with weight 0.75 on column 0.
            const float fx = std::floor(x), fy = std::floor(y);
            const int x0 = int(fx), y0 = int(fy);
            const float tx = x - fx, ty = y - fy;
            auto texel = [&](int px, int py) {
                // Outside the bitmap there is no coverage, so a copy's edge fades out.
                if (px < 0 || py < 0 || px >= b.width || py >= b.height) return 0.0f;
                return float(b.alpha[size_t(py) * size_t(b.width) + size_t(px)]) / 255.0f;
            };
            const float top = texel(x0, y0) + (texel(x0 + 1, y0) - texel(x0, y0)) * tx;
            const float bottom = texel(x0, y0 + 1) + (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1)) * tx;
            return top + (bottom - top) * ty;
        };
        std::vector<uint8_t> rim(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows run top first, so a copy moved up by a.y shows the row a.y below.
                float clear = 1.0f;
                // Each copy lets 1 - k * coverage through, and the product is what eight blends
                // over one another leave clear. Two full copies at strength 0.5 leave 0.25, so the
                // alpha is 0.75, stored as 191.
                for (const glm::vec2& a : at) clear *= 1.0f - k * coverage(float(x - border) - a.x, float(y - border) + a.y);
                rim[size_t(y) * size_t(w) + size_t(x)] = uint8_t(std::lround((1.0f - clear) * 255.0f));
            }
        // The rectangle grows by the border on each side: left 1 with border 3 becomes -2.
        Rect pixels(float(b.left - border), float(b.top - b.height - border), float(w), float(h));
        if (!Store(rim, w, h, pixels, e)) return kNone;
    }
    return rims_.emplace(key, e).first->second;
}

// ---- UTF-8 ----------------------------------------------------------------------------------------

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; 0 marks a stray continuation byte or a value that starts
        // no sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = 0xFFFD;
        if (len == 1) {
            cp = c;
        } else if (len > 1 && i + size_t(len) <= s.size()) {
            // The mask drops the length bits: for C3 A9 it leaves 3, and the loop makes (3 << 6) |
            // 0x29 = 0xE9.
            cp = c & (0x7F >> len);
            bool ok = true;
            for (int k = 1; k < len; ++k) {
                unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
                if ((d & 0xC0) != 0x80) ok = false;
                cp = (cp << 6) | (d & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are not characters.
            static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            // kMin is the smallest value that needs this length: C0 80 decodes to 0, below 0x80,
            // and is refused.
            if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                len = 0;
                cp = 0xFFFD;
            }
        } else {
            // Reached by a bad lead byte or a sequence cut off by the end of the text.
            len = 0;
        }
        out.push_back(cp);
        // After an error just one byte is skipped, so the bytes E2 41 give U+FFFD and then 'A'
        // instead of losing the letter.
        i += len > 0 ? size_t(len) : 1;
    }
    return out;
}

// The reverse of DecodeUtf8, for values up to U+10FFFF; it appends and keeps what the string
// already holds. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
