// Signed distances of the shapes icons are built from (negative inside, in design units), ways to
// combine them, and polygons for outlines that are easier to give as points.
#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace game::icon {

using glm::vec2;

constexpr float kPi = 3.14159265358979f;
inline float Rad(float degrees) { return degrees * kPi / 180.0f; }

inline vec2 Rotate(vec2 p, float degrees) {
    float c = std::cos(Rad(degrees)), s = std::sin(Rad(degrees));
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// A point of the unit circle at degrees (0 = +x, counter-clockwise).
inline vec2 Dir(float degrees) { return {std::cos(Rad(degrees)), std::sin(Rad(degrees))}; }

inline float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// Box of half size, corners rounded by radius (within the half size).
inline float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f) {
    vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A box turned by degrees about its centre.
inline float BoxRotated(vec2 p, vec2 c, vec2 half, float degrees, float radius = 0.0f) {
    return Box(Rotate(p - c, -degrees), vec2(0), half, radius);
}

// Capsule: the segment a-b thickened by r.
inline float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Close to a true distance for moderate eccentricity, which is all icons need.
inline float Ellipse(vec2 p, vec2 c, vec2 radii) {
    vec2 q = (p - c) / radii;
    float k = glm::length(q);
    if (k < 1e-6f) return -std::min(radii.x, radii.y);
    // Scale by the gradient length so that the edge stays one pixel wide all around.
    vec2 g = q / (radii * k);
    return (k - 1.0f) / glm::length(g);
}

inline float Ring(vec2 p, vec2 c, float r, float width) { return std::abs(glm::length(p - c) - r) - width * 0.5f; }

// The part of a ring between two angles (degrees, counter-clockwise from a to b), with round or
// square ends.
inline float Arc(vec2 p, vec2 c, float r, float width, float fromDeg, float toDeg, bool roundEnds = true) {
    vec2 q = p - c;
    float ang = std::atan2(q.y, q.x) * 180.0f / kPi;
    float span = toDeg - fromDeg;
    float rel = std::fmod(ang - fromDeg + 720.0f, 360.0f);
    if (rel <= span) return std::abs(glm::length(q) - r) - width * 0.5f;
    vec2 a = c + Dir(fromDeg) * r, b = c + Dir(toDeg) * r;
    if (roundEnds) return std::min(glm::length(p - a), glm::length(p - b)) - width * 0.5f;
    // Square ends: distance to the end caps as thin boxes across the ring.
    float da = Box(Rotate(p - a, -fromDeg), vec2(0), vec2(width * 0.5f, 0.01f));
    float db = Box(Rotate(p - b, -toDeg), vec2(0), vec2(width * 0.5f, 0.01f));
    return std::min(da, db);
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
// Union with a rounded join of size k.
inline float SmoothUnion(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// Exact distance to a closed polygon; inside by the even-odd rule.
struct Polygon {
    std::vector<vec2> pts;
    float operator()(vec2 p) const {
        float best = 1e30f;
        bool inside = false;
        size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            vec2 a = pts[j], b = pts[i];
            vec2 e = b - a, w = p - a;
            float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            vec2 d = w - e * h;
            best = std::min(best, glm::dot(d, d));
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
        }
        float dist = std::sqrt(best);
        return inside ? -dist : dist;
    }
};

inline Polygon RegularPolygon(vec2 c, float r, int n, float startDeg = 90.0f) {
    Polygon poly;
    for (int i = 0; i < n; ++i) poly.pts.push_back(c + Dir(startDeg + 360.0f * i / n) * r);
    return poly;
}

inline Polygon Star(vec2 c, float outer, float inner, int points, float startDeg = 90.0f) {
    Polygon poly;
    for (int i = 0; i < points * 2; ++i)
        poly.pts.push_back(c + Dir(startDeg + 180.0f * i / points) * (i % 2 ? inner : outer));
    return poly;
}

// A polygon from points given in a 0..1 box mapped onto the rectangle (c, half): shapes sketched
// on graph paper.
inline Polygon Mapped(std::initializer_list<vec2> unitPts, vec2 c, vec2 half, bool flipY = true) {
    Polygon poly;
    for (vec2 u : unitPts) {
        float y = flipY ? 1.0f - u.y : u.y;
        poly.pts.push_back(c + vec2((u.x * 2 - 1) * half.x, (y * 2 - 1) * half.y));
    }
    return poly;
}

}  // namespace game::icon
