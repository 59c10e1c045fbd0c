// The house style of the icons: a coloured body with a dark edge, a soft drop shadow, a vertical
// gradient, a darker band along the bottom and a gloss along the top; white glyphs with a navy edge
// for the ones that sit on buttons; and shaded spheres for the ball skins.
#pragma once

#include <functional>

#include "canvas.h"
#include "sdf.h"

namespace game::icon {

struct Look {
    Color base, light, dark, outline;
    float outlineWidth = 7.0f;
    float bevel = 12.0f;   // height of the darker band at the bottom
    float gloss = 0.45f;   // strength of the highlight at the top
    float glossBand = 30.0f;
    float glossInset = 9.0f;
    bool shadow = true;
};

inline Look LookOf(Color base, float outlineWidth = 7.0f) {
    Look l;
    l.base = base;
    l.light = Lighter(base, 0.35f);
    l.dark = Darker(base, 0.28f);
    l.outline = Darker(base, 0.62f);
    l.outlineWidth = outlineWidth;
    return l;
}

const Color kShadow{0.05f, 0.07f, 0.15f, 0.32f};
const Color kNavy = Hex(0x243452);

// A shape with the full style; top and bottom give the gradient's extent.
template <class Shape>
void Body(Canvas& c, const Shape& shape, const Look& look, float top, float bottom) {
    float ow = look.outlineWidth;
    auto outer = [&](vec2 p) { return shape(p) - ow; };
    if (look.shadow) c.Shadow(outer, {0, -7}, 7, kShadow);
    if (ow > 0) c.Fill(outer, look.outline);
    c.Fill(shape, Vertical(top, bottom, look.light, look.base));
    if (look.bevel > 0)
        c.Fill([&](vec2 p) { return std::max(shape(p), -shape(p - vec2(0, look.bevel))); }, look.dark, 0.85f);
    if (look.gloss > 0) {
        float in = look.glossInset, band = look.glossBand;
        c.Fill([&](vec2 p) { return std::max(shape(p) + in, -(shape(p + vec2(0, band)) + in)); },
               Vertical(top - in, top - in - band * 1.2f, WithAlpha(kWhite, look.gloss), WithAlpha(kWhite, look.gloss * 0.15f)));
    }
}

// A white glyph with a navy edge and a shadow: readable on any button colour.
template <class Shape>
void Glyph(Canvas& c, const Shape& shape, float top = 100.0f, float bottom = -100.0f, float edge = 9.0f,
           Color fillTop = kWhite, Color fillBottom = Hex(0xdfe6f2), Color edgeColor = kNavy) {
    auto outer = [&](vec2 p) { return shape(p) - edge; };
    c.Shadow(outer, {0, -6}, 6, kShadow);
    c.Fill(outer, edgeColor);
    c.Fill(shape, Vertical(top, bottom, fillTop, fillBottom));
}

// ---- spheres --------------------------------------------------------------------------------------

// What a skin looks like at a point of the unit sphere: q is the point in the ball's own frame
// (after its turn), p the position on the disc in -1..1.
using SpherePattern = std::function<Color(vec3 q, vec2 p)>;

// A lit ball of radius r at c: the pattern's colour with diffuse and rim light, a specular spot and
// a soft shadow under it. tilt turns the pattern (degrees about x, then y) so patterns show well.
inline void Ball(Canvas& c, vec2 center, float r, const SpherePattern& pattern, vec2 tilt = {20, -25},
                 float shine = 0.55f, Color outline = Hex(0x1b2233, 0.9f)) {
    const vec3 light = glm::normalize(vec3(-0.45f, 0.6f, 0.75f));
    float cx = std::cos(Rad(tilt.x)), sx = std::sin(Rad(tilt.x));
    float cy = std::cos(Rad(tilt.y)), sy = std::sin(Rad(tilt.y));
    // Soft contact shadow.
    c.Fill([&](vec2 p) { return Ellipse(p, center + vec2(0, -r * 0.98f), vec2(r * 0.8f, r * 0.16f)); },
           Radial{center + vec2(0, -r * 0.98f), r * 0.8f, Hex(0x0a1020, 0.35f), Hex(0x0a1020, 0.0f)});
    c.Fill([&](vec2 p) { return Circle(p, center, r + 4.0f); }, outline);
    c.Fill([&](vec2 p) { return Circle(p, center, r); }, [&](vec2 p) {
        vec2 d = (p - center) / r;
        float rr = std::min(glm::dot(d, d), 1.0f);
        vec3 n(d.x, d.y, std::sqrt(1.0f - rr));
        // The pattern turns with the ball: about x, then about y.
        vec3 q(n.x, cx * n.y - sx * n.z, sx * n.y + cx * n.z);
        q = vec3(cy * q.x + sy * q.z, q.y, -sy * q.x + cy * q.z);
        Color base = pattern(q, d);
        float diffuse = 0.42f + 0.68f * std::max(glm::dot(n, light), 0.0f);
        float rim = 0.78f + 0.22f * std::sqrt(n.z);
        Color lit = Scale(base, diffuse * rim);
        vec3 h = glm::normalize(light + vec3(0, 0, 1));
        float highlight = std::pow(std::max(glm::dot(n, h), 0.0f), 60.0f) * shine;
        float bounce = std::max(-n.y, 0.0f) * 0.12f;  // light from the floor
        lit = Mix(lit, kWhite, std::clamp(highlight, 0.0f, 1.0f));
        lit = Mix(lit, Lighter(base, 0.4f), bounce);
        return lit;
    });
}

// ---- noise for organic patterns -------------------------------------------------------------------

inline float Hash3(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ static_cast<uint32_t>(z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffffff) / float(0xffffff);
}

// Smooth value noise in 0..1.
inline float Noise3(vec3 p) {
    vec3 i = glm::floor(p), f = p - i;
    vec3 u = f * f * (3.0f - 2.0f * f);
    int x = int(i.x), y = int(i.y), z = int(i.z);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float n000 = Hash3(x, y, z), n100 = Hash3(x + 1, y, z), n010 = Hash3(x, y + 1, z), n110 = Hash3(x + 1, y + 1, z);
    float n001 = Hash3(x, y, z + 1), n101 = Hash3(x + 1, y, z + 1), n011 = Hash3(x, y + 1, z + 1), n111 = Hash3(x + 1, y + 1, z + 1);
    return lerp(lerp(lerp(n000, n100, u.x), lerp(n010, n110, u.x), u.y), lerp(lerp(n001, n101, u.x), lerp(n011, n111, u.x), u.y), u.z);
}

inline float Fbm(vec3 p, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise3(p) * amp;
        norm += amp;
        p *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace game::icon
