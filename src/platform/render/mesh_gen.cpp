#include "platform/render/mesh_gen.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::MeshGen {
namespace {

constexpr float kPi = 3.14159265358979f;

// The direction of an angle in the xz plane (see the header).
glm::vec3 Dir(float radians) { return {std::sin(radians), 0.0f, std::cos(radians)}; }

// Collects vertices and triangles. Tri orients each triangle by its intended outward direction, so
// the winding of every face follows from its normal and the shape code need not track it.
struct Builder {
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> tri;

    uint32_t V(const glm::vec3& pos, const glm::vec3& normal, const glm::vec2& t) {
        p.push_back(pos);
        n.push_back(glm::normalize(normal));
        uv.push_back(t);
        return uint32_t(p.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
        glm::vec3 f = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(f, f) < 1e-14f) return;  // degenerate (a pole of a sphere)
        if (glm::dot(f, outward) < 0.0f) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { Tri(a, b, c, n[a] + n[b] + n[c]); }
    // a, b, c, d around the quad's edge.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& outward) {
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        glm::vec3 o = n[a] + n[b] + n[c] + n[d];
        Quad(a, b, c, d, o);
    }
    // A flat polygon with its own vertices (flat shading), fanned from the first corner.
    void Flat(const std::vector<glm::vec3>& corners, const glm::vec3& outward) {
        glm::vec3 normal = glm::normalize(outward);
        uint32_t first = uint32_t(p.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            float a = 2.0f * kPi * float(i) / float(corners.size());
            V(corners[i], normal, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) Tri(first, first + i, first + i + 1, normal);
    }
    std::shared_ptr<Mesh> Make(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(std::move(p));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(tri));
        return m;
    }
};

// One ring-shaped band of a surface of revolution: `rows` of (radius, y, normal-in-the-rz-plane)
// profile points swept around y over [a0, a0 + sweep]. Used by the walls, the cylinder, the cone and
// the sphere.
void Revolve(Builder& b, const std::vector<glm::vec3>& profile, int segments, float a0, float sweep, float v0 = 0,
             float v1 = 1) {
    // profile[i] = (radius, y, 0) and the normal is derived per row from the neighbours.
    size_t rows = profile.size();
    uint32_t first = uint32_t(b.p.size());
    for (int s = 0; s <= segments; ++s) {
        float a = a0 + sweep * float(s) / float(segments);
        glm::vec3 d = Dir(a);
        for (size_t r = 0; r < rows; ++r) {
            // The profile's tangent (dr, dy) turned outward gives the normal (dy, -dr) in the rz plane.
            glm::vec3 prev = profile[r == 0 ? 0 : r - 1], next = profile[r + 1 < rows ? r + 1 : r];
            float dr = next.x - prev.x, dy = next.y - prev.y;
            glm::vec3 normal = d * dy - glm::vec3(0, 1, 0) * dr;
            if (glm::dot(normal, normal) < 1e-12f) normal = d;
            float v = rows > 1 ? v0 + (v1 - v0) * float(r) / float(rows - 1) : v0;
            b.V(d * profile[r].x + glm::vec3(0, profile[r].y, 0), normal, {float(s) / float(segments), v});
        }
    }
    for (int s = 0; s < segments; ++s)
        for (size_t r = 0; r + 1 < rows; ++r) {
            uint32_t i = first + uint32_t(s) * uint32_t(rows) + uint32_t(r);
            uint32_t j = i + uint32_t(rows);
            b.Quad(i, j, j + 1, i + 1);
        }
}

// A flat annulus (or disc when inner is 0) at height y facing up or down.
void Annulus(Builder& b, float inner, float outer, float y, bool up, int segments, float a0, float sweep) {
    glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
    uint32_t first = uint32_t(b.p.size());
    for (int s = 0; s <= segments; ++s) {
        float t = float(s) / float(segments);
        glm::vec3 d = Dir(a0 + sweep * t);
        b.V(d * inner + glm::vec3(0, y, 0), normal, {t, 0.0f});
        b.V(d * outer + glm::vec3(0, y, 0), normal, {t, 1.0f});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t i = first + uint32_t(s) * 2;
        if (inner > 0.0f)
            b.Quad(i, i + 1, i + 3, i + 2, normal);
        else
            b.Tri(i, i + 1, i + 3, normal);
    }
}

int AtLeast(int v, int lo) { return std::max(v, lo); }

}  // namespace

