// Badges, button glyphs and the sliced UI pieces (buttons, panels, bars), plus the round shadow,
// the tintable spot under the ball and the hand of the drag tutorial.
#pragma once

#include "items.h"

namespace game::icon {

// ---- badges ---------------------------------------------------------------------------------------

inline float PlayTriangle(vec2 p, vec2 c, float r) {
    // The first corner lies at 0 degrees, so the triangle points right. Taking 0.12 r off the
    // distance grows it and rounds its corners: with r = 44 at x = 8 the tip reaches about 57 and
    // the flat back about -19, so c is not the middle of the width.
    Polygon t = RegularPolygon(c, r, 3, 0.0f);
    return t(p) - r * 0.12f;
}

inline void DrawAd(Canvas& c) {
    // A video badge: a screen with a play sign.
    auto screen = [&](vec2 p) { return Box(p, {0, 0}, {104, 76}, 26); };
    Look look = LookOf(Hex(0xff9a1f), 7);
    look.outline = Hex(0x8a3d00);
    look.light = Hex(0xffcf4a);
    // The gradient runs over the screen's own extent, y = 76 to -76; if the box height changes,
    // these two must follow.
    Body(c, screen, look, 76, -76);
    auto play = [&](vec2 p) { return PlayTriangle(p, {8, 0}, 44); };
    // Sampling at p + (0, 4) moves a shape 4 units down, because y points up. The -2 widens the
    // copy, so a dark rim shows on every side and more of it below. It has to be painted before
    // the white sign.
    c.Fill([&](vec2 p) { return play(p + vec2(0, 4)) - 2; }, Hex(0xb35400));
    c.Fill(play, Vertical(44, -44, kWhite, Hex(0xfff0d6)));
    // Film perforations along top and bottom.
    for (int i = -3; i <= 3; ++i)
        for (float y : {58.0f, -58.0f})
            c.Fill([&](vec2 p) { return Box(p, {i * 26.0f, y}, {7, 5}, 2); }, Hex(0xffffff, 0.55f));
}

// Paints straight over the finished video badge, so a change to DrawAd shows here too.
inline void DrawNoAds(Canvas& c) {
    DrawAd(c);
    auto sign = [&](vec2 p) {
        float ring = Ring(p, {0, 0}, 100, 22);
        // The bar ends at 100, the centre line of the ring's stroke (89 to 111), so it neither
        // leaves a gap nor sticks out. Its half width of 11 matches the ring's, and -45 degrees
        // runs it from upper left to lower right.
        float bar = BoxRotated(p, {0, 0}, {100, 11}, -45.0f);
        return std::min(ring, bar);
    };
    c.Fill([&](vec2 p) { return sign(p) - 6; }, Hex(0x5a0a0a));
    c.Fill(sign, Vertical(110, -110, Hex(0xff5a4a), Hex(0xd01c1c)));
}

// Works in the lock's own units: the point is divided by s and the result multiplied by s again.
// Without the second step outline widths would scale twice: at s = 0.5, a distance of 10 lock
// units is 5 on the canvas. s must be positive.
inline float LockShape(vec2 p, vec2 o, float s) {
    vec2 q = (p - o) / s;
    // The arch is the upper half of a ring, with strokes from 36 to 60. The legs span y = -12 to
    // 32, which overlaps the arch's ends at 28 and reaches down behind the body, whose top is at
    // 18.
    float shackle = std::min(Arc(q, {0, 28}, 48, 24, 0, 180, false),
                             std::min(Box(q, {-48, 10}, {12, 22}), Box(q, {48, 10}, {12, 22})));
    return shackle * s;
}
inline float LockBody(vec2 p, vec2 o, float s) { return Box((p - o) / s, {0, -42}, {80, 60}, 18) * s; }

// o is the origin of the lock's units, not its middle: the lock spans o.y + 88 s down to o.y - 102
// s before its outline. The shackle is painted first so that the body hides its legs. Outline,
// bevel and gloss band scale with s, while the gloss inset and the shadow's offset keep their
// fixed sizes.
inline void DrawLockAt(Canvas& c, vec2 o, float s) {
    Look steel = LookOf(Hex(0xb9c3d2), 7 * s);
    steel.outline = Hex(0x3b4558);
    steel.gloss = 0;
    steel.bevel = 0;
    Body(c, [&](vec2 p) { return LockShape(p, o, s); }, steel, o.y + 88 * s, o.y);
    Look gold = LookOf(Hex(0xffb81f), 7 * s);
    gold.outline = Hex(0x7a4200);
    gold.bevel = 10 * s;
    gold.glossBand = 22 * s;
    Body(c, [&](vec2 p) { return LockBody(p, o, s); }, gold, o.y + 18 * s, o.y - 102 * s);
    auto hole = [&](vec2 p) {
        vec2 q = (p - o) / s;
        // The slot starts at -38, above the round hole's lower end at -50, so the two merge into
        // one keyhole. It widens downwards from 18 to 28 before the extra 2 of rounding.
        Polygon slot{{vec2(-9, -38), vec2(9, -38), vec2(14, -76), vec2(-14, -76)}};
        return std::min(Circle(q, {0, -34}, 16), slot(q) - 2) * s;
    };
    c.Fill(hole, Hex(0x5a2e00));
}

inline void DrawLock(Canvas& c) { DrawLockAt(c, {0, 6}, 1.0f); }

inline void DrawCheck(Canvas& c) {
    // Both strokes share the point (-24, -48), and their round ends make the elbow. With radius 22
    // the tick spans y = 62 + 22 = 84 down to -48 - 22 = -70, the gradient limits given to Body.
    auto tick = [&](vec2 p) {
        return std::min(Segment(p, {-72, 4}, {-24, -48}, 22), Segment(p, {-24, -48}, {74, 62}, 22));
    };
    Look look = LookOf(Hex(0x36c94a), 8);
    look.outline = Hex(0x0f5a1c);
    look.light = Hex(0x8ef06a);
    // The stroke is 44 across, so the bands are narrower than the defaults of 12 and 30, which
    // would take up much of it.
    look.bevel = 9;
    look.glossBand = 16;
    look.glossInset = 6;
    Body(c, tick, look, 84, -70);
}

inline void DrawStar(Canvas& c) {
    // Built once outside the lambda, since the lambda runs for every sample and Star allocates its
    // points. The 8 taken off the distance rounds the tips and adds to the size.
    Polygon star = Star({0, 4}, 112, 50, 5);
    auto shape = [&](vec2 p) { return star(p) - 8; };
    Look look = LookOf(Hex(0xffc21a), 7);
    look.outline = Hex(0x9a4f00);
    look.light = Hex(0xfff07a);
    Body(c, shape, look, 120, -100);
}

inline void DrawStarEmpty(Canvas& c) {
    // Same star, growth and outline width as in DrawStar, so a full and an empty star cover the
    // same area. Change both together to keep that.
    Polygon star = Star({0, 4}, 112, 50, 5);
    auto shape = [&](vec2 p) { return star(p) - 8; };
    Look look = LookOf(Hex(0x6b7790), 7);
    look.outline = Hex(0x2c3447);
    look.light = Hex(0x8893aa);
    look.gloss = 0.15f;
    Body(c, shape, look, 120, -100);
}

inline void DrawTrophy(Canvas& c) {
    auto cup = [&](vec2 p) {
        // A circle cut flat at y = 84, under the rim that spans 70 to 94. From there down the
        // parts overlap: bowl to -38, stem -28 to -76, foot -68 to -88, base -86 to -114.
        float bowl = std::max(Circle(p, {0, 40}, 78), p.y - 84);
        float rim = Box(p, {0, 82}, {84, 12}, 6);
        float stem = Box(p, {0, -52}, {14, 24}, 4);
        float foot = Box(p, {0, -78}, {40, 10}, 5);
        float base = Box(p, {0, -100}, {64, 14}, 6);
        return std::min({bowl, rim, stem, foot, base});
    };
    auto handles = [&](vec2 p) {
        // Arc needs its angles in rising order: 90 to 270 is the left half of a ring, -90 to 90
        // the right half.
        return std::min(Arc(p, {-78, 42}, 30, 14, 90, 270), Arc(p, {78, 42}, 30, 14, -90, 90));
    };
    Look gold = LookOf(Hex(0xffbd1f), 7);
    gold.outline = Hex(0x874600);
    gold.light = Hex(0xffec80);
    // The handles end at x = -78 and 78, at the side of the bowl; painting them before the cup
    // lets it cover the joins.
    Body(c, handles, gold, 80, 0);
    Body(c, cup, gold, 96, -114);
    // Repaints the cup's base in brown, so this box must stay equal to the one named base in the
    // cup shape.
    c.Fill([&](vec2 p) { return Box(p, {0, -100}, {64, 14}, 6); }, Vertical(-86, -114, Hex(0x8a4a22), Hex(0x5a2e14)));
    Polygon star = Star({0, 34}, 36, 16, 5);
    c.Fill([&](vec2 p) { return star(p + vec2(0, 4)) - 3; }, Hex(0xb36a00));
    c.Fill([&](vec2 p) { return star(p) - 3; }, Vertical(70, 0, Hex(0xfffbe0), Hex(0xffd84a)));
}

inline void DrawLeaderboard(Canvas& c) {
    struct Step {
        float x, top;
        Color col;
    };
    // The middle step comes last because it overlaps its neighbours: it reaches x = 40 while they
    // begin at 32.
    const Step steps[] = {{-72, 6, Hex(0xb8c4d6)}, {72, -22, Hex(0xe0904a)}, {0, 36, Hex(0xffc21a)}};
    for (const auto& s : steps) {
        // Centre and half height follow from the top so that the foot stays at -104. For top = 36
        // the centre is -34 and the half height 70, giving -104 to 36.
        auto box = [&](vec2 p) { return Box(p, {s.x, (s.top - 104) * 0.5f}, {40, (s.top + 104) * 0.5f}, 8); };
        Look look = LookOf(s.col, 6);
        look.bevel = 0;
        Body(c, box, look, s.top, -104);
    }
    // Place marks: one, two and three dots.
    auto dots = [&](float x, float y, int n) {
        for (int i = 0; i < n; ++i) {
            // Centres the row on x at a spacing of 18: two dots sit at -9 and 9, three at -18, 0
            // and 18.
            float dx = (i - (n - 1) * 0.5f) * 18.0f;
            c.Fill([&](vec2 p) { return Circle(p, {x + dx, y}, 7); }, Hex(0xffffff, 0.85f));
        }
    };
    // Each row lies 28 below its step's top (36, 6 and -22), so these heights must move with the
    // table of steps.
    dots(0, 8, 1);
    dots(-72, -22, 2);
    dots(72, -50, 3);
    Polygon star = Star({0, 82}, 40, 18, 5);
    Look gold = LookOf(Hex(0xffc21a), 6);
    gold.bevel = 5;
    gold.glossBand = 12;
    Body(c, [&](vec2 p) { return star(p) - 4; }, gold, 122, 44);
}

inline void DrawGift(Canvas& c) {
    auto box = [&](vec2 p) { return Box(p, {0, -50}, {84, 58}, 10); };
    auto lid = [&](vec2 p) { return Box(p, {0, 20}, {100, 22}, 10); };
    auto bow = [&](vec2 p) {
        // Turning the sample point by -28 turns the loop itself by +28. With the opposite turn on
        // the right, the outer ends of both loops hang lower than the knot side.
        float l = Ellipse(Rotate(p - vec2(-34, 64), -28), {0, 0}, {36, 20});
        float r = Ellipse(Rotate(p - vec2(34, 64), 28), {0, 0}, {36, 20});
        return std::min(l, r);
    };
    Look ribbon = LookOf(Hex(0xffc21a), 7);
    ribbon.outline = Hex(0x8a4a00);
    ribbon.bevel = 6;
    ribbon.glossBand = 14;
    // Painted from back to front: bow, box, then the lid, which covers the box's top from y = -2
    // to 8, then ribbon and knot.
    Body(c, bow, ribbon, 90, 40);
    c.Fill([&](vec2 p) { return std::min(Ellipse(Rotate(p - vec2(-30, 64), -28), {0, 0}, {18, 8}), Ellipse(Rotate(p - vec2(30, 64), 28), {0, 0}, {18, 8})); }, Hex(0xb36a00, 0.8f));
    Look red = LookOf(Hex(0xe8394a), 7);
    red.outline = Hex(0x6a0d18);
    Body(c, box, red, 8, -108);
    Body(c, lid, red, 42, -2);
    // The ribbon down the middle of lid and box.
    c.Fill([&](vec2 p) { return std::max(Box(p, {0, -30}, {18, 80}), std::min(box(p), lid(p))); }, Vertical(42, -108, Hex(0xffe27a), Hex(0xf0a000)));
    c.Fill([&](vec2 p) { return std::max(std::abs(Box(p, {0, -30}, {18, 80})) - 1.5f, std::min(box(p), lid(p)) + 1); }, Hex(0x8a4a00, 0.6f));
    c.Fill([&](vec2 p) { return Circle(p, {0, 54}, 16) - 5; }, Hex(0x8a4a00));
    c.Fill([&](vec2 p) { return Circle(p, {0, 54}, 16); }, Vertical(70, 38, Hex(0xffe27a), Hex(0xf0a000)));
}

inline void DrawShopBag(Canvas& c) {
    // A trapezoid wider at the bottom; growing it by 8 rounds the corners and gives the extent 52
    // to -112 that Body gets.
    Polygon bag{{vec2(-84, 44), vec2(84, 44), vec2(98, -104), vec2(-98, -104)}};
    auto body = [&](vec2 p) { return bag(p) - 8; };
    auto handle = [&](vec2 p) { return Arc(p, {0, 50}, 44, 14, 0, 180); };
    // The handle goes first: its ends at y = 50 then disappear behind the bag, which reaches 52.
    c.Fill([&](vec2 p) { return handle(p) - 7; }, Hex(0x1a2f6a));
    c.Fill(handle, Hex(0x5a7fd8));
    Look look = LookOf(Hex(0x3f7cf0), 7);
    look.outline = Hex(0x1a2f6a);
    look.light = Hex(0x7fb0ff);
    Body(c, body, look, 52, -112);
    // The fold at the top and a heart tag.
    c.Fill([&](vec2 p) { return std::max(body(p), -(p.y - 22)); }, Hex(0x2f62d0));
    // The eyelets use the handle's radius of 44 as their x, which puts them below its two ends.
    for (float x : {-44.0f, 44.0f}) c.Fill([&](vec2 p) { return Circle(p, {x, 30}, 8); }, Hex(0x1a2f6a));
    auto heart = [&](vec2 p) { return Heart(p, {0, -42}, 26) - 2; };
    c.Fill([&](vec2 p) { return heart(p) - 5; }, Hex(0x1a2f6a));
    c.Fill(heart, Vertical(0, -80, Hex(0xffe06a), Hex(0xffa81a)));
}

// Digit seven for the calendar, as a polygon.
inline Polygon Seven(vec2 o, float s) {
    // The points walk round the outline once; Polygon joins the last to the first. At the
    // calendar's scale of 0.95 and offset of -22 the digit spans y = 14 to about -89, clear of the
    // header's edge at 40.
    Polygon p;
    for (vec2 v : {vec2(-44, 38), vec2(46, 38), vec2(46, 20), vec2(2, -70), vec2(-22, -70), vec2(20, 16), vec2(-44, 16)})
        p.pts.push_back(o + v * s);
    return p;
}

inline void DrawCalendar(Canvas& c) {
    auto page = [&](vec2 p) { return Box(p, {0, -12}, {100, 100}, 22); };
    Look paper = LookOf(Hex(0xf4f7fb), 7);
    paper.outline = Hex(0x2c3a56);
    paper.light = kWhite;
    paper.dark = Hex(0xc8d2e0);
    paper.gloss = 0;
    Body(c, page, paper, 88, -112);
    // Adding -(p.y - 40) to the max keeps the part of the page above y = 40, so the header follows
    // the page's rounded corners.
    c.Fill([&](vec2 p) { return std::max(page(p), -(p.y - 40)); }, Vertical(88, 40, Hex(0xff6a5a), Hex(0xe0302e)));
    c.Fill([&](vec2 p) { return std::max(page(p) + 1, std::abs(p.y - 40) - 2); }, Hex(0x2c3a56, 0.5f));
    for (float x : {-50.0f, 50.0f}) {
        // The binding loops start inside the header at y = 64 and rise past the page's top at 88.
        // The wider dark capsule comes first and forms their edge.
        c.Fill([&](vec2 p) { return Segment(p, {x, 64}, {x, 104}, 11) - 5; }, Hex(0x2c3a56));
        c.Fill([&](vec2 p) { return Segment(p, {x, 64}, {x, 104}, 11); }, Vertical(110, 60, Hex(0xe8edf5), Hex(0x9aa6b8)));
    }
    Polygon seven = Seven({0, -22}, 0.95f);
    c.Fill([&](vec2 p) { return seven(p) - 4; }, Hex(0x2c3a56));
}

// Sampling through a turn of +12 degrees leans the picture 12 degrees clockwise.
inline void DrawStampClaimed(Canvas& c) {
    // The "already claimed" stamp of the login rewards: a tilted green seal with a tick.
    auto local = [&](vec2 p) { return Rotate(p, 12); };
    Color green = Hex(0x25a84a);
    c.Fill([&](vec2 p) { return Ring(local(p), {0, 0}, 104, 10); }, green);
    // Beads every 15 degrees at radius 118 reach in to 113, leaving a gap of 4 to the ring's outer
    // edge at 109.
    for (int i = 0; i < 24; ++i) c.Fill([&](vec2 p) { return Circle(local(p), Dir(i * 15.0f) * 118.0f, 5); }, green);
    c.Fill([&](vec2 p) { return Circle(local(p), {0, 0}, 86); }, Vertical(86, -86, Hex(0x4fd06a), green));
    auto tick = [&](vec2 p) {
        vec2 q = local(p);
        return std::min(Segment(q, {-48, 4}, {-14, -32}, 15), Segment(q, {-14, -32}, {52, 42}, 15));
    };
    // The shift is applied before the turn, so the dark copy falls straight down on the canvas and
    // not along the tilted axis.
    c.Fill([&](vec2 p) { return tick(p + vec2(0, 4)); }, Hex(0x0f5a24));
    c.Fill(tick, kWhite);
}

inline void DrawFlameIcon(Canvas& c) {
    auto outer = [&](vec2 p) { return Flame(p, {0, -104}, 1.0f); };
    Look look = LookOf(Hex(0xf0401e), 7);
    look.outline = Hex(0x6a0a05);
    look.light = Hex(0xff9a2a);
    look.gloss = 0.2f;
    Body(c, outer, look, 110, -104);
    // The inner flames are painted over the outer one, going from red to nearly white. The offset
    // of -2 in the sample point moves both 2 units to the right.
    c.Fill([&](vec2 p) { return Flame(p + vec2(-2, 0), {0, -100}, 0.66f); }, Vertical(40, -100, Hex(0xffd23a), Hex(0xff8a1a)));
    c.Fill([&](vec2 p) { return Flame(p + vec2(-2, 0), {0, -96}, 0.36f); }, Vertical(-20, -96, Hex(0xfffbe0), Hex(0xffe27a)));
}

inline void DrawGlow(Canvas& c) {
    // A soft burst behind today's reward.
    for (int i = 0; i < 12; ++i) {
        // Rays are 12 degrees wide and start every 30, leaving gaps of 18. The colour is fully
        // transparent at radius 128, before the polygon's far edge at about 131, so no hard end
        // shows. Ray i = 0 covers -6 to 6 degrees.
        Polygon ray{{vec2(0, 0), Dir(i * 30.0f - 6) * 132.0f, Dir(i * 30.0f + 6) * 132.0f}};
        c.Fill([&](vec2 p) { return ray(p); }, Radial{{0, 0}, 128, Hex(0xffe35a, 0.95f), Hex(0xffb81f, 0.0f)});
    }
    // Covers the centre where the rays meet, and fades out at its own rim.
    c.Fill([&](vec2 p) { return Circle(p, {0, 0}, 90); }, Radial{{0, 0}, 90, Hex(0xfffbe0, 1.0f), Hex(0xffd23c, 0.0f)});
}

inline void DrawQuestion(Canvas& c) {
    Look look = LookOf(Hex(0x3f8cf0), 7);
    look.outline = Hex(0x15336e);
    Body(c, [&](vec2 p) { return Circle(p, {0, 0}, 104); }, look, 104, -104);
    auto mark = [&](vec2 p) {
        // Runs 270 degrees from the bottom over the right and top to the left, leaving the lower
        // left open. It ends at (0, -6), exactly where the stem starts, and the stem's radius of
        // 11 is half the hook's width, so they join without a step.
        float hook = Arc(p, {0, 30}, 36, 22, -90, 180);
        float stem = Segment(p, {0, -6}, {0, -22}, 11);
        float dot = Circle(p, {0, -60}, 14);
        return std::min({hook, stem, dot});
    };
    c.Fill([&](vec2 p) { return mark(p + vec2(0, 5)); }, Hex(0x15336e));
    c.Fill(mark, kWhite);
}

// ---- glyphs (white, for buttons) ------------------------------------------------------------------

inline void DrawSettings(Canvas& c) {
    auto gear = [&](vec2 p) {
        float d = Circle(p, {0, 0}, 74);
        // Teeth span radii 60 to 104, so they sink 14 into the disc of 74. Each box is turned by
        // its own angle to keep its long side radial.
        for (int i = 0; i < 8; ++i) d = std::min(d, BoxRotated(p, Dir(i * 45.0f) * 82.0f, {22, 20}, i * 45.0f, 7));
        // The hole is cut after the union with the teeth.
        return Subtract(d, Circle(p, {0, 0}, 32));
    };
    Glyph(c, gear, 104, -104);
}

inline float Speaker(vec2 p) {
    Polygon s{{vec2(-96, -30), vec2(-54, -30), vec2(-6, -76), vec2(-6, 76), vec2(-54, 30), vec2(-96, 30)}};
    return s(p) - 8;
}

inline void DrawSoundOn(Canvas& c) {
    Glyph(c, [&](vec2 p) {
        // The waves cover radii 37 to 55 and 77 to 95. The space of 22 between them is enough for
        // the 9-wide edge that Glyph adds on both sides.
        return std::min({Speaker(p), Arc(p, {4, 0}, 46, 18, -48, 48), Arc(p, {4, 0}, 86, 18, -52, 52)});
    }, 96, -96);
}

inline void DrawSoundOff(Canvas& c) {
    Glyph(c, [&](vec2 p) {
        float x = std::min(Segment(p, {34, -34}, {94, 34}, 12), Segment(p, {34, 34}, {94, -34}, 12));
        return std::min(Speaker(p), x);
    }, 96, -96);
}

inline float Phone(vec2 p) {
    // The screen opening is centred at y = 6, leaving a bar of 32 at the bottom and 20 at the top.
    return Subtract(Box(p, {0, 0}, {44, 80}, 16), Box(p, {0, 6}, {28, 54}, 4));
}
inline float Buzz(vec2 p) {
    float d = 1e9f;
    for (float s : {-1.0f, 1.0f}) {
        vec2 pts[] = {vec2(72, 54), vec2(92, 30), vec2(72, 6), vec2(92, -18), vec2(72, -42)};
        // Four capsules join five points into a zigzag; multiplying x by s mirrors it to the other
        // side of the phone.
        for (int i = 0; i < 4; ++i) d = std::min(d, Segment(p, pts[i] * vec2(s, 1), pts[i + 1] * vec2(s, 1), 8));
    }
    return d;
}

inline void DrawVibrationOn(Canvas& c) {
    Glyph(c, [&](vec2 p) { return std::min({Phone(p), Circle(p, {0, -64}, 7), Buzz(p)}); }, 90, -90);
}

inline void DrawVibrationOff(Canvas& c) {
    Glyph(c, [&](vec2 p) {
        float slash = Segment(p, {-86, 92}, {86, -92}, 11);
        // The same line as the slash but wider, cut out of the picture to free 15 units on either
        // side of it. The slash must be added after the cut, or it would be removed too. The two
        // 9-wide edges fill those 15 units, so the slash stands in a navy band.
        float gap = Segment(p, {-86, 92}, {86, -92}, 26);
        float phone = Subtract(std::min({Phone(p), Circle(p, {0, -64}, 7), Buzz(p)}), gap);
        return std::min(phone, slash);
    }, 96, -96);
}

inline void DrawClose(Canvas& c) {
    Glyph(c, [&](vec2 p) { return std::min(Segment(p, {-66, -66}, {66, 66}, 24), Segment(p, {-66, 66}, {66, -66}, 24)); }, 90, -90);
}

inline void DrawBack(Canvas& c) {
    Glyph(c, [&](vec2 p) {
        Polygon head{{vec2(-96, 0), vec2(-16, 76), vec2(-16, -76)}};
        // The shaft starts at x = -34, inside the head, whose back is at -16, so no seam appears.
        return std::min(head(p) - 8, Box(p, {30, 0}, {64, 24}, 10));
    }, 84, -84);
}

inline void DrawHome(Canvas& c) {
    Glyph(c, [&](vec2 p) {
        Polygon roof{{vec2(-104, 6), vec2(0, 96), vec2(104, 6)}};
        float house = std::min(roof(p) - 6, Box(p, {0, -44}, {70, 54}, 8));
        // The foot at y = 36 lies within the roof even at the chimney's outer side, x = 68, where
        // the slope is at about 37.
        float chimney = Box(p, {56, 62}, {12, 26}, 3);
        float door = Box(p, {0, -66}, {20, 34}, 6);
        // The door reaches y = -100, below the wall's end at -98, so the opening goes through the
        // bottom edge.
        return Subtract(std::min(house, chimney), door);
    }, 100, -100);
}

inline void DrawPlay(Canvas& c) {
    Glyph(c, [&](vec2 p) { return PlayTriangle(p, {14, 0}, 96); }, 90, -90);
}

inline void DrawRestart(Canvas& c) {
    Glyph(c, [&](vec2 p) {
        // Round the clock from the top: the arrow head at the start points clockwise into the gap.
        const float from = 135.0f;
        vec2 centre(0, -8);
        // Arc accepts an end above 360: 395 is the direction of 35 degrees, and the span is 260.
        // The gap is the 100 degrees across the top: at 90 degrees the relative angle is 315, past
        // the span.
        float arc = Arc(p, centre, 66, 26, from, 395, false);
        vec2 base = centre + Dir(from) * 66.0f;
        // For the start at 135 degrees, along points at 45, the clockwise tangent, and across
        // points outwards. The head's back is set 2 units into the stroke so that it overlaps the
        // arc's square end.
        vec2 along = Dir(from - 90.0f), across = Dir(from);
        Polygon head{{base + across * 40.0f - along * 2.0f, base - across * 40.0f - along * 2.0f, base + along * 44.0f}};
        return std::min(arc, head(p) - 4);
    }, 100, -100);
}

inline void DrawArrowsLR(Canvas& c) {
    Glyph(c, [&](vec2 p) {
        Polygon l{{vec2(-108, 0), vec2(-52, 56), vec2(-52, -56)}};
        Polygon r{{vec2(108, 0), vec2(52, 56), vec2(52, -56)}};
        // The bar's ends at 70 lie inside the heads, whose backs are at 52.
        return std::min({l(p) - 6, r(p) - 6, Box(p, {0, 0}, {70, 18}, 6)});
    }, 60, -60);
}

// ---- sliced widgets (design units are pixels here) ------------------------------------------------

inline void Button(Canvas& c, Color base, Color lip, Color edge) {
    // For a half height H the face spans H - 4 to -H + 12 and the lip ends at -H + 6, so 6 units
    // of lip show below. The edge adds 3, keeping it 1 inside the canvas at the top and sides. The
    // corner radius of 32 needs H to be at least 40.
    float hw = c.halfWidth() - 4, hh = c.halfHeight() - 6;
    float r = 32;
    auto lipShape = [&](vec2 p) { return Box(p, {0, -2}, {hw, hh - 2}, r); };
    auto face = [&](vec2 p) { return Box(p, {0, 4}, {hw, hh - 2}, r); };
    c.Shadow([&](vec2 p) { return lipShape(p) - 3; }, {0, -3}, 3, Hex(0x000000, 0.3f));
    c.Fill([&](vec2 p) { return std::min(lipShape(p), face(p)) - 3; }, edge);
    c.Fill(lipShape, lip);
    // Gradient and gloss only in the top border; the middle rows are flat so that slicing holds.
    float topBorder = c.halfHeight() - 40;
    c.Fill(face, [&](vec2 p) {
        // Rises from 0 at H - 40 to 1 at H - 6; the clamp gives plain base below, and full
        // lightening in the last 2 units of the face.
        float t = std::clamp((p.y - topBorder) / (hh - topBorder), 0.0f, 1.0f);
        return Mix(base, Lighter(base, 0.3f), t);
    });
    c.Fill([&](vec2 p) { return std::max(face(p) + 6, -(p.y - topBorder - 6)); }, Vertical(hh, topBorder, Hex(0xffffff, 0.45f), Hex(0xffffff, 0.12f)));
}

inline void DrawButtonGreen(Canvas& c) { Button(c, Hex(0x3ccf4e), Hex(0x1f8f2e), Hex(0x0f4f18)); }
inline void DrawButtonOrange(Canvas& c) { Button(c, Hex(0xff9a1f), Hex(0xc9620a), Hex(0x6a2e00)); }
inline void DrawButtonBlue(Canvas& c) { Button(c, Hex(0x2f8cf0), Hex(0x1a5cb4), Hex(0x0c2d64)); }
inline void DrawButtonGrey(Canvas& c) { Button(c, Hex(0xaab4c2), Hex(0x6f7a8c), Hex(0x353d4b)); }
inline void DrawButtonRed(Canvas& c) { Button(c, Hex(0xf0463c), Hex(0xb42222), Hex(0x5a0c0c)); }

inline void Panel(Canvas& c, Color fill, Color border, float borderWidth) {
    // The half width serves both axes, so the canvas has to be square. The centre is 3 above the
    // middle, which leaves more room below for the shadow.
    float h = c.halfWidth() - 8;
    auto shape = [&](vec2 p) { return Box(p, {0, 3}, {h, h}, 26); };
    c.Shadow(shape, {0, -4}, 4, Hex(0x0a1020, 0.3f));
    c.Fill(shape, border);
    c.Fill([&](vec2 p) { return shape(p) + borderWidth; }, fill);
}

inline void DrawPanel(Canvas& c) { Panel(c, kWhite, Hex(0xb6c4d8), 5); }
inline void DrawPanelDark(Canvas& c) { Panel(c, Hex(0x1c2740, 0.88f), Hex(0x4a5d82, 0.95f), 4); }

inline void DrawProgressBg(Canvas& c) {
    float hw = c.halfWidth() - 2, hh = c.halfHeight() - 2;
    // A corner radius equal to the half height makes round ends; this needs a canvas at least as
    // wide as it is high.
    auto pill = [&](vec2 p) { return Box(p, {0, 0}, {hw, hh}, hh); };
    c.Fill(pill, Hex(0x0e1628, 0.65f));
    // Inner shadow along the top edge.
    c.Fill([&](vec2 p) { return std::max(pill(p) + 2, -pill(p + vec2(0, 5))); }, Hex(0x000000, 0.35f));
    c.Fill([&](vec2 p) { return std::abs(pill(p) + 1) - 1; }, Hex(0xffffff, 0.35f));
}

inline void DrawProgressFill(Canvas& c) {
    // The margin is 5 against the background's 2, so on canvases of equal size 3 units of
    // background frame the fill.
    float hw = c.halfWidth() - 5, hh = c.halfHeight() - 5;
    auto pill = [&](vec2 p) { return Box(p, {0, 0}, {hw, hh}, hh); };
    c.Fill(pill, Vertical(hh, -hh, Hex(0x9cf06a), Hex(0x2fae3a)));
    c.Fill([&](vec2 p) { return std::max(pill(p) + 3, -(p.y - 2)); }, Vertical(hh, 2, Hex(0xffffff, 0.55f), Hex(0xffffff, 0.1f)));
}

inline void DrawRing(Canvas& c) {
    // Drawn white: the ad waiting box fills it radially and tints it.
    c.Fill([&](vec2 p) { return Ring(p, {0, 0}, 104, 26); }, kWhite);
}

inline void DrawShadowBlob(Canvas& c) {
    c.Fill([&](vec2 p) { return Circle(p, {0, 0}, 126); }, [&](vec2 p) {
        float t = glm::length(p) / 126.0f;
        // Full strength to 0.2 of the radius, then a smooth fall to zero at the rim, so the circle
        // shows no edge.
        return Hex(0x000000, 0.55f * (1.0f - Smoothstep(0.2f, 1.0f, t)));
    });
}

inline void DrawSpot(Canvas& c) {
    // White so that the theme's colour tints it.
    c.Fill([&](vec2 p) { return Circle(p, {0, 0}, 126); }, [&](vec2 p) {
        float t = glm::length(p) / 126.0f;
        // The flat middle reaches 0.45 of the radius, about 57 units, which makes the spot fuller
        // than the shadow blob.
        return Hex(0xffffff, 0.95f * (1.0f - Smoothstep(0.45f, 1.0f, t)));
    });
}

inline void DrawHand(Canvas& c) {
    // A gloved hand pointing up, for the drag tutorial; the fingertip is at the top centre-left.
    auto index = [](vec2 p) { return Segment(p, {-22, -30}, {-22, 96}, 23); };
    auto middle = [](vec2 p) { return Segment(p, {14, -30}, {14, 28}, 21); };
    auto ring = [](vec2 p) { return Segment(p, {48, -30}, {48, 20}, 20); };
    auto pinky = [](vec2 p) { return Segment(p, {78, -30}, {78, 6}, 17); };
    auto thumb = [](vec2 p) { return Segment(p, {-74, -12}, {-40, -52}, 21); };
    auto palm = [](vec2 p) { return Box(p, {14, -52}, {70, 54}, 34); };
    auto cuff = [](vec2 p) { return Box(p, {16, -102}, {58, 14}, 8); };
    auto hand = [&](vec2 p) { return std::min({index(p), middle(p), ring(p), pinky(p), thumb(p), palm(p)}); };
    // One silhouette of hand and cuff, grown by 8, gives the shadow and the navy edge; the parts
    // are then painted inside it.
    auto all = [&](vec2 p) { return std::min(hand(p), cuff(p)) - 8; };
    c.Shadow(all, {6, -8}, 8, kShadow);
    c.Fill(all, kNavy);
    c.Fill(cuff, Vertical(-88, -116, Hex(0xdfe6f2), Hex(0xaab6ca)));
    // One gradient in canvas units is shared by fingers, palm and thumb, so the shading runs on
    // across their borders.
    Linear glove = Vertical(120, -110, kWhite, Hex(0xdde4f0));
    // Fingers each with a thin edge, then the palm over their roots, then the thumb across it.
    Color crease = Hex(0x243452, 0.85f);
    // The unary plus turns each lambda into a function pointer, giving the list a single type.
    // That works just as long as these lambdas capture nothing. The order matters too: neighbours
    // overlap by about 7, and each finger's crease falls on the one painted before.
    for (auto* f : {+pinky, +ring, +middle, +index}) {
        c.Fill([&](vec2 p) { return f(p) - 3; }, crease);
        c.Fill(f, glove);
    }
    // Has no crease of its own, so it wipes out the finger edges below its top at y = 2 and the
    // fingers grow out of it.
    c.Fill(palm, glove);
    c.Fill([&](vec2 p) { return thumb(p) - 3; }, crease);
    c.Fill(thumb, glove);
    // The palm minus a copy moved 10 up leaves a shaded band along its lower edge.
    c.Fill([&](vec2 p) { return std::max(palm(p), -palm(p - vec2(0, 10))); }, Hex(0xaab6ca, 0.5f));
}

}  // namespace game::icon
