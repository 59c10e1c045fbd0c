// Previews of the ball skins: lit spheres with a pattern each, numbered like the skin table
// (skin 6 is the monster, skin 7 the vampire whose Boost turns it into a bat), and the locked one.
#pragma once

#include "widgets.h"

namespace game::icon {

constexpr float kBallR = 100.0f;
const vec2 kBallAt(0, 8);

inline float Longitude(vec3 q) { return std::atan2(q.x, q.z); }  // -pi..pi

inline void DrawSkinClassic(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3, vec2) { return Hex(0xff4a3a); }, {20, -25}, 0.7f);
}

inline void DrawSkinBeach(Canvas& c) {
    const Color bands[] = {Hex(0xf0383a), kWhite, Hex(0x2f7cf0), kWhite, Hex(0xffc21a), kWhite};
    Ball(c, kBallAt, kBallR, [&](vec3 q, vec2) {
        if (std::abs(q.y) > 0.9f) return kWhite;
        float t = (Longitude(q) + kPi) / (2 * kPi) * 6.0f;
        int i = static_cast<int>(t) % 6;
        // A soft seam between neighbouring panels.
        float f = t - std::floor(t);
        Color col = bands[i];
        float edge = std::min(f, 1.0f - f);
        return edge < 0.03f ? Mix(col, Hex(0xcfd6e0), 0.5f) : col;
    }, {-35, 20}, 0.6f);
}

inline void DrawSkinBasketball(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        Color orange = Mix(Hex(0xf07a1e), Hex(0xd9661a), Noise3(q * 60.0f) * 0.6f);
        float w = 0.03f;
        float cosA = std::cos(Rad(52));
        bool line = std::abs(q.x) < w || std::abs(q.y) < w || std::abs(std::abs(q.z) - cosA) < w * 1.2f;
        return line ? Hex(0x2a1608) : orange;
    }, {25, -20}, 0.35f);
}

// Directions of the twelve pentagons and twenty hexagons of a football.
inline const std::vector<vec3>& FootballCells(int* pentagons) {
    static std::vector<vec3> cells;
    static int count = 0;
    if (cells.empty()) {
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::vector<vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                               {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        for (auto& x : v) cells.push_back(glm::normalize(x));
        count = static_cast<int>(cells.size());
        // Face centres: every triple of mutually neighbouring vertices.
        float edge = glm::distance(cells[0], cells[1]) * 1.01f;
        for (int a = 0; a < 12; ++a)
            for (int b = a + 1; b < 12; ++b)
                for (int d = b + 1; d < 12; ++d)
                    if (glm::distance(cells[a], cells[b]) < edge && glm::distance(cells[a], cells[d]) < edge &&
                        glm::distance(cells[b], cells[d]) < edge)
                        cells.push_back(glm::normalize(cells[a] + cells[b] + cells[d]));
    }
    *pentagons = count;
    return cells;
}

inline void DrawSkinFootball(Canvas& c) {
    int pentagons = 0;
    const auto& cells = FootballCells(&pentagons);
    Ball(c, kBallAt, kBallR, [&](vec3 q, vec2) {
        // The nearest and second nearest cell centre: their boundary is a seam.
        float best = -2, second = -2;
        int bestIndex = 0;
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            // Pentagons weigh a little less, so that they come out smaller than the hexagons.
            float d = glm::dot(q, cells[i]) + (i < pentagons ? -0.035f : 0.0f);
            if (d > best) {
                second = best;
                best = d;
                bestIndex = i;
            } else if (d > second) {
                second = d;
            }
        }
        if (best - second < 0.012f) return Hex(0x3a4150);
        return bestIndex < pentagons ? Hex(0x23262e) : Hex(0xf4f6f8);
    }, {18, -30}, 0.55f);
}

inline void DrawSkinTennis(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        // The seam is where the ball meets a saddle surface.
        float s = q.y - 0.75f * (q.x * q.x - q.z * q.z);
        Color felt = Mix(Hex(0xd6ec3a), Hex(0xb9d22a), Noise3(q * 45.0f));
        return std::abs(s) < 0.05f ? Hex(0xf6f8f0) : felt;
    }, {-20, 35}, 0.25f);
}

inline void DrawSkinEight(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        Color black = Hex(0x1c1e26);
        // A white disc facing the viewer with an "8" of two rings on it.
        vec3 front = glm::normalize(vec3(0.25f, 0.3f, 1.0f));
        if (glm::dot(q, front) < std::cos(Rad(30))) return black;
        vec3 right = glm::normalize(glm::cross(vec3(0, 1, 0), front));
        vec3 up = glm::cross(front, right);
        vec2 l(glm::dot(q, right), glm::dot(q, up));
        float eight = std::min(Ring(l, {0, 0.085f}, 0.07f, 0.045f), Ring(l, {0, -0.085f}, 0.085f, 0.05f));
        return eight < 0 ? black : kWhite;
    }, {0, 0}, 0.8f);
}

inline void DrawSkinFrank(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        float lon = Longitude(q);
        // A crop of black hair on top with a ragged edge.
        if (q.y > 0.62f + 0.06f * std::sin(lon * 9.0f)) return Hex(0x1d1f26);
        // A stitched scar down the front.
        float scar = std::abs(q.x - 0.22f);
        if (scar < 0.018f && q.y > -0.7f && q.y < 0.62f) return Hex(0x24401a);
        float ticks = std::fmod(q.y + 2.0f, 0.12f);
        if (scar < 0.07f && ticks < 0.025f && q.y > -0.6f && q.y < 0.55f && q.z > 0) return Hex(0x24401a);
        return Mix(Hex(0x86cf5e), Hex(0x6fb24a), Noise3(q * 20.0f) * 0.5f);
    }, {0, 0}, 0.45f);
    // Bolts on both sides.
    for (float s : {-1.0f, 1.0f}) {
        Look steel = LookOf(Hex(0xb9c3d2), 5);
        steel.gloss = 0;
        steel.bevel = 4;
        Body(c, [&](vec2 p) { return Box(p, kBallAt + vec2(s * 104, -14), {16, 12}, 4); }, steel, 0, -30);
    }
}

