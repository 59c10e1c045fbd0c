/*
 * Gives a mesh filter its private mesh on demand, and reads the first material and the world-space
 * box from whatever is set at the time of the call.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh_) return nullptr;
    if (!ownsCopy_) {
        sharedMesh_ = std::make_shared<Mesh>(*sharedMesh_);
        ownsCopy_ = true;
    }
    return sharedMesh_.get();
}

const std::shared_ptr<Material>& MeshRenderer::material() const {
    // The method returns a reference, so the empty list needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) { materials_.assign(1, std::move(material)); }

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Bounds{transform().position(), glm::vec3(0.0f)};
    return filter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