std::shared_ptr<Mesh> RingSector(float inner, float outer, float startDegrees, float sweepDegrees, float height,
                                 int segments) {
    if (sweepDegrees < 0.0f) {
        startDegrees += sweepDegrees;
        sweepDegrees = -sweepDegrees;
    }
    sweepDegrees = std::min(sweepDegrees, 360.0f);
    inner = std::max(inner, 0.0f);
    if (outer < inner) std::swap(outer, inner);
    segments = AtLeast(segments, 1);
    float a0 = glm::radians(startDegrees), sweep = glm::radians(sweepDegrees);
    float h = height * 0.5f;

    Builder b;
    Annulus(b, inner, outer, h, true, segments, a0, sweep);
    Annulus(b, inner, outer, -h, false, segments, a0, sweep);
    Revolve(b, {{outer, -h, 0}, {outer, h, 0}}, segments, a0, sweep);
    if (inner > 0.0f) {
        // The inner wall faces the axis: its profile runs downwards, which turns the normal inwards.
        Revolve(b, {{inner, h, 0}, {inner, -h, 0}}, segments, a0, sweep);
    }
    if (sweepDegrees < 360.0f) {
        for (int end = 0; end < 2; ++end) {
            float a = end == 0 ? a0 : a0 + sweep;
            glm::vec3 d = Dir(a);
            // The way the angle grows, (cos a, 0, -sin a); the start face looks against it.
            glm::vec3 along(std::cos(a), 0.0f, -std::sin(a));
            glm::vec3 out = end == 0 ? -along : along;
            uint32_t i0 = b.V(d * inner + glm::vec3(0, -h, 0), out, {0, 0});
            uint32_t i1 = b.V(d * outer + glm::vec3(0, -h, 0), out, {1, 0});
            uint32_t i2 = b.V(d * outer + glm::vec3(0, h, 0), out, {1, 1});
            uint32_t i3 = b.V(d * inner + glm::vec3(0, h, 0), out, {0, 1});
            b.Quad(i0, i1, i2, i3, out);
        }
    }
    return b.Make("RingSector");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, bool caps) {
    segments = AtLeast(segments, 3);
    float h = height * 0.5f;
    Builder b;
    Revolve(b, {{radius, -h, 0}, {radius, h, 0}}, segments, 0.0f, 2.0f * kPi);
    if (caps) {
        Annulus(b, 0.0f, radius, h, true, segments, 0.0f, 2.0f * kPi);
        Annulus(b, 0.0f, radius, -h, false, segments, 0.0f, 2.0f * kPi);
    }
    return b.Make("Cylinder");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    segments = AtLeast(segments, 3);
    rings = AtLeast(rings, 2);
    std::vector<glm::vec3> profile;
    for (int r = 0; r <= rings; ++r) {
        float t = kPi * float(r) / float(rings);  // from the bottom pole up
        profile.push_back({radius * std::sin(t), -radius * std::cos(t), 0});
    }
    Builder b;
    Revolve(b, profile, segments, 0.0f, 2.0f * kPi);
    // Exact normals: the profile's finite differences are close but not radial at the poles.
    for (size_t i = 0; i < b.p.size(); ++i) {
        float len = glm::length(b.p[i]);
        if (len > 0.0f) b.n[i] = b.p[i] / len;
    }
    return b.Make("Sphere");
}

std::shared_ptr<Mesh> Box(const glm::vec3& size) {
    glm::vec3 e = size * 0.5f;
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = float(sign);
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            glm::vec3 c = n * e[axis];
            float eu = e[(axis + 1) % 3], ev = e[(axis + 2) % 3];
            uint32_t i0 = b.V(c - u * eu - v * ev, n, {0, 0});
            uint32_t i1 = b.V(c + u * eu - v * ev, n, {1, 0});
            uint32_t i2 = b.V(c + u * eu + v * ev, n, {1, 1});
            uint32_t i3 = b.V(c - u * eu + v * ev, n, {0, 1});
            b.Quad(i0, i1, i2, i3, n);
        }
    return b.Make("Box");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    float w = width * 0.5f, h = height * 0.5f;
    glm::vec3 n(0, 0, -1);
    Builder b;
    uint32_t i0 = b.V({-w, -h, 0}, n, {0, 0});
    uint32_t i1 = b.V({w, -h, 0}, n, {1, 0});
    uint32_t i2 = b.V({w, h, 0}, n, {1, 1});
    uint32_t i3 = b.V({-w, h, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3, n);
    return b.Make("Quad");
}

