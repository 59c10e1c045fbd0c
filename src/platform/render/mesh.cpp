#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

void Bounds::Encapsulate(const glm::vec3& p) {
    glm::vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    *this = MinMax(lo, hi);
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    // The half sizes of the transformed box: the absolute matrix applied to the half sizes.
    glm::mat3 a(m);
    for (int i = 0; i < 3; ++i) a[i] = glm::abs(a[i]);
    return {c, a * extents};
}

Mesh::~Mesh() = default;

Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_), submeshes_(o.submeshes_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uv_ = o.uv_;
    submeshes_ = o.submeshes_;
    Changed();
    return *this;
}

void Mesh::Changed() {
    ++version_;
    boundsDirty_ = true;
}

void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    Changed();
}
void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    Changed();
}
void Mesh::SetUV(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    Changed();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[size_t(submesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) {
        Log::Error("mesh " + name + ": no submesh " + std::to_string(submesh));
        return;
    }
    if (submesh >= subMeshCount()) submeshes_.resize(size_t(submesh) + 1);
    submeshes_[size_t(submesh)] = std::move(indices);
    Changed();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
    submeshes_.assign(1, std::move(indices));
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    submeshes_.assign(1, {});
    Changed();
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes_) n += s.size() / 3;
    return n;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
    for (auto& s : submeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
            // Faces wind clockwise seen from their front, so this cross product points out of them.
            glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (auto& v : n) {
        float len = glm::length(v);
        v = len > 1e-12f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(n);
    Changed();
}

void Mesh::ApplyTransform(const glm::mat4& m) {
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (auto& v : vertices_) v = glm::vec3(m * glm::vec4(v, 1.0f));
    for (auto& n : normals_) {
        glm::vec3 t = nm * n;
        float len = glm::length(t);
        n = len > 1e-12f ? t / len : n;
    }
    // A mirroring matrix turns faces inside out; swap two corners so they still face outwards.
    if (glm::determinant(glm::mat3(m)) < 0.0f)
        for (auto& s : submeshes_)
            for (size_t i = 0; i + 2 < s.size(); i += 3) std::swap(s[i + 1], s[i + 2]);
    Changed();
}

void Mesh::Append(const Mesh& o, bool asNewSubmesh) {
    uint32_t base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), o.vertices_.begin(), o.vertices_.end());
    // When only one side has normals or uv, the other side's vertices get defaults so the arrays stay
    // in step with the vertices.
    if (!normals_.empty() || !o.normals_.empty()) {
        normals_.resize(base, glm::vec3(0, 1, 0));
        if (o.normals_.empty())
            normals_.resize(vertices_.size(), glm::vec3(0, 1, 0));
        else
            normals_.insert(normals_.end(), o.normals_.begin(), o.normals_.end());
    }
    if (!uv_.empty() || !o.uv_.empty()) {
        uv_.resize(base, glm::vec2(0.0f));
        if (o.uv_.empty())
            uv_.resize(vertices_.size(), glm::vec2(0.0f));
        else
            uv_.insert(uv_.end(), o.uv_.begin(), o.uv_.end());
    }
    std::vector<uint32_t> added;
    for (auto& s : o.submeshes_)
        for (uint32_t i : s) added.push_back(i + base);
    if (asNewSubmesh && !(submeshes_.size() == 1 && submeshes_[0].empty()))
        submeshes_.push_back(std::move(added));
    else
        submeshes_[0].insert(submeshes_[0].end(), added.begin(), added.end());
    Changed();
}

const Bounds& Mesh::bounds() const {
    if (boundsDirty_) {
        if (vertices_.empty()) {
            bounds_ = Bounds();
        } else {
            glm::vec3 lo = vertices_[0], hi = vertices_[0];
            for (auto& v : vertices_) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            bounds_ = Bounds::MinMax(lo, hi);
        }
        boundsDirty_ = false;
    }
    return bounds_;
}

bool Mesh::Validate(std::string* why) const {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n)
        return fail(std::to_string(normals_.size()) + " normals for " + std::to_string(n) + " vertices");
    if (!uv_.empty() && uv_.size() != n)
        return fail(std::to_string(uv_.size()) + " uv for " + std::to_string(n) + " vertices");
    for (size_t s = 0; s < submeshes_.size(); ++s) {
        if (submeshes_[s].size() % 3 != 0) return fail("submesh " + std::to_string(s) + " is not whole triangles");
        for (uint32_t i : submeshes_[s])
            if (i >= n) return fail("submesh " + std::to_string(s) + " refers to vertex " + std::to_string(i));
    }
    return true;
}

}  // namespace engine
