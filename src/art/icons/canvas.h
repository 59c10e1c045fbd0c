// The icon painter's canvas: a float RGBA image drawn with signed-distance shapes, anti-aliased by
// the distance itself, plus the few effects every icon uses (drop shadow, outline, gloss, bevel).
// Header-only: the drawings in the other headers of this folder are templates over shapes and paints.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game::icon {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Straight (not premultiplied) colour, components 0..1 in sRGB space.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Color Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline Color Mix(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Color Darker(Color c, float f) { return Mix(c, {0, 0, 0, c.a}, f); }
inline Color Lighter(Color c, float f) { return Mix(c, {1, 1, 1, c.a}, f); }
inline Color Scale(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

inline float Smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// ---- paints ---------------------------------------------------------------------------------------

struct Solid {
    Color c;
    Color operator()(vec2) const { return c; }
};

// From c0 at p0 to c1 at p1, clamped beyond.
struct Linear {
    vec2 p0, p1;
    Color c0, c1;
    Color operator()(vec2 p) const {
        vec2 d = p1 - p0;
        float t = std::clamp(glm::dot(p - p0, d) / glm::dot(d, d), 0.0f, 1.0f);
        return Mix(c0, c1, t);
    }
};
// Vertical gradient from top (y = y0) to bottom (y = y1), the most used one.
inline Linear Vertical(float yTop, float yBottom, Color top, Color bottom) {
    return {{0, yTop}, {0, yBottom}, top, bottom};
}

struct Radial {
    vec2 center;
    float radius;
    Color inner, outer;
    Color operator()(vec2 p) const {
        return Mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.0f, 1.0f));
    }
};

// ---- canvas ---------------------------------------------------------------------------------------

// Design coordinates: origin at the centre, y up, and `designWidth` units across the image (256
// for icons, whatever their pixel size, so one drawing serves every size; pixels for slices).
class Canvas {
public:
    Canvas(int width, int height, float designWidth)
        : w_(width), h_(height), unit_(designWidth / static_cast<float>(width)), px_(size_t(width) * height, vec4(0)) {}

    int width() const { return w_; }
    int height() const { return h_; }
    float unit() const { return unit_; }  // design units per pixel
    float halfWidth() const { return w_ * unit_ * 0.5f; }
    float halfHeight() const { return h_ * unit_ * 0.5f; }
    vec2 At(int x, int y) const {
        return {(x + 0.5f - w_ * 0.5f) * unit_, (h_ * 0.5f - y - 0.5f) * unit_};
    }

    // Paints shape (negative inside) with paint; the edge is smoothed over one pixel.
    template <class Shape, class Paint>
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f) {
        ForTiles(shape, vec2(0), 0.5f * unit_, -0.5f * unit_, [&](int x, int y, vec2 p, float d, bool inside) {
            float cover = inside ? 1.0f : std::clamp(0.5f - d / unit_, 0.0f, 1.0f);
            if (cover > 0.0f) Blend(x, y, paint(p), cover * opacity);
        });
    }
    template <class Shape>
    void Fill(const Shape& shape, Color c, float opacity = 1.0f) {
        Fill(shape, Solid{c}, opacity);
    }

    // A soft copy of shape moved by offset, fading over blur units on both sides of its edge.
    template <class Shape>
    void Shadow(const Shape& shape, vec2 offset, float blur, Color c) {
        ForTiles(shape, offset, blur, -blur, [&](int x, int y, vec2, float d, bool inside) {
            float cover = inside ? 1.0f : 1.0f - Smoothstep(-blur, blur, d);
            if (cover > 0.0f) Blend(x, y, c, cover * c.a, true);
        });
    }

    // The ring of width around the shape's edge (centred on it).
    template <class Shape>
    void Stroke(const Shape& shape, float width, Color c) {
        Fill([&](vec2 p) { return std::abs(shape(p)) - width * 0.5f; }, c);
    }

    const std::vector<vec4>& pixels() const { return px_; }  // premultiplied, top row first
    vec4& Pixel(int x, int y) { return px_[size_t(y) * w_ + x]; }

    // 8-bit straight RGBA, top row first, as PNG writers take it.
    std::vector<uint8_t> ToRGBA8() const {
        std::vector<uint8_t> out(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            vec4 c = px_[i];
            float a = std::clamp(c.a, 0.0f, 1.0f);
            vec3 rgb = a > 0.0f ? vec3(c) / a : vec3(0);
            auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            out[i * 4 + 0] = a > 0.0f ? q(rgb.r) : 0;
            out[i * 4 + 1] = a > 0.0f ? q(rgb.g) : 0;
            out[i * 4 + 2] = a > 0.0f ? q(rgb.b) : 0;
            out[i * 4 + 3] = q(a);
        }
        return out;
    }

    // Copies another canvas's pixels with their alpha over this one at pixel offset (contact sheets).
    void Paste(const Canvas& other, int ox, int oy) {
        for (int y = 0; y < other.h_; ++y)
            for (int x = 0; x < other.w_; ++x) {
                int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
                vec4 s = other.px_[size_t(y) * other.w_ + x];
                vec4& d = px_[size_t(ty) * w_ + tx];
                d = s + d * (1.0f - s.a);
            }
    }

private:
    // Calls fn(x, y, p, d, inside) for the pixels that shape (moved by offset) may touch: d is the
    // shape's distance at p, wanted only while it is below outside; inside says every pixel of the
    // tile is below inside, where fn needs no distance (d is then not computed). The image goes in
    // tiles of 8x8 pixels, each judged by the distance at its centre: a shape's distance changes by
    // at most the distance moved, so a tile whose centre is farther out than its half diagonal (and
    // a pixel of slack) cannot be touched. This is what lets the game draw its icons at start-up.
    template <class Shape, class Fn>
    void ForTiles(const Shape& shape, vec2 offset, float outside, float inside, const Fn& fn) {
        constexpr int kTile = 8;
        const float reach = (kTile * 0.70710678f + 1.0f) * unit_;
        for (int ty = 0; ty < h_; ty += kTile)
            for (int tx = 0; tx < w_; tx += kTile) {
                int x1 = std::min(tx + kTile, w_), y1 = std::min(ty + kTile, h_);
                vec2 mid = vec2((tx + x1) * 0.5f - w_ * 0.5f, h_ * 0.5f - (ty + y1) * 0.5f) * unit_;
                float dm = shape(mid - offset);
                if (dm > outside + reach) continue;
                bool full = dm < inside - reach;
                for (int y = ty; y < y1; ++y)
                    for (int x = tx; x < x1; ++x) {
                        vec2 p = At(x, y);
                        float d = full ? 0.0f : shape(p - offset);
                        if (full || d < outside) fn(x, y, p, d, full);
                    }
            }
    }

    // Source over destination; behind puts the colour under what is already there (shadows drawn
    // after the shape, or glows).
    void Blend(int x, int y, Color c, float alpha, bool behind = false) {
        float a = std::clamp(c.a * alpha, 0.0f, 1.0f);
        if (behind) a = std::clamp(alpha, 0.0f, 1.0f);
        vec4 s(c.r * a, c.g * a, c.b * a, a);
        vec4& d = px_[size_t(y) * w_ + x];
        if (behind)
            d = d + s * (1.0f - d.a);
        else
            d = s + d * (1.0f - a);
    }

    int w_, h_;
    float unit_;
    std::vector<vec4> px_;
};

}  // namespace game::icon
