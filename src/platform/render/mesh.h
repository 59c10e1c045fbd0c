// Triangle meshes: vertex positions, normals, texture coordinates and one index list per submesh,
// readable and replaceable by game code (the pole clipper cuts them). The renderer uploads a mesh
// again only after it changed, and never in headless runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct GpuMesh;  // the renderer's side of a mesh

// An axis-aligned box by centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void Encapsulate(const glm::vec3& p);
    // The box around this box after a transform (its eight corners).
    Bounds Transformed(const glm::mat4& m) const;
    static Bounds MinMax(const glm::vec3& min, const glm::vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    ~Mesh();
    // A copy has the same arrays and no GPU side of its own yet.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    // Reading gives the current arrays; every Set replaces one array and marks the mesh changed.
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    void SetVertices(std::vector<glm::vec3> v);
    // Normals and uv may be empty; otherwise they must match the vertex count when drawn (a mismatch
    // is drawn with default normals or uv and logged once).
    void SetNormals(std::vector<glm::vec3> n);
    void SetUV(std::vector<glm::vec2> uv);

    // Triangles (three indices each). triangles() is every submesh's list joined, as a cutter wants.
    int subMeshCount() const { return int(submeshes_.size()); }
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    std::vector<uint32_t> triangles() const;
    // Replaces one submesh's list (submesh 0 with SetTriangles(list) leaves a single submesh).
    void SetTriangles(std::vector<uint32_t> indices, int submesh);
    void SetTriangles(std::vector<uint32_t> indices);

    void Clear();
    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const;

    // Smooth normals from the triangles (area weighted); vertices shared by faces are averaged.
    void RecalculateNormals();
    // Applies a matrix to positions and normals (generators use it to place parts).
    void ApplyTransform(const glm::mat4& m);
    // Appends another mesh's arrays and triangles to submesh 0 (or as a new submesh).
    void Append(const Mesh& other, bool asNewSubmesh = false);

    const Bounds& bounds() const;

    // Checks the arrays the way the renderer needs them; false with the reason when they do not fit.
    bool Validate(std::string* why = nullptr) const;

    // Renderer side: the version grows with every change; the renderer keeps the version it uploaded.
    uint64_t version() const { return version_; }
    bool needsUpload() const { return uploadedVersion_ != version_; }
    void MarkUploaded() const { uploadedVersion_ = version_; }
    std::shared_ptr<GpuMesh>& gpu() const { return gpu_; }

private:
    void Changed();

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<std::vector<uint32_t>> submeshes_{1};
    uint64_t version_ = 1;
    mutable uint64_t uploadedVersion_ = 0;
    mutable bool boundsDirty_ = true;
    mutable Bounds bounds_;
    mutable std::shared_ptr<GpuMesh> gpu_;
};

}  // namespace engine
