#include "tower/MeshClipFunctions.h"

#include <cmath>
#include <limits>

#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

constexpr double kOnPlane = 1e-10;      // a point this close to the plane lies on it
constexpr double kSamePoint = 1e-10;    // crossing points this close per coordinate are one point
constexpr double kSameCorner = 1e-10;   // mesh points whose squared distance is below this are one corner

bool SameCorner(const glm::vec3& a, const glm::vec3& b) {
    const glm::dvec3 d = glm::dvec3(a) - glm::dvec3(b);
    return glm::dot(d, d) < kSameCorner;
}

bool SamePoint(const glm::vec3& a, const glm::vec3& b) {
    return std::fabs(double(a.x) - b.x) < kSamePoint && std::fabs(double(a.y) - b.y) < kSamePoint &&
           std::fabs(double(a.z) - b.z) < kSamePoint;
}

// Which of the three corners a world point is: 0, 1, 2, or -1 for none.
int CornerOf(const glm::vec3& p, const glm::vec3 (&corners)[3]) {
    for (int k = 0; k < 3; ++k)
        if (SameCorner(p, corners[k])) return k;
    return -1;
}

}  // namespace

// ---- Line ----------------------------------------------------------------------------------------

bool Line::getColide(float Y, glm::vec3& point, float& t) const {
    const double ds = double(_v0.y) - Y, dt = double(_v1.y) - Y;
    if (std::fabs(ds) >= kOnPlane && std::fabs(dt) >= kOnPlane && ds * dt < 0.0) {
        const double k = (double(Y) - _v0.y) / (double(_v1.y) - _v0.y);
        t = float(k);
        point = glm::vec3(float(_v0.x + k * (double(_v1.x) - _v0.x)), Y, float(_v0.z + k * (double(_v1.z) - _v0.z)));
        return true;
    }
    point = glm::vec3(0.0f);
    t = 0.0f;
    return false;
}

glm::vec3 Line::commonVec3(const Line& other) const {
    if (SameCorner(_v0, other._v0) || SameCorner(_v0, other._v1)) return _v0;
    if (SameCorner(_v1, other._v0) || SameCorner(_v1, other._v1)) return _v1;
    // Two edges of one triangle always share a corner; a point that matches no corner makes the
    // caller leave a degenerate triangle as it is.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return glm::vec3(nan);
}

glm::vec3 Line::getAnOtherPoint(const glm::vec3& p) const { return SameCorner(_v0, p) ? _v1 : _v0; }

// ---- M_Plane -------------------------------------------------------------------------------------

ContactInfo M_Plane::getContactInfo(const glm::vec3& P, const glm::vec3& Q, const glm::vec3& R) const {
    const glm::quat inv = glm::inverse(rotation);
    const glm::vec3 world[3] = {P, Q, R};
    const glm::vec3 local[3] = {inv * P, inv * Q, inv * R};
    ContactInfo info;
    std::vector<glm::vec3> planePoints;  // crossing points in plane space, to drop repeats
    for (int e = 0; e < 3; ++e) {
        const int a = e, b = (e + 1) % 3;
        glm::vec3 point;
        float t;
        if (!Line(local[a], local[b]).getColide(Y, point, t)) continue;
        bool repeated = false;
        for (const glm::vec3& seen : planePoints) repeated = repeated || SamePoint(seen, point);
        if (repeated) continue;
        planePoints.push_back(point);
        const Line edge(world[a], world[b]);
        info._collideInfos.emplace_back(edge, rotation * point);
        info.Ks.emplace_back(edge, t);
    }
    return info;
}

// ---- MeshClipFunctions ---------------------------------------------------------------------------

void MeshClipFunctions::SetPlane(float y, const glm::quat& rotation) { _CutPlane = M_Plane{y, rotation}; }

void MeshClipFunctions::Update() {
    if (!_CutPlane) return;
    const M_Plane plane = *_CutPlane;
    _CutPlane.reset();
    Cut(plane);
}

