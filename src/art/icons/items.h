// Currencies, pickups and rewards: coin, crown, diamond, stamina, revive token, hell ticket,
// boost, flash, pumpkin, fireworks, the two skin materials and the "infinite" badges.
#pragma once

#include "style.h"

namespace game::icon {

// ---- shared shapes --------------------------------------------------------------------------------

// A heart of half size h centred near c: a square on its corner with two round lobes.
inline float Heart(vec2 p, vec2 c, float h) {
    vec2 q = p - c;
    float sq = BoxRotated(q, vec2(0), vec2(h, h), 45.0f);
    // k is h / √2, so each lobe is centred on the middle of one of the tilted square's upper
    // sides, and its radius h is half that side's length. The curves therefore meet the straight
    // sides without a step. For h = 27, k is about 19: the tip lies 38 below c and the lobes rise
    // 46 above it, which is why the heart sits only near c.
    float k = h * 0.70710678f;
    float lobes = std::min(Circle(q, vec2(-k, k), h), Circle(q, vec2(k, k), h));
    return std::min(sq, lobes);
}

// A lightning bolt, 224 units tall at scale 1.
inline Polygon Bolt(vec2 c, float s) {
    Polygon b;
    // The corners go round the outline in order, from y = 112 down to -112. They are scaled before
    // c is added, so c stays the bolt's middle at any s. Callers size their gradients from this:
    // at 0.33 the half height is 37.
    for (vec2 v : {vec2(-8, 112), vec2(58, 112), vec2(18, 24), vec2(68, 24), vec2(-38, -112), vec2(-8, -12), vec2(-62, -12)})
        b.pts.push_back(c + v * s);
    return b;
}

// A flame of three tongues, roughly 200 units tall at scale 1, base at c.
inline float Flame(vec2 p, vec2 c, float s) {
    // The flame is measured at scale 1 and the result multiplied by s again on return. Without
    // that the distance would be in the wrong units: edges would smooth over the wrong width, and
    // the canvas could skip tiles the flame touches. s must not be zero.
    vec2 q = (p - c) / s;
    float body = Circle(q, vec2(0, 40), 52);
    Polygon tongue{{vec2(-50, 48), vec2(-20, 120), vec2(-6, 70), vec2(18, 175), vec2(34, 96), vec2(52, 132), vec2(52, 40)}};
    // Taking 6 from a distance grows the shape by 6 units all round. This growth and the blend of
    // 20 below are in scale 1 units, so they shrink with the flame.
    float top = tongue(q) - 6;
    return SmoothUnion(body, top, 20) * s;
}

// The ∞ sign: a lemniscate of half width r traced by a thick line.
inline float Infinity(vec2 p, vec2 c, float r, float width) {
    vec2 q = p - c;
    float best = 1e9f;
    vec2 prev;
    const int n = 48;
    // i runs up to n inclusive, so the last point falls on the first again and the loop closes: 49
    // points, 48 segments. The first pass only sets prev, as there is no segment to measure yet.
    for (int i = 0; i <= n; ++i) {
        float t = 2.0f * kPi * i / n;
        float s = std::sin(t), k = 1.0f + s * s;
        // The curve passes through the centre at a quarter and three quarters of the turn. The
        // factor 1.25 makes the loops rounder: their half height becomes about 0.44 r, or 12 for r
        // = 28.
        vec2 pt(r * std::cos(t) / k, r * s * std::cos(t) / k * 1.25f);
        if (i > 0) best = std::min(best, Segment(q, prev, pt, 0.0f));
        prev = pt;
    }
    // The segments are measured as bare lines and half the width comes off once here, so the
    // stroke has one thickness along the whole curve.
    return best - width * 0.5f;
}

// A coin: rim, sunken face and whatever the face shows (drawn by face()).
template <class Face>
void CoinBody(Canvas& c, vec2 center, float r, Color rim, Color faceTop, Color faceBottom, const Face& face) {
    // Bevel and gloss are switched off because the coin paints its own lower edge and highlight
    // further down.
    Look look = LookOf(rim, 7);
    look.bevel = 0;
    look.gloss = 0;
    auto outer = [&](vec2 p) { return Circle(p, center, r); };
    Body(c, outer, look, center.y + r, center.y - r);
    // A thicker lower edge makes the coin read as a disc seen from a little above.
    c.Fill([&](vec2 p) { return std::max(outer(p), -Circle(p, center + vec2(0, 9), r)); }, Darker(rim, 0.3f));
    float fr = r * 0.76f;
    // A dark disc 3 units larger than the face goes down first, and what remains visible of it is
    // a thin ring. For r = 102 the face has a radius of 77.5 and the ring ends at 80.5.
    c.Fill([&](vec2 p) { return Circle(p, center, fr + 3); }, Darker(rim, 0.35f));
    // Both coins pass the darker colour as faceTop. A face shaded at the top and lighter at the
    // bottom reads as sunk into the rim.
    c.Fill([&](vec2 p) { return Circle(p, center, fr); }, Vertical(center.y + fr, center.y - fr, faceTop, faceBottom));
    // The emblem must come after the face disc, which would otherwise cover it. face() takes no
    // arguments, so it has to draw on the same canvas and around the same centre through its own
    // captures.
    face();
    // Gloss over the upper rim.
    c.Fill([&](vec2 p) { return std::max(Circle(p, center, r - 5), -Circle(p, center + vec2(0, -16), r - 2)); },
           WithAlpha(kWhite, 0.45f));
}

// ---- icons ----------------------------------------------------------------------------------------

inline void DrawCoin(Canvas& c) {
    CoinBody(c, {0, 0}, 102, Hex(0xf7b500), Hex(0xeea400), Hex(0xffdd55), [&] {
        Polygon star = Star({0, 2}, 50, 22, 5);
        auto s = [&](vec2 p) { return star(p) - 4; };
        // Adding 5 to y before measuring moves the copy down by 5, not up: the pixel at y = -5
        // sees what the star has at 0. The dark copy then shows below the star as its thickness.
        c.Fill([&](vec2 p) { return s(p + vec2(0, 5)); }, Hex(0xb56d00));
        c.Fill(s, Vertical(50, -50, Hex(0xfff6c8), Hex(0xffd23c)));
    });
}

inline void DrawReviveMoney(Canvas& c) {
    CoinBody(c, {0, 0}, 102, Hex(0xf0478a), Hex(0xd12f70), Hex(0xff8cbc), [&] {
        auto h = [&](vec2 p) { return Heart(p, {0, -6}, 27) - 3; };
        // The same lowered dark copy as on the coin's star, so both emblems look raised from their
        // faces by the same 5 units.
        c.Fill([&](vec2 p) { return h(p + vec2(0, 5)); }, Hex(0x8c1245));
        c.Fill(h, Vertical(46, -46, kWhite, Hex(0xffd9e8)));
        // A small plus: a revive gives the ball back.
        auto plus = [&](vec2 p) {
            return std::min(Box(p, {40, 38}, {15, 5}, 3), Box(p, {40, 38}, {5, 15}, 3));
        };
        // The plus overlaps the heart's right lobe, and white on near white would vanish there.
        // The copy 4 units larger gives it a dark border.
        c.Fill([&](vec2 p) { return plus(p) - 4; }, Hex(0x8c1245));
        c.Fill(plus, kWhite);
    });
}

inline void DrawCrown(Canvas& c) {
    Polygon top{{vec2(-88, -40), vec2(-104, 58), vec2(-52, 14), vec2(0, 86), vec2(52, 14), vec2(104, 58), vec2(88, -40)}};
    auto band = [&](vec2 p) { return Box(p, {0, -58}, {96, 24}, 10); };
    auto tips = [&](vec2 p) {
        return std::min({Circle(p, {-104, 60}, 14), Circle(p, {0, 90}, 15), Circle(p, {104, 60}, 14)});
    };
    // The smallest of the distances is the union, so points, band and balls share one outline with
    // no lines between them. The polygon ends at -40 and grows to -45, well inside the band that
    // starts at -34, so no gap can open.
    auto crown = [&](vec2 p) { return std::min({top(p) - 5, band(p), tips(p)}); };
    Look gold = LookOf(Hex(0xffbf1f), 7);
    Body(c, crown, gold, 100, -82);
    // The band in a deeper gold with three jewels.
    c.Fill([&](vec2 p) { return band(p) + 1; }, Vertical(-34, -82, Hex(0xffd44d), Hex(0xe69200)));
    // The band minus a copy of itself moved down by 8 leaves a strip 8 units high along its upper
    // edge, which becomes the highlight.
    c.Fill([&](vec2 p) { return std::max(band(p) + 1, -(band(p + vec2(0, 8)) + 1)); }, WithAlpha(kWhite, 0.4f));
    // Paints one stone from back to front: a dark setting 4 units wider, the stone with its light
    // centre towards the upper left, then a small glint on that same spot. It draws at once, so it
    // must run after the gold beneath it.
    auto jewel = [&](vec2 at, float r, Color col) {
        c.Fill([&](vec2 p) { return Circle(p, at, r + 4); }, Darker(col, 0.55f));
        c.Fill([&](vec2 p) { return Circle(p, at, r); }, Radial{at + vec2(-r * 0.35f, r * 0.35f), r * 1.3f, Lighter(col, 0.55f), col});
        c.Fill([&](vec2 p) { return Circle(p, at + vec2(-r * 0.35f, r * 0.35f), r * 0.28f); }, WithAlpha(kWhite, 0.85f));
    };
    jewel({0, -58}, 15, Hex(0xe8283c));
    jewel({-56, -58}, 10, Hex(0x2f8cf0));
    jewel({56, -58}, 10, Hex(0x2f8cf0));
    // This stone sits on the middle ball. Its setting has a radius of 13 against the ball's 15, so
    // a thin gold rim stays visible.
    jewel({0, 90}, 9, Hex(0x2fd07a));
}

inline void DrawDiamond(Canvas& c) {
    vec2 gl(-104, 34), g1(-36, 34), g2(36, 34), gr(104, 34), t0(-58, 88), t1(58, 88), bt(0, -100);
    // Only the outer corners belong here. g1 and g2 lie inside the gem, on its widest line, and
    // serve the facets alone.
    Polygon gem{{gl, t0, t1, gr, bt}};
    auto shape = [&](vec2 p) { return gem(p); };
    Color outline = Hex(0x0b3d7a);
    c.Shadow([&](vec2 p) { return shape(p) - 7; }, {0, -7}, 7, kShadow);
    c.Fill([&](vec2 p) { return shape(p) - 7; }, outline);
    struct Facet {
        Polygon poly;
        Color top, bottom;
    };
    // Neighbouring facets name the same corner points, so together they fill the gem with no gap
    // or overlap. When moving a point, change the shared variable rather than a copy in one facet.
    const Facet facets[] = {
        {{{gl, t0, g1}}, Hex(0x9af0ff), Hex(0x55d3fa)},
        {{{t0, t1, g2, g1}}, Hex(0xe4fbff), Hex(0x8ee6ff)},
        {{{t1, gr, g2}}, Hex(0x6adcff), Hex(0x2fb4ee)},
        {{{gl, g1, bt}}, Hex(0x46c4f5), Hex(0x1c8fd6)},
        {{{g1, g2, bt}}, Hex(0x8ee6ff), Hex(0x2aa6e6)},
        {{{g2, gr, bt}}, Hex(0x2399de), Hex(0x1468b5)},
    };
    // Each facet is grown by 0.6 to hide the seams. Two edges that each cover half a pixel would
    // together cover only 0.5 + 0.5 × 0.5 = 0.75 of it and let the dark outline through. The max
    // with the gem keeps that growth from spilling outside. The gradient spans the whole gem, not
    // the single facet, so a facet shows only its own part of it.
    for (const auto& f : facets)
        c.Fill([&](vec2 p) { return std::max(f.poly(p) - 0.6f, shape(p)); }, Vertical(88, -100, f.top, f.bottom));
    // Facet edges catch the light.
    for (const auto& f : facets) c.Fill([&](vec2 p) { return std::max(std::abs(f.poly(p)) - 1.4f, shape(p) + 2); }, WithAlpha(kWhite, 0.45f));
    // A sparkle.
    Polygon sparkle = Star({58, 70}, 30, 6, 4);
    c.Fill([&](vec2 p) { return sparkle(p); }, WithAlpha(kWhite, 0.95f));
}

inline void DrawStamina(Canvas& c) {
    // 0.98 of the bolt's half height of 112 is about 110, and the growth of 6 below makes it 116:
    // the top and bottom handed to Body. Change the three together.
    Polygon bolt = Bolt({2, 0}, 0.98f);
    auto shape = [&](vec2 p) { return bolt(p) - 6; };
    Look look = LookOf(Hex(0xffc61a), 8);
    look.outline = Hex(0xa34a00);
    look.light = Hex(0xfff38a);
    look.bevel = 10;
    look.glossBand = 22;
    look.glossInset = 6;
    Body(c, shape, look, 116, -116);
}

inline void DrawHellTicket(Canvas& c) {
    const float turn = 14.0f;
    auto ticket = [&](vec2 p) {
        // The ticket is described lying straight, and the point is turned back into that frame
        // before measuring. Every detail below does the same with the same angle, or it would
        // slide off the tilted ticket.
        vec2 q = Rotate(p, -turn);
        float body = Box(q, {0, 0}, {112, 66}, 14);
        float notches = std::min(Circle(q, {-112, 0}, 22), Circle(q, {112, 0}, 22));
        return Subtract(body, notches);
    };
    Look look = LookOf(Hex(0xd8262e), 7);
    look.light = Hex(0xff5a4a);
    look.bevel = 10;
    Body(c, ticket, look, 100, -100);
    // Inner frame and the perforation between stub and ticket.
    c.Fill([&](vec2 p) {
        vec2 q = Rotate(p, -turn);
        return std::max(std::abs(Subtract(Box(q, {0, 0}, {96, 50}, 8), std::min(Circle(q, {-112, 0}, 34), Circle(q, {112, 0}, 34)))) - 2.0f, ticket(p) + 4);
    }, Hex(0xffd08a, 0.85f));
    for (int i = -3; i <= 3; ++i)
        c.Fill([&](vec2 p) { return Circle(Rotate(p, -turn), {50, i * 14.0f}, 3.6f); }, Hex(0x7a0d12));
    // A flame on the ticket.
    auto flame = [&](vec2 p) { return Flame(Rotate(p, -turn), {-22, -44}, 0.5f); };
    c.Fill([&](vec2 p) { return flame(p) - 5; }, Hex(0x6d0a0e));
    c.Fill(flame, Vertical(50, -44, Hex(0xffe066), Hex(0xff7a1a)));
    c.Fill([&](vec2 p) { return Flame(Rotate(p, -turn), {-21, -44}, 0.26f); }, Hex(0xfff6c0));
    // A star on the stub.
    Polygon star = Star({0, 0}, 16, 7, 5);
    // The star is built around the origin and moved by 80 after the rotation, so the shift runs
    // along the ticket and the star tilts with it.
    c.Fill([&](vec2 p) { return star(Rotate(p, -turn) - vec2(80, 0)) - 2; }, Hex(0xffd08a));
}

inline void DrawBoost(Canvas& c) {
    // A rocket climbing to the upper right.
    const float turn = -40.0f;
    // Turns a canvas point into the rocket's own frame, where it stands upright with its nose
    // towards +y. The shift comes first, so the rocket turns about (6, 6). Shapes take local(p),
    // but paints still receive canvas points.
    auto local = [&](vec2 p) { return Rotate(p - vec2(6, 6), -turn); };
    // The second term cuts the ellipse flat at y = -60; it would otherwise taper down to -84. The
    // nozzle reaches from -56 to -76 and so sticks out of the flat end by 16.
    auto body = [&](vec2 q) { return std::max(Ellipse(q, {0, 8}, {40, 92}), -(q.y + 60)); };
    auto fins = [&](vec2 q) {
        Polygon l{{vec2(-36, -8), vec2(-72, -48), vec2(-72, -82), vec2(-34, -58)}};
        Polygon r{{vec2(36, -8), vec2(72, -48), vec2(72, -82), vec2(34, -58)}};
        return std::min(l(q), r(q)) - 5;
    };
    auto nozzle = [&](vec2 q) { return Box(q, {0, -66}, {24, 10}, 4); };
    // Exhaust first, behind the rocket.
    auto fire = [&](vec2 p) { return Flame(Rotate(local(p), 180.0f), {0, 74}, 0.62f); };
    c.Fill([&](vec2 p) { return fire(p) - 5; }, Hex(0xd9480f, 0.9f));
    // The gradient is laid out in canvas coordinates, so its axis has to be turned by the rocket's
    // angle as well to run along the exhaust.
    c.Fill(fire, Linear{{0, 0}, Rotate({0, -150}, turn), Hex(0xfff1a8), Hex(0xff8a1c)});
    Look red = LookOf(Hex(0xe8323a), 7);
    red.gloss = 0;
    red.bevel = 0;
    // Fins and nozzle come before the hull, which then covers their inner ends and makes them look
    // attached behind it.
    Body(c, [&](vec2 p) { return fins(local(p)); }, red, 60, -100);
    Look grey = LookOf(Hex(0x9aa6b8), 7);
    grey.gloss = 0;
    grey.bevel = 0;
    Body(c, [&](vec2 p) { return nozzle(local(p)); }, grey, 0, -100);
    Look white = LookOf(Hex(0xeef2f8), 7);
    white.outline = Hex(0x33405a);
    white.light = kWhite;
    white.bevel = 0;
    white.gloss = 0;
    Body(c, [&](vec2 p) { return body(local(p)); }, white, 100, -100);
    // Red nose and a shade down one side so the body reads round.
    c.Fill([&](vec2 p) { vec2 q = local(p); return std::max(body(q), -(q.y - 52)); }, Hex(0xe8323a));
    c.Fill([&](vec2 p) { vec2 q = local(p); return std::max(body(q), -(q.x - 14)); }, Hex(0x8da0bd, 0.35f));
    // Window.
    c.Fill([&](vec2 p) { return Circle(local(p), {0, 12}, 23); }, Hex(0x33405a));
    // This centre is a canvas point, unlike the circle's, which is in the rocket's frame. It does
    // not follow if the rocket is moved or turned.
    c.Fill([&](vec2 p) { return Circle(local(p), {0, 12}, 17); }, Radial{{-8, 20}, 28, Hex(0x9fe3ff), Hex(0x2a7fd4)});
    c.Fill([&](vec2 p) { return Circle(local(p), {-6, 18}, 5); }, WithAlpha(kWhite, 0.9f));
}

inline void DrawFlash(Canvas& c) {
    // A comet streaking down to the lower right: the ball drops through a platform.
    vec2 head(34, -30);
    vec2 dir = glm::normalize(vec2(-1, 1));  // towards the tail
    // The tail is measured along and across its direction. Its half width falls evenly from 46 at
    // the head to 0 at 170 units, so it is 23 at 85. The last two terms cut off what lies in front
    // of the head's centre or beyond the tip.
    auto tail = [&](vec2 p) {
        vec2 q = p - head;
        float along = glm::dot(q, dir);
        float across = glm::dot(q, vec2(-dir.y, dir.x));
        float halfWidth = 46.0f * (1.0f - std::clamp(along / 170.0f, 0.0f, 1.0f));
        float d = std::abs(across) - halfWidth;
        return std::max({d, -along, along - 170.0f});
    };
    for (int i = -1; i <= 1; ++i) {
        // The perpendicular of dir times -52, 0 or 52 gives three parallel streaks. The outer two
        // end at 110 units and the middle one at 140, where the tail painted next lies over it.
        vec2 off = vec2(-dir.y, dir.x) * (i * 52.0f);
        c.Fill([&](vec2 p) { return Segment(p, head + off + dir * 70.0f, head + off + dir * (140.0f - std::abs(i) * 30.0f), 6); },
               Hex(0x9fe8ff, 0.7f));
    }
    // The end colour has zero alpha and the mix includes alpha, so the tail fades to nothing
    // instead of ending in a blue point.
    c.Fill(tail, Linear{head, head + dir * 170.0f, Hex(0x7fe0ff, 0.95f), Hex(0x2f8cf0, 0.0f)});
    Look blue = LookOf(Hex(0x27a9f5), 7);
    blue.outline = Hex(0x0d3d80);
    blue.light = Hex(0xbff4ff);
    blue.bevel = 8;
    Body(c, [&](vec2 p) { return Circle(p, head, 54); }, blue, head.y + 54, head.y - 54);
    Polygon bolt = Bolt(head + vec2(2, 0), 0.33f);
    c.Fill([&](vec2 p) { return bolt(p) - 5; }, Hex(0x0d3d80));
    c.Fill([&](vec2 p) { return bolt(p) - 1; }, Vertical(head.y + 37, head.y - 37, kWhite, Hex(0xfff2a0)));
}

inline void DrawPumpkin(Canvas& c) {
    vec2 o(0, -14);
    Color ribDark = Hex(0xd95f00), rib = Hex(0xff8f1a), ribLight = Hex(0xffb84d), outline = Hex(0x6e2a00);
    struct Lobe {
        vec2 at, radii;
        float shade;
    };
    // The order is from back to front: the outer pair, the inner pair, then the middle lobe over
    // them all. The shade darkens the ones further back, by a quarter and a tenth, to give depth.
    const Lobe lobes[] = {
        {{-70, 0}, {44, 66}, 0.25f}, {{70, 0}, {44, 66}, 0.25f},
        {{-38, 0}, {52, 76}, 0.1f},  {{38, 0}, {52, 76}, 0.1f}, {{0, 0}, {46, 80}, 0.0f},
    };
    // The union of the lobes serves only the shadow and the outline, so the outline runs round the
    // whole pumpkin. The lobes are painted one by one later.
    auto all = [&](vec2 p) {
        float d = 1e9f;
        for (auto& l : lobes) d = std::min(d, Ellipse(p, o + l.at, l.radii));
        return d;
    };
    c.Shadow([&](vec2 p) { return all(p) - 7; }, {0, -7}, 7, kShadow);
    c.Fill([&](vec2 p) { return all(p) - 7; }, outline);
    // Stem and leaf behind the top.
    c.Fill([&](vec2 p) { return BoxRotated(p, o + vec2(8, 84), {11, 26}, -14, 6) - 6; }, Hex(0x2e4a12));
    c.Fill([&](vec2 p) { return BoxRotated(p, o + vec2(8, 84), {11, 26}, -14, 6); }, Vertical(110, 60, Hex(0x8fbf3f), Hex(0x4f7a1c)));
    c.Fill([&](vec2 p) { return Ellipse(Rotate(p - o - vec2(-30, 92), 25), {0, 0}, {30, 13}) - 5; }, Hex(0x2e4a12));
    c.Fill([&](vec2 p) { return Ellipse(Rotate(p - o - vec2(-30, 92), 25), {0, 0}, {30, 13}); }, Vertical(105, 80, Hex(0x9ad64a), Hex(0x5b9a22)));
    for (auto& l : lobes) {
        auto lobe = [&](vec2 p) { return Ellipse(p, o + l.at, l.radii); };
        // Each lobe first lays a dark copy 3 units larger over those already painted, which draws
        // the groove between ribs. At the outside it stays within the 7 units of the outline.
        c.Fill([&](vec2 p) { return lobe(p) - 3; }, WithAlpha(ribDark, 0.9f));
        c.Fill(lobe, [&](vec2 p) {
            Color base = Mix(Vertical(o.y + 80, o.y - 80, ribLight, ribDark)(p), ribDark, l.shade);
            // side runs from -1 to 1 across the lobe. The rib colour is mixed in at 35 % in the
            // middle, 26 % halfway out and 0 at the edges, which makes each lobe look round.
            float side = std::clamp((p.x - o.x - l.at.x) / l.radii.x, -1.0f, 1.0f);
            return Mix(base, rib, 0.35f * (1.0f - side * side));
        });
    }
    // Carved face, lit from inside.
    Color glow = Hex(0xffe45c), carve = Hex(0x7a2600);
    Polygon eyeL{{o + vec2(-58, 18), o + vec2(-22, 18), o + vec2(-40, 48)}};
    Polygon eyeR{{o + vec2(22, 18), o + vec2(58, 18), o + vec2(40, 48)}};
    Polygon mouth{{o + vec2(-64, -14), o + vec2(-44, -20), o + vec2(-32, -8), o + vec2(-16, -22), o + vec2(0, -10),
                   o + vec2(16, -22), o + vec2(32, -8), o + vec2(44, -20), o + vec2(64, -14), o + vec2(40, -48),
                   o + vec2(18, -40), o + vec2(0, -52), o + vec2(-18, -40), o + vec2(-40, -48)}};
    auto face = [&](vec2 p) { return std::min({eyeL(p), eyeR(p), mouth(p)}) - 2; };
    // face is already grown by 2, so this dark copy reaches 6 beyond the polygons and leaves a
    // border of 4 around the glowing openings.
    c.Fill([&](vec2 p) { return face(p) - 4; }, carve);
    c.Fill(face, Vertical(o.y + 48, o.y - 52, Hex(0xfff6b0), glow));
    // Highlight on the middle lobe.
    c.Fill([&](vec2 p) { return Ellipse(Rotate(p - o - vec2(-62, 34), -20), {0, 0}, {9, 20}); }, WithAlpha(kWhite, 0.4f));
}

inline void DrawFireworks(Canvas& c) {
    struct Burst {
        vec2 at;
        float r;
        Color inner, outer;
        int rays;
        float turn;
    };
    const Burst bursts[] = {
        {{26, 28}, 88, Hex(0xfff3a0), Hex(0xff5a3c), 12, 0},
        {{-62, -46}, 56, Hex(0xd8f6ff), Hex(0x3f8cff), 10, 8},
        {{-58, 66}, 40, Hex(0xffe0fb), Hex(0xe040c8), 8, 20},
        {{78, -78}, 34, Hex(0xe8ffd0), Hex(0x3fcf4a), 8, 12},
    };
    for (const auto& b : bursts) {
        for (int i = 0; i < b.rays; ++i) {
            float ang = b.turn + 360.0f * i / b.rays;
            // Odd rays are shortened to 72 %: in the largest burst 88 and 63 alternate. Keep the
            // ray counts even, or two long rays will stand side by side where the circle closes.
            float len = (i % 2 ? 0.72f : 1.0f) * b.r;
            vec2 a = b.at + Dir(ang) * (b.r * 0.22f), e = b.at + Dir(ang) * len;
            // The floor of 3 keeps small bursts visible. A radius of 88 gives 4.8, but 34 would
            // give only 1.9.
            float w = std::max(3.0f, b.r * 0.055f);
            c.Fill([&](vec2 p) { return Segment(p, a, e, w + 3); }, Darker(b.outer, 0.45f));
            c.Fill([&](vec2 p) { return Segment(p, a, e, w); }, Linear{a, e, b.inner, b.outer});
            // The spark floats beyond the ray's end: its centre is 2.4 w out and its radius 1.5 w,
            // which leaves a gap. A burst therefore reaches further than its r.
            c.Fill([&](vec2 p) { return Circle(p, e + Dir(ang) * (w * 2.4f), w * 1.5f); }, b.inner);
        }
        Polygon core = Star(b.at, b.r * 0.2f, b.r * 0.07f, 4, 45);
        c.Fill([&](vec2 p) { return core(p); }, kWhite);
    }
}

inline void DrawFrank(Canvas& c) {
    // The monster's head: the material that unlocks his skin.
    Color skin = Hex(0x86cf5e), dark = Hex(0x24401a);
    auto head = [&](vec2 p) { return Box(p, {0, -8}, {72, 92}, 26); };
    auto bolts = [&](vec2 p) {
        return std::min(Box(p, {-86, -26}, {16, 12}, 4), Box(p, {86, -26}, {16, 12}, 4));
    };
    Look grey = LookOf(Hex(0xa5afbf), 6);
    grey.gloss = 0;
    grey.bevel = 5;
    // The bolts come before the head, whose side at 72 covers their inner ends at 70.
    Body(c, bolts, grey, -14, -38);
    Look look = LookOf(skin, 7);
    look.outline = dark;
    look.gloss = 0.2f;
    Body(c, head, look, 84, -100);
    // Flat-top hair with a ragged fringe.
    Polygon hair{{vec2(-80, 92), vec2(80, 92), vec2(80, 34), vec2(62, 48), vec2(46, 30), vec2(28, 46), vec2(10, 28),
                  vec2(-8, 46), vec2(-26, 30), vec2(-44, 46), vec2(-62, 30), vec2(-80, 44)}};
    // The hair polygon is wider than the head, so it is clipped to the head grown by 7. That gives
    // it the head's rounded corners at the top, while the ragged lower edge is the polygon's own.
    c.Fill([&](vec2 p) { return std::max(hair(p) - 3, head(p) - 7); }, Hex(0x1d1f26));
    c.Fill([&](vec2 p) { return std::max(hair(p) - 3, head(p) - 7); }, Vertical(92, 30, Hex(0x3a3f4d, 0.8f), Hex(0x1d1f26, 0.0f)));
    // Stitches on the forehead.
    c.Fill([&](vec2 p) { return Segment(p, {-40, 14}, {-4, 8}, 3); }, dark);
    for (int i = 0; i < 4; ++i) {
        // The stitches stand 10 apart and each sits 1.5 lower than the one before, following the
        // slope of the scar, which falls 6 over 36.
        float x = -36 + i * 10.0f;
        c.Fill([&](vec2 p) { return Segment(p, {x, 4 + i * -1.5f}, {x + 1, 20 - i * 1.5f}, 2.5f); }, dark);
    }
    // Eyes under heavy brows.
    for (float sx : {-1.0f, 1.0f}) {
        c.Fill([&](vec2 p) { return Circle(p, {sx * 30, -16}, 16); }, kWhite);
        c.Fill([&](vec2 p) { return Circle(p, {sx * 30, -16}, 16); }, Vertical(0, -32, Hex(0xffffff, 0), Hex(0xcfe0c8, 0.6f)));
        // The pupils sit 2 units inwards and 2 down from the eyes' centres for a slightly
        // cross-eyed stare. The brow is painted last and cuts off the top of the eye.
        c.Fill([&](vec2 p) { return Circle(p, {sx * 28, -18}, 7); }, Hex(0x1d1f26));
        c.Fill([&](vec2 p) { return Box(p, {sx * 30, 3}, {22, 6}, 3); }, dark);
    }
    // A grim mouth with a scar.
    c.Fill([&](vec2 p) { return Box(p, {0, -62}, {30, 4}, 3); }, dark);
    for (int i = -2; i <= 2; ++i) c.Fill([&](vec2 p) { return Box(p, {i * 12.0f, -62}, {1.6f, 8}, 1); }, dark);
}

inline void DrawVampire(Canvas& c) {
    // A bat: the material that unlocks the vampire skin.
    Color fur = Hex(0x6a3fa8), outline = Hex(0x1f0d3a);
    auto wing = [&](vec2 p, float side) {
        // Multiplying x by side, which must be 1 or -1, mirrors the point, so one set of corners
        // serves both wings. Another value would stretch the distances.
        vec2 q(p.x * side, p.y);
        Polygon w{{vec2(20, 34), vec2(70, 74), vec2(122, 46), vec2(112, -30), vec2(20, -14)}};
        float d = w(q);
        // Scalloped trailing edge.
        d = Subtract(d, std::min({Circle(q, {38, -40}, 22), Circle(q, {74, -46}, 20), Circle(q, {104, -46}, 14)}));
        return d;
    };
    auto bat = [&](vec2 p) {
        float body = Ellipse(p, {0, 0}, {44, 52});
        float ears = std::min(Polygon{{vec2(-40, 22), vec2(-30, 82), vec2(-8, 38)}}(p), Polygon{{vec2(40, 22), vec2(30, 82), vec2(8, 38)}}(p)) - 3;
        return std::min({body, ears, wing(p, 1.0f), wing(p, -1.0f)});
    };
    Look look = LookOf(fur, 7);
    look.outline = outline;
    look.light = Hex(0x9b6ee0);
    look.gloss = 0.25f;
    // The top of 85 is the ear tips at 82 plus their growth of 3. Ears, wings and torso are one
    // shape here, so the outline runs round the whole bat.
    Body(c, bat, look, 85, -60);
    // Wing bones.
    for (float s : {-1.0f, 1.0f})
        for (vec2 tip : {vec2(70, 72), vec2(116, 44), vec2(112, -28)})
            c.Fill([&](vec2 p) { return std::max(Segment(p, {s * 36, 16}, {s * tip.x, tip.y}, 2.5f), bat(p) + 5); }, Hex(0x3b1f66, 0.8f));
    // Face: glowing eyes and two fangs.
    for (float s : {-1.0f, 1.0f}) {
        c.Fill([&](vec2 p) { return Ellipse(p, {s * 17, 8}, {12, 14}); }, Hex(0xffd23c));
        c.Fill([&](vec2 p) { return Ellipse(p, {s * 15, 6}, {5, 8}); }, Hex(0x2a0f10));
        Polygon fang{{vec2(s * 4, -22), vec2(s * 16, -22), vec2(s * 10, -40)}};
        c.Fill([&](vec2 p) { return fang(p) - 1.5f; }, kWhite);
    }
    c.Fill([&](vec2 p) { return Arc(p, {0, -14}, 16, 4, 200, 340); }, outline);
}

// A small round badge with the ∞ sign, for the unlimited stamina and revive items.
inline void InfinityBadge(Canvas& c, vec2 at) {
    Look look = LookOf(Hex(0x7b4cf0), 6);
    look.bevel = 5;
    look.glossBand = 14;
    look.glossInset = 5;
    Body(c, [&](vec2 p) { return Circle(p, at, 40); }, look, at.y + 40, at.y - 40);
    // With its half width of 28, half the stroke and this border of 3, the sign reaches 36 from
    // the centre and stays inside the disc of 40.
    c.Fill([&](vec2 p) { return Infinity(p, at, 28, 10) - 3; }, Hex(0x2b1170));
    c.Fill([&](vec2 p) { return Infinity(p, at, 28, 10); }, kWhite);
}

inline void DrawStaminaInfinite(Canvas& c) {
    DrawStamina(c);
    // The badge goes last to lie over the icon's lower right corner. It reaches 72 + 40 = 112
    // units out, inside the icon's half width of 128.
    InfinityBadge(c, {72, -72});
}

inline void DrawReviveInfinite(Canvas& c) {
    DrawReviveMoney(c);
    InfinityBadge(c, {72, -72});
}

}  // namespace game::icon
