/*
 * Registers a body with the simulation when it is enabled and removes it when disabled or
 * destroyed; position comes from the transform.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/world_internal.h"

namespace engine {

Rigidbody::~Rigidbody() { physics_detail::RemoveBody(this); }

glm::vec3 Rigidbody::position() const { return gameObject() ? transform().position() : glm::vec3(0.0f); }

void Rigidbody::OnEnable() { physics_detail::AddBody(this); }
void Rigidbody::OnDisable() { physics_detail::RemoveBody(this); }

}  // namespace engine