std::shared_ptr<Mesh> Coin(float radius, float thickness, int segments) {
    auto m = Cylinder(radius, thickness, segments, true);
    m->ApplyTransform(glm::rotate(glm::mat4(1.0f), kPi * 0.5f, glm::vec3(1, 0, 0)));
    m->name = "Coin";
    return m;
}

std::shared_ptr<Mesh> Diamond(float radius, float height, int facets) {
    facets = AtLeast(facets, 3);
    float girdleY = 0.0f, tableY = height * 0.4f, tipY = -height * 0.6f;
    float tableR = radius * 0.55f;
    Builder b;
    std::vector<glm::vec3> table;
    for (int i = 0; i < facets; ++i) {
        float a0 = 2.0f * kPi * float(i) / float(facets), a1 = 2.0f * kPi * float(i + 1) / float(facets);
        glm::vec3 g0 = Dir(a0) * radius + glm::vec3(0, girdleY, 0), g1 = Dir(a1) * radius + glm::vec3(0, girdleY, 0);
        glm::vec3 t0 = Dir(a0) * tableR + glm::vec3(0, tableY, 0), t1 = Dir(a1) * tableR + glm::vec3(0, tableY, 0);
        glm::vec3 tip(0, tipY, 0);
        glm::vec3 mid = Dir((a0 + a1) * 0.5f);
        // Crown facet (girdle to table) and pavilion facet (girdle to the point), each flat.
        glm::vec3 crownN = glm::cross(g1 - g0, t0 - g0);
        if (glm::dot(crownN, mid) < 0) crownN = -crownN;
        b.Flat({g0, g1, t1, t0}, crownN);
        glm::vec3 pavN = glm::cross(g1 - g0, tip - g0);
        if (glm::dot(pavN, mid) < 0) pavN = -pavN;
        b.Flat({g0, g1, tip}, pavN);
        table.push_back(t0);
    }
    b.Flat(table, {0, 1, 0});
    return b.Make("Diamond");
}

std::shared_ptr<Mesh> Crown(float radius, float height, int points) {
    points = AtLeast(points, 3);
    float thickness = radius * 0.15f;
    auto band = RingSector(radius - thickness, radius, 0.0f, 360.0f, height, points * 6);
    band->ApplyTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, height * 0.5f, 0)));
    Builder b;
    float half = kPi / float(points);  // each spike spans the width of one step between spikes
    for (int i = 0; i < points; ++i) {
        float a = 2.0f * kPi * float(i) / float(points);
        glm::vec3 d0 = Dir(a - half), d1 = Dir(a + half), d = Dir(a);
        float ri = radius - thickness, ro = radius, y = height;
        glm::vec3 o0 = d0 * ro + glm::vec3(0, y, 0), o1 = d1 * ro + glm::vec3(0, y, 0);
        glm::vec3 i0 = d0 * ri + glm::vec3(0, y, 0), i1 = d1 * ri + glm::vec3(0, y, 0);
        glm::vec3 apex = d * (radius - thickness * 0.5f) + glm::vec3(0, y + height, 0);
        auto face = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 outward) {
            glm::vec3 nrm = glm::cross(p1 - p0, apex - p0);
            if (glm::dot(nrm, outward) < 0) nrm = -nrm;
            b.Flat({p0, p1, apex}, nrm);
        };
        face(o0, o1, d);
        face(i0, i1, -d);
        face(i0, o0, glm::vec3(std::cos(a - half), 0, -std::sin(a - half)) * -1.0f);
        face(i1, o1, glm::vec3(std::cos(a + half), 0, -std::sin(a + half)));
    }
    auto spikes = b.Make("spikes");
    band->Append(*spikes);
    band->name = "Crown";
    return band;
}

