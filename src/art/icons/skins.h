// Pictures of the ball skins, painted from the skin looks the ball models are built from: the same
// colours, pattern, eyes and ring, seen from the camera's side. And the locked one.
#pragma once

#include "art/SkinLooks.h"
#include "widgets.h"

namespace game::icon {

constexpr float kBallR = 100.0f;
const vec2 kBallAt(0, 8);

inline Color ColorOf(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }

inline void DrawSkinPicture(Canvas& c, const SkinLook& look) {
    // A ringed ball is drawn a little smaller, so that its ring fits the picture.
    const float r = look.ring ? kBallR * 0.82f : kBallR;
    const Color base = ColorOf(look.base), accent = ColorOf(look.accent);
    const float tiltDown = 15.0f;  // seen a little from above, as the camera sees the ball
    // The ring round the planet: its far side behind the ball, its near side in front.
    const float ringTurn = Rad(-12.0f);
    const vec2 ringAxis(std::cos(ringTurn), std::sin(ringTurn));
    auto ring = [&](vec2 p) {
        vec2 d = p - kBallAt;
        vec2 l(glm::dot(d, ringAxis), glm::dot(d, vec2(-ringAxis.y, ringAxis.x)));
        return std::abs(Ellipse(l, {0, 0}, {r * kSkinRingRadius, r * 0.45f})) - 7.0f;
    };
    auto nearHalf = [&](vec2 p) {
        vec2 d = p - kBallAt;
        return std::max(ring(p), glm::dot(d, vec2(-ringAxis.y, ringAxis.x)));
    };
    Look ringLook = LookOf(Lighter(accent, 0.1f), 6);
    ringLook.gloss = 0;
    if (look.ring) Body(c, ring, ringLook, kBallAt.y + 50.0f, kBallAt.y - 50.0f);
    if (look.pattern == SkinLook::Glow)
        c.Fill([&](vec2 p) { return Circle(p, kBallAt, r * 1.3f); },
               Radial{kBallAt, r * 1.3f, WithAlpha(base, 0.55f), WithAlpha(base, 0.0f)});

    Ball(c, kBallAt, r, [&](vec3 q, vec2) {
        // The picture's viewer looks at the side of the model that faces the game's camera (-z).
        const vec3 m(-q.x, q.y, -q.z);
        float u = std::atan2(m.x, m.z) / (2.0f * kPi);
        if (u < 0) u += 1.0f;
        const float v = 1.0f - std::acos(std::clamp(m.y, -1.0f, 1.0f)) / kPi;
        Color col = SkinAccentAt(look, u, v) ? accent : base;
        if (look.pattern == SkinLook::Facets) {
            // Flat cut faces: each of the model's 8 x 6 faces catches the light a little differently.
            int face = int(u * 8.0f) * 7 + int(v * 6.0f) * 3;
            col = Mix(col, kWhite, 0.08f * float(face % 5));
        }
        if (look.pattern == SkinLook::Glow) col = Lighter(col, 0.25f);
        return col;
    }, {tiltDown, 0}, look.shininess * 0.8f);

    if (look.ring) Body(c, nearHalf, ringLook, kBallAt.y + 50.0f, kBallAt.y - 50.0f);
    if (look.eyes.a > 0.0f) {
        Look eye = LookOf(ColorOf(look.eyes), 4);
        eye.gloss = 0.6f;
        for (float side : {-1.0f, 1.0f}) {
            const vec2 at = kBallAt + vec2(side * 0.32f, 0.2f * std::cos(Rad(tiltDown)) - 0.9f * std::sin(Rad(tiltDown))) * r;
            Body(c, [&](vec2 p) { return Circle(p, at, 0.16f * r); }, eye, at.y + 16.0f, at.y - 16.0f);
        }
    }
}

// One picture function per skin id, for the icon catalogue.
template <int Skin>
void DrawSkin(Canvas& c) {
    DrawSkinPicture(c, *SkinLookOf(Skin));
}

inline void DrawSkinLocked(Canvas& c) {
    Ball(c, kBallAt, kBallR, [](vec3 q, vec2) { return Mix(Hex(0x9aa4b4), Hex(0x7d8798), Noise3(q * 6.0f) * 0.4f); }, {0, 0}, 0.4f);
    DrawLockAt(c, {0, 14}, 0.5f);
}

}  // namespace game::icon