bool MeshClipFunctions::Cut(const M_Plane& plane) {
    // The marker of the cutting plane, when the scene has one, shows where the cut went.
    if (engine::GameObject* marker = engine::Find("Plane")) {
        marker->transform().SetPosition(plane.rotation * glm::vec3(0.0f, plane.Y, 0.0f));
        marker->transform().SetRotation(plane.rotation);
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return false;
    // Our own copy: the pole template's mesh is shared by every other segment.
    engine::Mesh* mesh = filter->mesh();
    return CutMesh(*mesh, transform().localToWorldMatrix(), plane);
}

bool MeshClipFunctions::CutMesh(engine::Mesh& mesh, const glm::mat4& toWorld, const M_Plane& plane) {
    std::vector<glm::vec3> vertices = mesh.vertices();
    const std::vector<uint32_t> input = mesh.triangles();
    std::vector<glm::vec2> uv = mesh.uv();
    std::vector<glm::vec3> normals = mesh.normals();
    const size_t originalCount = vertices.size();
    // Arrays that do not match the vertices are not interpolated; they are left as they were.
    const bool hasUV = !uv.empty() && uv.size() == originalCount;
    const bool hasNormals = !normals.empty() && normals.size() == originalCount;
    const glm::mat4 toLocal = glm::inverse(toWorld);
    auto worldOf = [&](uint32_t v) { return glm::vec3(toWorld * glm::vec4(vertices[v], 1.0f)); };
    auto localOf = [&](const glm::vec3& w) { return glm::vec3(toLocal * glm::vec4(w, 1.0f)); };

    // Split pass. Writing the grown list as we go gives the same list as inserting in place: the
    // position of a triangle in the grown list is the length written so far.
    std::vector<uint32_t> grown;
    grown.reserve(input.size() + input.size() / 2);
    for (size_t j = 0; j + 2 < input.size(); j += 3) {
        const uint32_t idx[3] = {input[j], input[j + 1], input[j + 2]};
        const bool valid = idx[0] < originalCount && idx[1] < originalCount && idx[2] < originalCount;
        if (!valid || grown.size() >= kSplitLimit) {
            grown.insert(grown.end(), idx, idx + 3);
            continue;
        }
        const glm::vec3 corners[3] = {worldOf(idx[0]), worldOf(idx[1]), worldOf(idx[2])};
        const ContactInfo info = plane.getContactInfo(corners[0], corners[1], corners[2]);
        if (!info.hasCollide()) {
            grown.insert(grown.end(), idx, idx + 3);
            continue;
        }
        // One new vertex per crossed edge, interpolated from the edge's corners.
        uint32_t added[2];
        for (int e = 0; e < 2; ++e) {
            const Line& edge = info._collideInfos[size_t(e)].first;
            const float t = info.Ks[size_t(e)].second;
            added[e] = uint32_t(vertices.size());
            vertices.push_back(localOf(info._collideInfos[size_t(e)].second));
            const int c0 = CornerOf(edge._v0, corners), c1 = CornerOf(edge._v1, corners);
            const uint32_t v0 = idx[c0 < 0 ? 0 : c0], v1 = idx[c1 < 0 ? 0 : c1];
            if (hasUV) uv.push_back(uv[v0] + t * (uv[v1] - uv[v0]));
            if (hasNormals) normals.push_back(normals[v0] + t * (normals[v1] - normals[v0]));
        }
        const uint32_t U = added[0], W = added[1];
        const Line& F = info._collideInfos[0].first;
        const Line& G = info._collideInfos[1].first;
        const glm::vec3 shared = F.commonVec3(G);
        const int s = CornerOf(shared, corners);
        const int o = CornerOf(F.getAnOtherPoint(shared), corners);
        const uint32_t a = idx[0], b = idx[1], c = idx[2];
        if (s == 0) {
            const uint32_t X = o == 1 ? U : W, Y = o == 2 ? U : W;
            grown.insert(grown.end(), {a, X, Y, X, b, c, c, Y, X});
        } else if (s == 1) {
            const uint32_t X = o == 0 ? U : W, Y = o == 2 ? U : W;
            grown.insert(grown.end(), {a, X, Y, Y, X, b, a, Y, c});
        } else if (s == 2) {
            const uint32_t X = o == 0 ? U : W, Y = o == 1 ? U : W;
            grown.insert(grown.end(), {a, b, Y, X, Y, c, X, a, Y});
        } else {
            grown.insert(grown.end(), idx, idx + 3);  // the two new vertices stay unreferenced
        }
    }

    // Keep pass: a triangle goes with its corner farthest from the plane (the first on ties).
    const size_t count = vertices.size();
    std::vector<uint32_t> kept;
    kept.reserve(grown.size());
    for (size_t i = 0; i + 2 < grown.size(); i += 3) {
        if (grown[i] >= count || grown[i + 1] >= count || grown[i + 2] >= count) continue;
        float best = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float h = plane.heightOf(worldOf(grown[i + size_t(k)]));
            if (k == 0 || std::fabs(h) > std::fabs(best)) best = h;
        }
        if (best > 0.0f) kept.insert(kept.end(), grown.begin() + long(i), grown.begin() + long(i) + 3);
    }
    if (kept.empty()) return false;

    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(kept));
    if (hasUV) mesh.SetUV(std::move(uv));
    if (hasNormals) mesh.SetNormals(std::move(normals));
    return true;
}

}  // namespace game