inline void DrawSkinVampire(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2 d) {
        Color base = Mix(Hex(0x5a2f96), Hex(0x3a1c66), std::clamp(0.5f - q.y * 0.5f, 0.0f, 1.0f));
        // A pointed widow's peak of dark hair.
        float peak = 0.55f - 0.4f * std::max(0.0f, 1.0f - std::abs(q.x) * 3.0f);
        if (q.y > peak && q.z > -0.2f) return Hex(0x1a0d2e);
        if (q.y > 0.55f) return Hex(0x1a0d2e);
        // Eyes and fangs drawn on the disc, facing the viewer.
        for (float s : {-1.0f, 1.0f}) {
            if (Ellipse(d, {s * 0.28f, 0.05f}, {0.13f, 0.16f}) < 0) {
                return Ellipse(d, {s * 0.25f, 0.03f}, {0.05f, 0.09f}) < 0 ? Hex(0x2a0f10) : Hex(0xffd23c);
            }
            Polygon fang{{vec2(s * 0.06f, -0.32f), vec2(s * 0.2f, -0.32f), vec2(s * 0.13f, -0.52f)}};
            if (fang(d) < 0) return kWhite;
        }
        if (Arc(d, {0, -0.22f}, 0.18f, 0.04f, 200, 340) < 0) return Hex(0x1a0d2e);
        return base;
    }, {0, 0}, 0.5f);
}

inline void DrawSkinEarth(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        if (std::abs(q.y) > 0.88f) return Hex(0xf2f6fa);
        float land = Fbm(q * 2.6f + vec3(3.1f, 1.7f, 0.4f), 5);
        Color col = land > 0.54f ? Mix(Hex(0x5cc24a), Hex(0x3a8f36), std::clamp((land - 0.54f) * 6.0f, 0.0f, 1.0f))
                                 : Mix(Hex(0x2f86e8), Hex(0x1f5fc0), std::clamp((0.54f - land) * 4.0f, 0.0f, 1.0f));
        float cloud = Fbm(q * 4.0f + vec3(9.2f, 0.3f, 5.5f), 4);
        if (cloud > 0.62f) col = Mix(col, kWhite, std::clamp((cloud - 0.62f) * 6.0f, 0.0f, 0.85f));
        return col;
    }, {15, -40}, 0.5f);
}

inline void DrawSkinWatermelon(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        float lon = Longitude(q);
        float wave = std::sin(lon * 8.0f + 0.9f * std::sin(q.y * 9.0f) + 0.4f * Noise3(q * 8.0f));
        Color light = Hex(0x6cc24a), dark = Hex(0x1f6a2a);
        return wave > 0.35f ? dark : Mix(light, Hex(0x8ad65a), Noise3(q * 14.0f) * 0.4f);
    }, {70, 10}, 0.5f);
}

inline void DrawSkinSmile(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3, vec2 d) {
        Color face = Hex(0xffd23c), ink = Hex(0x5a3000);
        for (float s : {-1.0f, 1.0f})
            if (Ellipse(d, {s * 0.3f, 0.2f}, {0.1f, 0.17f}) < 0) return ink;
        if (Arc(d, {0, -0.02f}, 0.48f, 0.1f, 205, 335) < 0) return ink;
        for (float s : {-1.0f, 1.0f})
            if (Circle(d, {s * 0.55f, -0.2f}, 0.12f) < 0) return Mix(face, Hex(0xff7a5a), 0.45f);
        return face;
    }, {0, 0}, 0.5f);
}

inline void DrawSkinGalaxy(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        float n = Fbm(q * 2.2f + vec3(1.3f, 4.2f, 2.2f), 5);
        Color col = Mix(Hex(0x120a2e), Hex(0x3a1a7a), std::clamp(n * 1.6f - 0.3f, 0.0f, 1.0f));
        float pink = Fbm(q * 3.3f + vec3(7, 2, 1), 4);
        col = Mix(col, Hex(0xe04aa0), std::clamp((pink - 0.55f) * 3.0f, 0.0f, 0.7f));
        // Stars: a few cells of a fine grid light up.
        vec3 g = q * 26.0f;
        vec3 cell = glm::floor(g);
        float h = Hash3(int(cell.x), int(cell.y), int(cell.z));
        if (h > 0.9f) {
            vec3 centre = cell + vec3(0.5f);
            float r = glm::length(g - centre);
            float star = 1.0f - Smoothstep(0.05f, 0.28f + (h - 0.9f) * 2.0f, r);
            col = Mix(col, kWhite, star);
        }
        return col;
    }, {0, 0}, 0.6f);
}

inline void DrawSkinCandy(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) {
        // A swirl of two colours round the axis.
        float lon = Longitude(q);
        float swirl = std::sin(lon * 3.0f + q.y * 6.0f);
        return swirl > 0 ? Hex(0xff5fa2) : Hex(0xfff2f6);
    }, {25, 0}, 0.7f);
}

inline void DrawSkinLocked(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) { return Mix(Hex(0x9aa4b4), Hex(0x7d8798), Noise3(q * 6.0f) * 0.4f); }, {0, 0}, 0.4f);
    DrawLockAt(c, {0, 14}, 0.5f);
}

}  // namespace game::icon
