// Text: a cached layout and its glyph quads, batched per atlas page.
#include "platform/ui/text.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.style == b.style && a.alignment == b.alignment &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.color == b.color &&
           a.extents == b.extents && a.bestFit == b.bestFit && a.minSize == b.minSize &&
           a.maxSize == b.maxSize;
}
}  // namespace

TextSettings Text::settings(glm::vec2 extents) const {
    TextSettings s;
    s.fontSize = float(fontSize);
    s.style = fontStyle;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.color = color;
    s.extents = extents;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    return s;
}

const TextLayout& Text::LayoutFor(glm::vec2 extents) {
    TextSettings s = settings(extents);
    s.color = Color(1.0f);  // applied when drawing, so that a fading text is not laid out again
    if (!cache_.valid || cache_.fonts != Fonts::Generation() || cache_.text != text || !SameSettings(cache_.settings, s)) {
        cache_.layout = LayoutText(text, s);
        cache_.fonts = Fonts::Generation();
        cache_.text = text;
        cache_.settings = s;
        cache_.valid = true;
        cache_.reported = false;
    }
    return cache_.layout;
}

bool Text::fits() {
    return layout().fits;
}

std::string Text::path() const {
    std::string out;
    for (const GameObject* g = gameObject(); g; g = g->parent())
        out = out.empty() ? g->name : g->name + "/" + out;
    return out;
}

const TextLayout& Text::layout() {
    return LayoutFor(rectTransform()->rect().size());
}

float Text::preferredWidth() {
    return PreferredTextWidth(text, settings(rectTransform()->rect().size()));
}

float Text::preferredHeight() {
    return PreferredTextHeight(text, settings(rectTransform()->rect().size()));
}

void Text::Draw(DrawList& list, const GraphicContext& ctx) {
    if (text.empty()) return;
    const TextLayout& l = LayoutFor(ctx.rect.size());
    if (!l.fits && !cache_.reported && ctx.rect.width > 0.0f && ctx.rect.height > 0.0f) {
        cache_.reported = true;
        char box[64];
        std::snprintf(box, sizeof box, "%.0fx%.0f at size %.0f", ctx.rect.width, ctx.rect.height, l.fontSize);
        Log::Warning("text does not fit its " + std::string(box) + ": " + path() + " \"" + text + "\"");
    }
    Color k = tint;
    k.a *= ctx.alpha;
    if (const Outline* o = GetComponent<Outline>(); o && o->enabled()) {
        const Color rim(o->effectColor.r, o->effectColor.g, o->effectColor.b, k.a);
        const Color base(1.0f, 1.0f, 1.0f, color.a * o->effectColor.a);
        DrawTextLayout(list, l, ctx.rect.min(), ctx, base, rim, o->effectDistance);
    }
    if (const Shadow* s = GetComponent<Shadow>(); s && s->enabled()) {
        // The shadow's colour multiplies every glyph, so a dark shadow darkens colour-tagged words too.
        const Color shade(s->effectColor.r, s->effectColor.g, s->effectColor.b, k.a);
        DrawTextLayout(list, l, ctx.rect.min() + s->effectDistance, ctx,
                       Color(1.0f, 1.0f, 1.0f, color.a * s->effectColor.a), shade);
    }
    DrawTextLayout(list, l, ctx.rect.min(), ctx, color, k);
}

void DrawTextLayout(DrawList& list, const TextLayout& layout, glm::vec2 origin, const GraphicContext& ctx,
                    Color base, Color multiply, float rim) {
    if (layout.glyphs.empty()) return;
    GlyphAtlas& atlas = GlyphAtlas::Get();
    // One batch per atlas page, in the order the glyphs come.
    std::vector<std::vector<Vertex2D>> verts(size_t(atlas.pageCount()) + 1);
    bool snap = ctx.frame.scale == glm::vec2(1.0f);
    for (const PlacedGlyph& g : layout.glyphs) {
        Color color =
            (g.tagged ? Color(g.color.r, g.color.g, g.color.b, g.color.a * base.a) : g.color * base) *
            multiply;
        if (color.a <= 0.0f) continue;
        int px = int(std::lround(g.size * ctx.pixelScale));
        if (px <= 0) continue;
        // A rim bitmap holds the copies' strength; only a fade is left for the vertices.
        const GlyphAtlas::Entry& e =
            rim > 0.0f ? atlas.FindRim(g.face, g.glyph, px, rim * float(px) / g.size, color.a / multiply.a, snap)
                       : atlas.Find(g.face, g.glyph, px);
        if (rim > 0.0f) color.a = multiply.a;
        if (e.page < 0) continue;
        if (size_t(e.page) >= verts.size()) verts.resize(size_t(e.page) + 1);
        glm::vec2 pen = ctx.ToPixels(origin + g.origin);
        // The bitmap was made at a whole pixel size; stretch it to the exact size and the frame's scale.
        glm::vec2 k = ctx.frame.scale * (g.size * ctx.pixelScale / float(px));
        if (snap) pen = glm::round(pen);
        Rect q(pen.x + e.pixels.x * k.x, pen.y + e.pixels.y * k.y, e.pixels.width * k.x,
               e.pixels.height * k.y);
        if (snap && k == glm::vec2(1.0f))
            q = Rect(pen.x + e.pixels.x, pen.y + e.pixels.y, e.pixels.width, e.pixels.height);
        float slant = g.italic ? 0.2f : 0.0f;
        float sb = (q.yMin() - pen.y) * slant, st = (q.yMax() - pen.y) * slant;
        glm::u8vec4 c = ToColor32(color);
        auto& v = verts[size_t(e.page)];
        v.push_back({{q.xMin() + sb, q.yMin()}, {e.uv.xMin(), e.uv.yMin()}, c});
        v.push_back({{q.xMax() + sb, q.yMin()}, {e.uv.xMax(), e.uv.yMin()}, c});
        v.push_back({{q.xMax() + st, q.yMax()}, {e.uv.xMax(), e.uv.yMax()}, c});
        v.push_back({{q.xMin() + st, q.yMax()}, {e.uv.xMin(), e.uv.yMax()}, c});
    }
    std::vector<uint32_t> idx;
    for (size_t p = 0; p < verts.size(); ++p) {
        if (verts[p].empty()) continue;
        idx.clear();
        for (uint32_t b = 0; b < verts[p].size(); b += 4)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(b + i);
        list.AddTriangles(atlas.page(int(p)), verts[p].data(), verts[p].size(), idx.data(), idx.size());
    }
}

}  // namespace engine
