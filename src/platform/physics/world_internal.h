// Internals of the physics module shared by its own sources: the shape description colliders hand to
// the simulation, world poses read from transforms, and the registration of colliders and bodies.
// Nothing outside src/platform/physics includes this.
#pragma once

#include <memory>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "platform/physics/rigidbody.h"

namespace engine {

class PhysicsWorldAccess {
public:
    static physics_detail::Slot& slot(Collider& c) { return c.slot_; }
    static physics_detail::Slot& slot(Rigidbody& r) { return r.slot_; }
};

namespace physics_detail {

struct ShapeDesc {
    enum class Kind { Sphere, Box, Mesh };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};  // sphere and box, in the collider's own frame, scaled
    glm::vec3 half{0.0f};    // box
    float radius = 0.0f;     // sphere
    const MeshShape* mesh = nullptr;
    std::shared_ptr<const MeshShape> keep;  // holds the triangles while the simulation uses them
    glm::vec3 lo{0.0f}, hi{0.0f};           // bounds in the collider's own frame
};

// A transform's place in the world without building matrices: position, rotation and scale.
struct WorldXform {
    Pose pose;
    glm::vec3 scale{1.0f};
};
WorldXform Compose(const WorldXform& parent, const Transform& local);
WorldXform WorldOf(const Transform& t);

// Closest point of a shape to x, both in the shape's frame.
glm::vec3 ClosestLocal(const ShapeDesc& shape, const glm::vec3& x);

void AddCollider(Collider* c);
void RemoveCollider(Collider* c);
void ColliderShapeChanged(Collider* c);
void AddBody(Rigidbody* rb);
void RemoveBody(Rigidbody* rb);

}  // namespace physics_detail
}  // namespace engine
