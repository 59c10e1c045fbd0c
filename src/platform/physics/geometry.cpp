#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

float Dot(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b); }

glm::vec3 NormalFrom(const glm::vec3& centre, const glm::vec3& onShape, const glm::vec3& fallback) {
    glm::vec3 d = centre - onShape;
    float len2 = Dot(d, d);
    if (len2 > 1e-20f) return d / std::sqrt(len2);
    return fallback;
}

glm::vec3 AwayFromMotion(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    float len2 = Dot(d, d);
    return len2 > 1e-20f ? d / std::sqrt(len2) : glm::vec3(0, 1, 0);
}

// First s in [0, 1] at which the point a + s (b - a) is at distance R from c; the start is outside.
bool RayHitsSphere(const glm::vec3& c, float R, const glm::vec3& a, const glm::vec3& b, float& s) {
    glm::vec3 d = b - a;
    glm::vec3 m = a - c;
    float bq = Dot(m, d);
    float cq = Dot(m, m) - R * R;
    if (bq >= 0.0f) return false;  // moving away, or not moving
    if (cq <= 0.0f) {
        // Already at (or, by rounding, just inside) the distance: touching now.
        s = 0.0f;
        return true;
    }
    float dd = Dot(d, d);
    float disc = bq * bq - dd * cq;
    if (disc < 0.0f || dd <= 0.0f) return false;
    float t = (-bq - std::sqrt(disc)) / dd;
    if (t > 1.0f) return false;
    s = std::max(t, 0.0f);
    return true;
}

}  // namespace

Screw Screw::Between(const Pose& a, const Pose& b) {
    Screw m;
    m.from = a;
    m.to = b.q;
    glm::quat dq = glm::normalize(b.q * glm::conjugate(a.q));
    if (dq.w < 0.0f) dq = -dq;  // the short way round
    glm::vec3 v(dq.x, dq.y, dq.z);
    float sinHalf = glm::length(v);
    float angle = 2.0f * std::atan2(sinHalf, dq.w);
    glm::vec3 d = b.p - a.p;
    if (angle < 1e-6f || sinHalf < 1e-9f) {
        m.slide = d;
        return m;
    }
    m.rotates = true;
    m.angle = angle;
    m.axis = v / sinHalf;
    float h = Dot(d, m.axis);
    glm::vec3 w = d - h * m.axis;
    // The offset x of the start from the axis solves (R - I) x = w in the plane across the axis.
    float ca = std::cos(angle) - 1.0f, sa = std::sin(angle);
    glm::vec3 x = (ca * w - sa * glm::cross(m.axis, w)) / (ca * ca + sa * sa);
    m.pivot = a.p - x;
    m.slide = h * m.axis;
    return m;
}

Pose Screw::At(float f) const {
    if (!rotates) return {from.p + f * slide, f >= 1.0f ? to : (f <= 0.0f ? from.q : glm::normalize(glm::slerp(from.q, to, f)))};
    glm::quat r = glm::angleAxis(f * angle, axis);
    return {pivot + r * (from.p - pivot) + f * slide, glm::normalize(r * from.q)};
}

glm::vec3 Screw::PointVelocity(const glm::vec3& worldPoint, float duration) const {
    if (duration <= 0.0f) return glm::vec3(0.0f);
    glm::vec3 v = slide / duration;
    if (rotates) v += glm::cross(axis * (angle / duration), worldPoint - pivot);
    return v;
}

MeshShape BuildMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices, glm::vec3 scale,
                    int* dropped) {
    MeshShape mesh;
    int bad = 0;
    bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    mesh.triangles.reserve(indices.size() / 3);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) {
            ++bad;
            continue;
        }
        Triangle t;
        t.a = vertices[i0] * scale;
        t.b = vertices[i1] * scale;
        t.c = vertices[i2] * scale;
        if (mirrored) std::swap(t.b, t.c);  // a mirror turns the winding, and with it the outside
        glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        float len = glm::length(n);
        float size2 = Dot(t.b - t.a, t.b - t.a) + Dot(t.c - t.a, t.c - t.a);
        if (!(len > 1e-7f * size2) || !std::isfinite(len)) {
            ++bad;
            continue;
        }
        t.n = n / len;
        t.lo = glm::min(t.a, glm::min(t.b, t.c));
        t.hi = glm::max(t.a, glm::max(t.b, t.c));
        if (mesh.triangles.empty()) {
            mesh.lo = t.lo;
            mesh.hi = t.hi;
        } else {
            mesh.lo = glm::min(mesh.lo, t.lo);
            mesh.hi = glm::max(mesh.hi, t.hi);
        }
        mesh.triangles.push_back(t);
    }
    if (dropped) *dropped = bad;
    return mesh;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& q, const glm::vec3& x) {
    glm::vec3 e = q - p;
    float ee = Dot(e, e);
    if (ee <= 0.0f) return p;
    float t = std::clamp(Dot(x - p, e) / ee, 0.0f, 1.0f);
    return p + t * e;
}

