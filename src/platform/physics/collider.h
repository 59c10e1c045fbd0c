// Collision shapes of the physics module: the shared material (bounciness and how two of them combine),
// the collider base with its trigger switch, and the sphere, box and mesh shapes. A collider takes
// part in the simulation while its component is enabled and its object active.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct MeshShape;
struct ShapeDesc;
struct Slot {  // a place in the physics world's tables; a copy starts without one
    int index = -1;
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
};
}  // namespace physics_detail

// When two colliders with different modes touch, the later one in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Shared between colliders like an asset: the ball controller changes its ball's bounciness in
// place and every collider that holds the material sees it at once.
struct PhysicMaterial {
    std::string name;
    float bounciness = 0.0f;  // 0 keeps nothing of the approach speed, 1 keeps all of it
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

// The bounciness of a touch between two materials (null reads as the default material).
float CombineBounciness(const PhysicMaterial* a, const PhysicMaterial* b);

class Collider : public Component {
    ENGINE_KIND_LIST(Collider)
public:
    ~Collider() override;

    // A trigger never blocks; it reports OnTriggerEnter once when something starts to overlap it.
    bool isTrigger = false;
    // Null means the default material: no bounce, average combine.
    std::shared_ptr<PhysicMaterial> material;

    // The nearest Rigidbody on this object or above it, if any.
    Rigidbody* attachedRigidbody() const;
    // The point of the shape nearest to position, at the collider's current place (position itself
    // when it lies inside a box or sphere).
    glm::vec3 ClosestPoint(const glm::vec3& position) const;

    // The shape in the collider's own frame with its object's world scale applied (physics internals).
    virtual physics_detail::ShapeDesc Shape(const glm::vec3& scale) const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    // Joining and leaving the simulation. A subclass that overrides these must call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::ShapeDesc;
    friend class PhysicsWorldAccess;
    physics_detail::Slot slot_;
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
    glm::vec3 center{0.0f};
    float radius = 0.5f;  // scaled by the largest of the object's world scale components
    physics_detail::ShapeDesc Shape(const glm::vec3& scale) const override;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    physics_detail::ShapeDesc Shape(const glm::vec3& scale) const override;
};

// Triangles in the object's own frame, following the object's world transform at every step. The
// arrays are copied when set; copies made by Instantiate share that copy, which nobody changes.
// Triangles are solid from both sides; their winding only tells which way is out when the ball
// has sunk into the mesh and must be pushed back.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
    void SetMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices);
    void SetMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint16_t>& indices);
    void SetMesh(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices);
    size_t triangleCount() const;
    physics_detail::ShapeDesc Shape(const glm::vec3& scale) const override;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
    // The triangles at the last non-unit scale they were asked for.
    mutable std::shared_ptr<const physics_detail::MeshShape> scaled_;
    mutable glm::vec3 scaledFor_{1.0f};
};

}  // namespace engine
