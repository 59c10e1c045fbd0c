// Components: the behaviour attached to game objects, with the hooks the engine calls, and routines
// (coroutines) that run on them across frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component_list.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class ComponentList;
struct Collision;
GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays,
                        const std::function<bool(const GameObject&)>& keep);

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
    // The number of the component's class (ENGINE_COMPONENT): type tests go by it (KindCast).
    virtual uint32_t kind() const = 0;

    // The frame hooks a class overrides (ENGINE_COMPONENT works it out): the world walks only the
    // components that have something to do in a phase.
    enum Hook : unsigned { kStart = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
    virtual unsigned hooks() const = 0;
    // The list of its kind that the component joins while enabled (cameras, renderers, buttons), or
    // none.
    virtual ComponentList* kindList() const { return nullptr; }
    // Components compare by this in every list: the order in which they were made.
    uint64_t creationSeq() const { return seq_; }
    // The creation order the next component will take.
    static uint64_t nextCreationSeq();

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
    Component();
    Component(const Component& other);

private:
    friend class GameObject;
    friend class World;
    friend GameObject* Instantiate(const GameObject&, GameObject*, bool, const std::function<bool(const GameObject&)>&);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool startedRoutines_ = false;  // whether there can be routines of its own to stop
    size_t listIndex_ = SIZE_MAX;  // position in the world's component list
    uint64_t seq_;
};

namespace detail {
// A number for a component class of its own, from 1 on; type is its class, so that a component of a
// class that forgot ENGINE_COMPONENT is caught when it is added.
uint32_t NewKind(const std::type_info& type);
const std::type_info* TypeOfKind(uint32_t kind);

// Where the T part of a component of each kind lies, from the component's address: worked out with a
// dynamic_cast the first time a component of that kind is tested against T, then looked up.
inline constexpr ptrdiff_t kKindUnknown = PTRDIFF_MIN, kKindIsNot = PTRDIFF_MIN + 1;
template <class T>
std::vector<ptrdiff_t>& KindAnswers() {
    static std::vector<ptrdiff_t> answers;
    return answers;
}

// Which of the frame hooks T overrides: the type of &T::Update is Component's own unless some class
// on the way down declares one.
template <class M>
constexpr unsigned HookIf(M, unsigned bit) {
    return std::is_same_v<M, void (Component::*)()> ? 0u : bit;
}
}  // namespace detail

}  // namespace engine

// Declares the copy and the type name every component needs. Put it first in the class body.
#define ENGINE_COMPONENT(Class)                                                          \
public:                                                                                  \
    [[maybe_unused]] static constexpr const char* StaticTypeName = #Class;               \
    static uint32_t StaticKind() {                                                       \
        static const uint32_t kind = ::engine::detail::NewKind(typeid(Class));           \
        return kind;                                                                     \
    }                                                                                    \
    ::engine::Component* Clone() const override { return new Class(*this); }             \
    const char* TypeName() const override { return #Class; }                             \
    uint32_t kind() const override { return StaticKind(); }                              \
    unsigned hooks() const override {                                                    \
        return ::engine::detail::HookIf(&Class::Start, kStart) |                  \
               ::engine::detail::HookIf(&Class::Update, kUpdate) |                \
               ::engine::detail::HookIf(&Class::LateUpdate, kLateUpdate) |        \
               ::engine::detail::HookIf(&Class::OnGUI, kOnGUI);                   \
    }                                                                                    \
                                                                                         \
public:

#include "platform/core/game_object.h"

// The component as a T (a component class or an interface it implements), or null: a type test by the
// component's kind, not by a walk of the class tree.
template <class T>
T* engine::KindCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        std::vector<ptrdiff_t>& answers = detail::KindAnswers<std::remove_cv_t<T>>();
        const uint32_t k = c->kind();
        if (k >= answers.size()) answers.resize(k + 1, detail::kKindUnknown);
        ptrdiff_t& at = answers[k];
        if (at == detail::kKindUnknown) {
            T* t = dynamic_cast<T*>(c);
            at = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : detail::kKindIsNot;
        }
        return at == detail::kKindIsNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + at);
    }
}

template <class T>
T* engine::Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