std::shared_ptr<Mesh> Pumpkin(float radius, int ribs, int segments) {
    ribs = AtLeast(ribs, 3);
    segments = AtLeast(segments, ribs * 2);
    int rings = AtLeast(segments / 2, 4);
    Builder b;
    uint32_t first = 0;
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * float(s) / float(segments);
        // Grooves between the ribs: the radius dips where |sin| of the rib phase is 0.
        float rib = 1.0f - 0.1f * (1.0f - std::fabs(std::sin(a * float(ribs) * 0.5f)));
        for (int r = 0; r <= rings; ++r) {
            float t = kPi * float(r) / float(rings);
            float rr = radius * std::sin(t) * rib;
            float y = -radius * 0.8f * std::cos(t);
            glm::vec3 pos = Dir(a) * rr + glm::vec3(0, y, 0);
            b.V(pos, pos, {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int r = 0; r < rings; ++r) {
            uint32_t i = first + uint32_t(s * (rings + 1) + r), j = i + uint32_t(rings + 1);
            b.Quad(i, j, j + 1, i + 1);
        }
    auto body = b.Make("Pumpkin");
    // Smooth normals from the faces; the seam at angle 0 has twin vertices, so copy their normals
    // across to keep the surface unbroken.
    body->RecalculateNormals();
    {
        auto n = body->normals();
        for (int r = 0; r <= rings; ++r) {
            size_t a = size_t(r), z = size_t(segments * (rings + 1) + r);
            glm::vec3 avg = glm::normalize(n[a] + n[z]);
            n[a] = n[z] = avg;
        }
        // The poles: straight up and down.
        for (int s = 0; s <= segments; ++s) {
            n[size_t(s * (rings + 1))] = {0, -1, 0};
            n[size_t(s * (rings + 1) + rings)] = {0, 1, 0};
        }
        body->SetNormals(std::move(n));
    }
    auto stem = Cylinder(radius * 0.1f, radius * 0.35f, 8, true);
    stem->ApplyTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, radius * 0.8f + radius * 0.12f, 0)) *
                         glm::rotate(glm::mat4(1.0f), 0.2f, glm::vec3(0, 0, 1)));
    body->Append(*stem, true);
    return body;
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    segments = AtLeast(segments, 3);
    float h = height * 0.5f;
    Builder b;
    // The side: one flat-ish strip per segment with the normal of the slanted surface.
    float slope = radius / height;
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.0f * kPi * float(s) / float(segments), a1 = 2.0f * kPi * float(s + 1) / float(segments);
        float am = (a0 + a1) * 0.5f;
        auto normalAt = [&](float a) { return glm::normalize(Dir(a) + glm::vec3(0, slope, 0)); };
        uint32_t i0 = b.V(Dir(a0) * radius + glm::vec3(0, -h, 0), normalAt(a0), {float(s) / float(segments), 0});
        uint32_t i1 = b.V(Dir(a1) * radius + glm::vec3(0, -h, 0), normalAt(a1), {float(s + 1) / float(segments), 0});
        uint32_t i2 = b.V({0, h, 0}, normalAt(am), {(float(s) + 0.5f) / float(segments), 1});
        b.Tri(i0, i1, i2);
    }
    Annulus(b, 0.0f, radius, -h, false, segments, 0.0f, 2.0f * kPi);
    return b.Make("Cone");
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = AtLeast(segments, 3);
    sides = AtLeast(sides, 3);
    Builder b;
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * float(s) / float(segments);
        glm::vec3 d = Dir(a);
        for (int k = 0; k <= sides; ++k) {
            float t = 2.0f * kPi * float(k) / float(sides);
            glm::vec3 n = d * std::cos(t) + glm::vec3(0, std::sin(t), 0);
            b.V(d * majorRadius + n * minorRadius, n, {float(s) / float(segments), float(k) / float(sides)});
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            uint32_t i = uint32_t(s * (sides + 1) + k), j = i + uint32_t(sides + 1);
            b.Quad(i, j, j + 1, i + 1);
        }
    return b.Make("Torus");
}

}  // namespace engine::MeshGen
