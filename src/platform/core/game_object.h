// Game objects: a name, a tag, an active flag, a transform, components and children. The world owns
// root objects; an object owns its children and its components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class Component;
class GameObject;
template <class T>
T* KindCast(Component* c);
GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays,
                        const std::function<bool(const GameObject&)>& keep);
void DontDestroyOnLoad(GameObject* object);

class GameObject final : public Object {
public:
    // Creates an active root object in the world (or a child of parent).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // An object that belongs to no world: templates kept by the resource store, built and copied
    // but never updated. Destroyed with its owner.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    // Moves this object under parent (null: to the world's roots). With worldPositionStays the
    // object keeps its place in the world, otherwise its local values.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A child path such as "revive2/ADLOAD", active or not.
    GameObject* FindChild(std::string_view path) const;
    // The first descendant (depth first) with the name, active or not.
    GameObject* FindDeep(std::string_view name) const;
    bool IsChildOf(const GameObject* ancestor) const;
    bool inWorld() const { return inWorld_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        T* component = new T(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = KindCast<T>(c.get()); t && !IsDying(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = KindCast<T>(c.get()); t && !IsDying(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && inWorld_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && inWorld_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    friend GameObject* Instantiate(const GameObject&, GameObject*, bool, const std::function<bool(const GameObject&)>&);
    friend void DontDestroyOnLoad(GameObject*);
    struct CopyTag {};
    explicit GameObject(std::string name);
    GameObject(const GameObject& from, CopyTag);
    void Attach(Component* component);
    static bool IsDying(const Component* c);
    void UpdateHierarchyActive(bool parentActive, bool inWorld);

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool keepOnLoad_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