glm::vec3 ClosestOnTriangle(const Triangle& t, const glm::vec3& x) {
    // By the Voronoi regions of the vertices, edges and face.
    glm::vec3 ab = t.b - t.a, ac = t.c - t.a, ap = x - t.a;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return t.a;
    glm::vec3 bp = x - t.b;
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return t.b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return t.a + (d1 / (d1 - d3)) * ab;
    glm::vec3 cp = x - t.c;
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return t.c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return t.a + (d2 / (d2 - d6)) * ac;
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return t.b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (t.c - t.b);
    float denom = 1.0f / (va + vb + vc);
    return t.a + ab * (vb * denom) + ac * (vc * denom);
}

glm::vec3 ClosestOnBox(const glm::vec3& half, const glm::vec3& x) { return glm::clamp(x, -half, half); }

glm::vec3 NearestFaceOut(const glm::vec3& half, const glm::vec3& x, float& depth) {
    int axis = 0;
    depth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        float d = half[i] - std::abs(x[i]);
        if (d < depth) {
            depth = d;
            axis = i;
        }
    }
    glm::vec3 n(0.0f);
    n[axis] = x[axis] >= 0.0f ? 1.0f : -1.0f;
    return n;
}

bool SweepSphere(const glm::vec3& centre, float radius, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit) {
    float s;
    if (!RayHitsSphere(centre, radius + r, a, b, s)) return false;
    glm::vec3 at = a + s * (b - a);
    hit.s = s;
    hit.normal = NormalFrom(at, centre, AwayFromMotion(a, b));
    hit.point = centre + hit.normal * radius;
    return true;
}

bool SweepCapsule(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit) {
    // The capsule is the side of a cylinder plus two end spheres; the first entry into any of them.
    glm::vec3 d = b - a, e = q - p, m = a - p;
    float ee = Dot(e, e), md = Dot(m, e), nd = Dot(d, e), dd = Dot(d, d);
    float best = 2.0f;
    if (ee > 0.0f) {
        float qa = dd * ee - nd * nd;
        float qb = ee * Dot(m, d) - nd * md;
        float qc = ee * (Dot(m, m) - r * r) - md * md;
        float tau0 = md / ee;
        if (qc <= 0.0f && tau0 >= 0.0f && tau0 <= 1.0f) {
            // Starting on the side surface (rounding put it a hair inside): a touch now if moving in.
            glm::vec3 radial = m - tau0 * e;
            if (Dot(d, radial) >= 0.0f) return false;
            hit.s = 0.0f;
            hit.point = p + tau0 * e;
            hit.normal = NormalFrom(a, hit.point, AwayFromMotion(a, b));
            return true;
        }
        if (qc > 0.0f && qa > 1e-12f * ee * std::max(dd, 1e-12f)) {
            float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                float s = (-qb - std::sqrt(disc)) / qa;
                if (s >= 0.0f && s <= 1.0f) {
                    float tau = (md + s * nd) / ee;
                    if (tau >= 0.0f && tau <= 1.0f) best = s;
                }
            }
        }
    }
    float s;
    if (RayHitsSphere(p, r, a, b, s) && s < best) best = s;
    if (ee > 0.0f && RayHitsSphere(q, r, a, b, s) && s < best) best = s;
    if (best > 1.0f) return false;
    glm::vec3 at = a + best * d;
    hit.s = best;
    hit.point = ClosestOnSegment(p, q, at);
    hit.normal = NormalFrom(at, hit.point, AwayFromMotion(a, b));
    return true;
}

