// Position, rotation and scale of a game object relative to its parent, and the derived world values.
// Every GameObject has exactly one Transform; the hierarchy itself is kept by GameObject.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"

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
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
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

    // The values of a fresh copy (Instantiate): a copy has no history yet.
    void CopyLocalFrom(const Transform& other);

    // Motion frames. The physics world opens one at each frame's first step. A transform remembers
    // its local values as they stood when the current motion frame began (back 0) and the one before
    // (back 1), so the world can tell where a collider stood without reading every collider every
    // frame; and it lists the objects whose transform changed in a way that can move their subtree
    // up or down. A turn about the vertical axis under an upright parent cannot: a turning tower is
    // never listed.
    struct Local {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    Local LocalAtFrameStart(int back) const;
    struct Moved {
        ObjectId object;
        bool reparented = false;  // its place in the world jumped: there is no motion to sweep
    };
    // Opens the next motion frame and hands over what moved since the last call. everything is set
    // when too much moved to list (a scene built without steps in between): then all may have moved.
    static void BeginMotionFrame(std::vector<Moved>& moved, bool& everything);
    // Changes are listed from the first call on (the physics world calls it with its first collider).
    static void TrackMoves();
    // The object was put under another parent (GameObject::SetParent).
    void NoteReparented();

private:
    void WillChange(bool keepsHeights);
    bool TurnKeepsHeights(const glm::quat& q) const;

    GameObject* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    uint32_t changedIn_ = 0;  // motion frame of the last change; prev_ and older_ hold for it
    uint32_t listedIn_ = 0;   // motion frame in which the object was last listed as moved
    Local prev_, older_;
};

glm::quat EulerDegrees(const glm::vec3& degrees);  // Z, then X, then Y, as a game editor shows them
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace engine
