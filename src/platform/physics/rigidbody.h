// The moving body of the physics module. A non-kinematic body is moved by the simulation: gravity,
// drag, and sweeps of its sphere colliders against everything else. A kinematic body is moved by
// game code through its transform; its colliders then act on the ball like any other moving shape.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace engine {

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
    ~Rigidbody() override;

    glm::vec3 velocity{0.0f};         // units per second, world
    // Linear damping, applied at every step as v *= 1 / (1 + drag * dt): stable for any drag and
    // any step, and the same drag slows the ball the same way whatever the step. Negative reads as 0.
    float drag = 0.0f;
    bool useGravity = true;
    // A kinematic body is neither pushed nor pulled; its velocity is kept and not applied.
    bool isKinematic = false;
    // World axes along which the simulation never moves the body: no velocity builds up along them,
    // a touch answers only along the free axes, and a shape that sweeps into the body from a frozen
    // direction moves it out along the free axis (the nearer way) instead of pushing it aside.
    glm::bvec3 freezePosition{false};

    glm::vec3 position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorldAccess;
    physics_detail::Slot slot_;
};

}  // namespace engine
