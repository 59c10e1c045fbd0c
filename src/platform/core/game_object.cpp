#include "platform/core/game_object.h"

#include <cassert>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::GameObject(const GameObject& from, CopyTag)
    : Object(from), name(from.name), tag(from.tag), transform_(this), activeSelf_(from.activeSelf_) {
    transform_.CopyLocalFrom(from.transform_);
}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its object.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
        raw->UpdateHierarchyActive(parent->activeInHierarchy_, parent->inWorld_);
    } else {
        World::Get().AddRoot(std::move(object));
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

bool GameObject::IsDying(const Component* c) { return c->destroying_; }

void GameObject::Attach(Component* component) {
    // A class without ENGINE_COMPONENT would pass for its parent class in every type test.
    assert(detail::TypeOfKind(component->kind()) && *detail::TypeOfKind(component->kind()) == typeid(*component));
    component->owner_ = this;
    components_.emplace_back(component);
    if (inWorld_) World::Get().Register(component);
    if (activeInHierarchy_) World::Get().Activate(component);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateHierarchyActive(parentActive, inWorld_);
}

void GameObject::UpdateHierarchyActive(bool parentActive, bool inWorld) {
    bool enteringWorld = inWorld && !inWorld_;
    inWorld_ = inWorld;
    if (enteringWorld)
        for (auto& c : components_) World::Get().Register(c.get());
    bool now = activeSelf_ && parentActive && inWorld && !destroying_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed && now) World::Get().OnHierarchyActivated(this);
    if (changed && !now) World::Get().OnHierarchyDeactivated(this);
    // Walk a stable copy: a hook may add or move children.
    std::vector<GameObject*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    for (GameObject* k : kids)
        if (k->parent_ == this) k->UpdateHierarchyActive(activeInHierarchy_, inWorld_);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: an object cannot become a child of its own subtree: " + name);
        return;
    }
    if (!parent_ && !inWorld_) {
        Log::Error("SetParent: a detached template root cannot be moved: " + name);
        return;
    }
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    std::unique_ptr<GameObject> self = World::Get().Detach(this);
    parent_ = newParent;
    transform_.NoteReparented();
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        World::Get().roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        transform_.SetLocalScale(scale / parentScale);
    }
    UpdateHierarchyActive(newParent ? newParent->activeInHierarchy_ : true, newParent ? newParent->inWorld_ : true);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part && !c->destroying_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDeep(std::string_view n) const {
    for (auto& c : children_) {
        if (c->name == n && !c->destroying_) return c.get();
        if (GameObject* g = c->FindDeep(n)) return g;
    }
    return nullptr;
}

}  // namespace engine
