// The sweeps against a brute-force answer: march the sphere along its path and find where it first
// comes within reach of the shape. Random shapes and paths cover faces, edges and corners alike.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/physics/geometry.h"

using namespace engine::physics_detail;

namespace {

// First s in [0, 1] where dist(a + s (b - a)) <= r, by marching and bisection; -1 when never.
// graze is set when the path only just reaches (or just misses) the shape, where both answers are fair.
float BruteForce(const std::function<float(glm::vec3)>& dist, glm::vec3 a, glm::vec3 b, float r, bool& graze) {
    const int n = 2000;
    float minDist = INFINITY;
    float first = -1.0f;
    for (int i = 0; i <= n; ++i) {
        float s = float(i) / n;
        float d = dist(a + s * (b - a));
        minDist = std::min(minDist, d);
        if (d <= r && first < 0.0f) {
            float lo = float(i - 1) / n, hi = s;
            for (int k = 0; k < 40; ++k) {
                float mid = 0.5f * (lo + hi);
                (dist(a + mid * (b - a)) <= r ? hi : lo) = mid;
            }
            first = hi;
        }
    }
    graze = std::abs(minDist - r) < 0.005f * r;
    return first;
}

Triangle MakeTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    Triangle t{a, b, c, glm::normalize(glm::cross(b - a, c - a)), glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))};
    return t;
}

struct Case {
    const char* name;
    std::function<float(glm::vec3)> dist;
    std::function<bool(glm::vec3, glm::vec3, float, SweepHit&)> sweep;
};

void CheckAgainstBruteForce(std::mt19937& rng, const Case& c, int trials) {
    // Paths from anywhere around the shape to somewhere near it, so that many of them meet it.
    std::uniform_real_distribution<float> u(-3.0f, 3.0f), near(-1.2f, 1.2f), ur(0.05f, 0.8f);
    int compared = 0, hits = 0;
    for (int i = 0; i < trials; ++i) {
        glm::vec3 a(u(rng), u(rng), u(rng)), b(near(rng), near(rng), near(rng));
        float r = ur(rng);
        if (c.dist(a) <= r * 1.01f) continue;  // sweeps start clear of the shape
        bool graze = false;
        float expected = BruteForce(c.dist, a, b, r, graze);
        if (graze) continue;
        SweepHit hit;
        bool got = c.sweep(a, b, r, hit);
        ++compared;
        ASSERT_EQ(got, expected >= 0.0f) << c.name << " trial " << i;
        if (!got) continue;
        ++hits;
        EXPECT_NEAR(hit.s, expected, 2e-3f) << c.name << " trial " << i;
        glm::vec3 centre = a + hit.s * (b - a);
        EXPECT_NEAR(c.dist(centre), r, 2e-3f * (1.0f + glm::length(b - a))) << c.name << " trial " << i;
        EXPECT_NEAR(glm::length(centre - hit.point), r, 2e-3f) << c.name << " touch point " << i;
        EXPECT_LT(glm::dot(b - a, hit.normal), 0.0f) << c.name << " the normal faces the motion " << i;
    }
    EXPECT_GT(compared, trials / 4) << c.name;
    EXPECT_GT(hits, compared / 4) << c.name << ": too few paths met the shape to tell";
}

TEST(Sweep, AgreesWithMarchingForTrianglesBoxesSpheresAndCapsules) {
    std::mt19937 rng(7);
    Triangle tri = MakeTriangle({-1.5f, 0.2f, -1.0f}, {1.2f, -0.3f, -0.8f}, {0.1f, 0.4f, 1.6f});
    glm::vec3 half(1.0f, 0.15f, 0.6f);  // a thin box, like a platform slab
    glm::vec3 sc(0.3f, -0.2f, 0.1f);
    glm::vec3 p(-1.0f, 0.0f, 0.5f), q(1.0f, 0.5f, -0.5f);
    std::vector<Case> cases = {
        {"triangle", [&](glm::vec3 x) { return glm::length(x - ClosestOnTriangle(tri, x)); },
         [&](glm::vec3 a, glm::vec3 b, float r, SweepHit& h) { return SweepTriangle(tri, a, b, r, h); }},
        {"box", [&](glm::vec3 x) { return glm::length(x - ClosestOnBox(half, x)); },
         [&](glm::vec3 a, glm::vec3 b, float r, SweepHit& h) { return SweepBox(half, a, b, r, h); }},
        {"sphere", [&](glm::vec3 x) { return std::max(0.0f, glm::length(x - sc) - 0.7f); },
         [&](glm::vec3 a, glm::vec3 b, float r, SweepHit& h) { return SweepSphere(sc, 0.7f, a, b, r, h); }},
        {"capsule", [&](glm::vec3 x) { return glm::length(x - ClosestOnSegment(p, q, x)); },
         [&](glm::vec3 a, glm::vec3 b, float r, SweepHit& h) { return SweepCapsule(p, q, a, b, r, h); }},
    };
    for (const Case& c : cases) CheckAgainstBruteForce(rng, c, 1500);
}

TEST(Sweep, AStartAtTheContactDistanceBlocksMotionInAndLetsMotionOut) {
    // A ball resting on a face, on an edge and on a box corner: pushing in is a touch at once,
    // moving away is free. Rounding must not let the resting ball sink through.
    Triangle tri = MakeTriangle({-1, 0, -1}, {1, 0, -1}, {0, 0, 1});
    SweepHit h;
    EXPECT_TRUE(SweepTriangle(tri, {0, 0.5f, 0}, {0, -0.5f, 0}, 0.5f, h));
    EXPECT_EQ(h.s, 0.0f);
    EXPECT_FALSE(SweepTriangle(tri, {0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, h));
    EXPECT_TRUE(SweepBox({1, 1, 1}, {1.0f + 0.5f / std::sqrt(2.0f), 1.0f + 0.5f / std::sqrt(2.0f), 0}, {0, 0, 0}, 0.5f, h));
    EXPECT_NEAR(h.s, 0.0f, 1e-5f);
    EXPECT_FALSE(SweepBox({1, 1, 1}, {0, 1.5f, 0}, {3, 1.5f, 0}, 0.5f, h)) << "sliding along a face is no touch";
}

TEST(Screw, TurnsAboutAnOffsetAxisOnTheArc) {
    // A segment 3 units from the tower axis, turned a quarter: half-way it is on the circle, not on
    // the chord between its two ends.
    Pose a{{3, 2, 0}, glm::angleAxis(0.0f, glm::vec3(0, 1, 0))};
    glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Pose b{quarter * glm::vec3(3, 2, 0), quarter};
    Screw m = Screw::Between(a, b);
    ASSERT_TRUE(m.rotates);
    Pose mid = m.At(0.5f);
    EXPECT_NEAR(glm::length(glm::vec2(mid.p.x, mid.p.z)), 3.0f, 1e-4f);
    EXPECT_NEAR(mid.p.y, 2.0f, 1e-5f);
    Pose end = m.At(1.0f);
    EXPECT_NEAR(glm::length(end.p - b.p), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(end.q, b.q)), 1.0f, 1e-5f);
    // The rim moves at angle / time times its distance from the axis.
    glm::vec3 v = m.PointVelocity({3, 2, 0}, 0.25f);
    EXPECT_NEAR(glm::length(v), glm::radians(90.0f) / 0.25f * 3.0f, 1e-3f);
}

}  // namespace