bool SweepTriangle(const Triangle& t, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit) {
    glm::vec3 d = b - a;
    float dist0 = Dot(a - t.a, t.n);
    float dn = Dot(d, t.n);
    auto overFace = [&](const glm::vec3& onPlane) {
        glm::vec3 c0 = glm::cross(t.b - t.a, onPlane - t.a);
        glm::vec3 c1 = glm::cross(t.c - t.b, onPlane - t.b);
        glm::vec3 c2 = glm::cross(t.a - t.c, onPlane - t.c);
        return Dot(c0, t.n) >= 0.0f && Dot(c1, t.n) >= 0.0f && Dot(c2, t.n) >= 0.0f;
    };
    if (std::abs(dist0) < r && overFace(a - dist0 * t.n)) {
        // Within reach of the face already (callers handle real overlaps; this is rounding).
        float side = dist0 >= 0.0f ? 1.0f : -1.0f;
        if (dn * side >= 0.0f) return false;
        hit.s = 0.0f;
        hit.normal = side * t.n;
        hit.point = a - dist0 * t.n;
        return true;
    }
    // The face: reached first when the sphere meets the plane inside the triangle.
    if (std::abs(dist0) >= r) {
        float side = dist0 > 0.0f ? 1.0f : -1.0f;
        float approach = -dn * side;
        if (approach > 0.0f) {
            float s = (std::abs(dist0) - r) / approach;
            if (s > 1.0f) return false;  // the plane is out of reach, so is the whole triangle
            glm::vec3 centre = a + s * d;
            glm::vec3 onPlane = centre - side * r * t.n;
            if (overFace(onPlane)) {
                hit.s = s;
                hit.normal = side * t.n;
                hit.point = onPlane;
                return true;
            }
        } else {
            return false;  // moving away from (or along) the plane while outside its slab
        }
    }
    // Otherwise an edge or a corner comes first.
    SweepHit best;
    bool any = false;
    const glm::vec3* v[3] = {&t.a, &t.b, &t.c};
    for (int i = 0; i < 3; ++i) {
        SweepHit h;
        if (SweepCapsule(*v[i], *v[(i + 1) % 3], a, b, r, h) && (!any || h.s < best.s)) {
            best = h;
            any = true;
        }
    }
    if (any) hit = best;
    return any;
}

bool SweepBox(const glm::vec3& half, const glm::vec3& a, const glm::vec3& b, float r, SweepHit& hit) {
    // Enter the box grown by r on every side, then look at which region of the box that entry lies
    // beside: a face, or an edge or corner where the grown box has rounded edges.
    glm::vec3 d = b - a;
    glm::vec3 grown = half + glm::vec3(r);
    float tmin = 0.0f, tmax = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(a[i]) > grown[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-grown[i] - a[i]) * inv, t2 = (grown[i] - a[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    glm::vec3 p = a + tmin * d;
    int outside = 0;
    glm::vec3 sign(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (p[i] > half[i]) {
            ++outside;
            sign[i] = 1.0f;
        } else if (p[i] < -half[i]) {
            ++outside;
            sign[i] = -1.0f;
        }
    }
    if (outside <= 1) {
        hit.point = ClosestOnBox(half, p);
        hit.normal = NormalFrom(p, hit.point, AwayFromMotion(a, b));
        if (Dot(d, hit.normal) >= 0.0f) return false;  // a start on the surface, moving off it
        hit.s = tmin;
        return true;
    }
    // Edge or corner region: the rounded edges that meet there.
    bool any = false;
    SweepHit best;
    for (int k = 0; k < 3; ++k) {
        // The edge along axis k through the corner given by the other axes' signs.
        int i = (k + 1) % 3, j = (k + 2) % 3;
        if (sign[i] == 0.0f || sign[j] == 0.0f) continue;
        if (outside == 2 && sign[k] != 0.0f) continue;
        glm::vec3 e0, e1;
        e0[i] = e1[i] = sign[i] * half[i];
        e0[j] = e1[j] = sign[j] * half[j];
        e0[k] = -half[k];
        e1[k] = half[k];
        SweepHit h;
        if (SweepCapsule(e0, e1, a, b, r, h) && (!any || h.s < best.s)) {
            best = h;
            any = true;
        }
    }
    if (any) {
        hit = best;
        hit.point = ClosestOnBox(half, a + hit.s * d);
    }
    return any;
}

}  // namespace engine::physics_detail
