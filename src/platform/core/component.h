// Components: the behaviour attached to game objects, with the hooks the engine calls, and routines
// (coroutines) that run on them across frames.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays);

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine now until its first wait; it then resumes once a frame after Update while this
    // component's object is active, and ends when the object is destroyed or deactivated.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // A copy for Instantiate: every component class declares it with ENGINE_COMPONENT.
    virtual Component* Clone() const = 0;
    virtual const char* TypeName() const = 0;

    // Hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}

protected:
    Component() = default;
    Component(const Component& other);

private:
    friend class GameObject;
    friend class World;
    friend GameObject* Instantiate(const GameObject&, GameObject*, bool);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    size_t listIndex_ = SIZE_MAX;  // position in the world's component list
};

}  // namespace engine

// Declares the copy and the type name every component needs. Put it first in the class body.
#define ENGINE_COMPONENT(Class)                                                          \
public:                                                                                  \
    static constexpr const char* StaticTypeName = #Class;                                \
    ::engine::Component* Clone() const override { return new Class(*this); }             \
    const char* TypeName() const override { return #Class; }                             \
                                                                                         \
public:

#include "platform/core/game_object.h"

template <class T>
T* engine::Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
