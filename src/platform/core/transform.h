// Position, rotation and scale of a game object relative to its parent, and the derived world values.
// Every GameObject has exactly one Transform; the hierarchy itself is kept by GameObject.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return position_; }
    const glm::quat& localRotation() const { return rotation_; }
    const glm::vec3& localScale() const { return scale_; }
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalPosition(const glm::vec3& p) { position_ = p; }
    void SetLocalRotation(const glm::quat& q) { rotation_ = q; }
    void SetLocalScale(const glm::vec3& s) { scale_ = s; }
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;  // degrees
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees);

    // Rotates by Euler angles in degrees about the local axes (or world axes when world is true).
    void Rotate(const glm::vec3& degrees, bool world = false);
    void Translate(const glm::vec3& delta, bool world = false);

    glm::vec3 forward() const;  // +Z
    glm::vec3 up() const;       // +Y
    glm::vec3 right() const;    // +X

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void CopyLocalFrom(const Transform& other);

private:
    GameObject* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
};

glm::quat EulerDegrees(const glm::vec3& degrees);  // Z, then X, then Y, as a game editor shows them
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace engine
