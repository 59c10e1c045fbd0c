// The components that put a mesh on screen: MeshFilter holds the object's mesh, MeshRenderer its
// material list (material i draws submesh i). Materials and meshes are shared by pointer: copies made
// by Instantiate share them with the original.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh_(std::move(mesh)) {}
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh_(other.sharedMesh_) {}

    // The mesh as it is shared with other objects.
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    // This object's own mesh: on first use the shared mesh is copied, so changing it (cutting the pole)
    // leaves the other users alone. Null when there is no mesh.
    Mesh* mesh();

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool ownsCopy_ = false;
};

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
    ENGINE_KIND_LIST(MeshRenderer)
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetMaterial(std::move(material)); }

    // The first material, and the whole list. More materials than submeshes draw the last submesh
    // again; a null material draws magenta, so a missing scene reference shows.
    const std::shared_ptr<Material>& material() const;
    void SetMaterial(std::shared_ptr<Material> material);  // the list becomes this one material
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }

    // Among transparent objects at the same queue, higher orders draw later (on top).
    int sortingOrder = 0;

    // World-space box of the mesh (empty without a MeshFilter or mesh).
    Bounds bounds() const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace engine
