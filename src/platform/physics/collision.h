// What a solid contact reports to the components of both objects: the other collider, its object and
// body, where they touched and how fast they met. Pointers are valid during the call only.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};   // on the other collider's surface
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from the other collider towards this one
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // its body, or null for a static or transform-driven shape
    // Velocity of the other object's touching point relative to this object, just before the touch:
    // a ball falling at 10 onto a still platform reads (0, 10, 0).
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    const ContactPoint& GetContact(int i) const { return contacts[size_t(i)]; }
};

}  // namespace engine
