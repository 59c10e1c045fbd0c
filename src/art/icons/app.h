// The game's own icon, for a phone's home screen and the browser: a ball bouncing above a turning
// tower of rings on a sky gradient. Drawn full bleed for the launchers that mask it to their own
// shape, or as a rounded square.
#pragma once

#include "skins.h"

namespace game::icon {

// A ring platform seen from a little above: a flat ellipse with a wedge missing (the gap the ball
// falls through) and a thickness below it.
inline void RingPlatform(Canvas& c, vec2 at, float r, float gapFrom, float gapTo, Color top, Color side) {
    auto disc = [&](vec2 p, vec2 centre) { return Ellipse(p, centre, {r, r * 0.34f}); };
    auto hole = [&](vec2 p, vec2 centre) { return Ellipse(p, centre, {r * 0.32f, r * 0.11f}); };
    // The wedge between the rays from the centre through the rim at the two angles, as the distance
    // to its sides (a wedge narrower than half a turn).
    auto ray = [&](float deg) {
        return glm::normalize(vec2(std::cos(Rad(deg)), 0.34f * std::sin(Rad(deg))));
    };
    const vec2 from = ray(gapFrom), to = ray(gapTo);
    auto cross = [](vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; };
    auto gap = [&](vec2 p, vec2 centre) {
        vec2 q = p - centre;
        return std::max(-cross(from, q), -cross(q, to));
    };
    const float thick = r * 0.16f;
    auto body = [&](vec2 p) {
        float slab = Union(disc(p, at), Union(disc(p, at - vec2(0, thick)),
                                              Box(p, at - vec2(0, thick * 0.5f), {r, thick * 0.5f})));
        return Subtract(slab, hole(p, at));
    };
    auto cut = [&](vec2 p) { return Subtract(body(p), gap(p, at)); };
    c.Shadow(cut, {0, -6}, 8, kShadow);
    c.Fill(cut, side);
    c.Fill([&](vec2 p) { return Subtract(Subtract(disc(p, at), hole(p, at)), gap(p, at)); },
           Vertical(at.y + r * 0.34f, at.y - r * 0.34f, Lighter(top, 0.25f), top));
}

inline void DrawApp(Canvas& c, bool fullBleed) {
    float h = c.halfWidth();
    auto square = [&](vec2 p) { return fullBleed ? -1e3f : Box(p, {0, 0}, {h - 2, h - 2}, h * 0.36f); };
    c.Fill(square, Vertical(h, -h, Hex(0x7fd4ff), Hex(0x3a6fe0)));
    // Launchers that mask the icon keep only a circle of 80 % of its width: everything else
    // stays inside that.
    float s = fullBleed ? 0.6f : 0.76f;
    Canvas& cv = c;
    // The pole, then the rings from the bottom up, then the ball.
    cv.Fill(
        [&](vec2 p) {
            return Box(p, {0, -30 * s}, {22 * s, 110 * s});
        },
        Linear{{-22 * s, 0}, {22 * s, 0}, Hex(0xf4f7ff), Hex(0xb6c2dc)});
    RingPlatform(cv, {0, -92 * s}, 104 * s, 255, 300, Hex(0xff7a45), Hex(0xc24a1c));
    RingPlatform(cv, {0, -22 * s}, 104 * s, 300, 345, Hex(0xffc233), Hex(0xc98a0a));
    RingPlatform(cv, {0, 48 * s}, 104 * s, 200, 245, Hex(0x4fe08a), Hex(0x1f9a52));
    Ball(
        cv, {-40 * s, 104 * s}, 30 * s, [](vec3, vec2) { return Hex(0xff4a3a); }, {20, -25}, 0.7f);
}

}  // namespace game::icon
