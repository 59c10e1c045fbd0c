#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/time.h"

namespace engine {
namespace {
std::map<std::string, SceneManager::Builder>& Scenes() {
    static std::map<std::string, SceneManager::Builder> scenes;
    return scenes;
}

template <class F>
void ForEachInSubtree(GameObject* object, F&& f) {
    f(object);
    std::vector<GameObject*> kids;
    for (auto& c : object->children()) kids.push_back(c.get());
    for (GameObject* k : kids) ForEachInSubtree(k, f);
}

GameObject* FindActive(GameObject* at, std::string_view name) {
    if (!at->activeInHierarchy()) return nullptr;
    if (at->name == name) return at;
    for (auto& c : at->children())
        if (GameObject* g = FindActive(c.get(), name)) return g;
    return nullptr;
}

GameObject* FindTagged(GameObject* at, std::string_view tag) {
    if (!at->activeInHierarchy()) return nullptr;
    if (at->tag == tag) return at;
    for (auto& c : at->children())
        if (GameObject* g = FindTagged(c.get(), tag)) return g;
    return nullptr;
}

using Keep = std::function<bool(const GameObject&)>;

// Reserves an identity for every object and component of the subtree that the copy will take.
void ReserveCopies(const GameObject& original, const Keep& keep) {
    detail::ReserveCopyOf(original);
    for (auto& c : original.components()) detail::ReserveCopyOf(*c);
    for (auto& child : original.children())
        if (!keep || keep(*child)) ReserveCopies(*child, keep);
}
}  // namespace

World& World::Get() {
    static World world;
    return world;
}

void World::SetHook(Phase phase, const std::string& name, Hook hook) {
    auto& list = hooks_[int(phase)];
    auto it = std::find_if(list.begin(), list.end(), [&](const HookEntry& e) { return e.name == name; });
    if (it != list.end()) {
        if (hook)
            it->hook = std::move(hook);
        else
            list.erase(it);
    } else if (hook) {
        list.push_back({name, std::move(hook)});
    }
}

void World::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(object));
    raw->UpdateHierarchyActive(true, true);
}

std::unique_ptr<GameObject> World::Detach(GameObject* object) {
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<GameObject> out = std::move(*it);
            list.erase(it);
            return out;
        }
    }
    return nullptr;
}

void World::Register(Component* c) {
    if (c->listIndex_ != SIZE_MAX) return;
    c->listIndex_ = components_.size();
    components_.push_back(c);
}

void World::Unregister(Component* c) {
    if (c->listIndex_ == SIZE_MAX) return;
    components_[c->listIndex_] = nullptr;
    c->listIndex_ = SIZE_MAX;
    ++componentHoles_;
}

void World::Activate(Component* c) {
    if (batchDepth_ > 0) {
        pendingActivation_.push_back(c);
        return;
    }
    if (!c->owner_ || !c->owner_->activeInHierarchy_ || c->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have deactivated the object or disabled the component.
    if (c->enabled_ && !c->enableCalled_ && c->owner_ && c->owner_->activeInHierarchy_ && !c->destroying_) {
        Listed(c, true);
        c->OnEnable();
    }
}

void World::Listed(Component* c, bool on) {
    c->enableCalled_ = on;
    unsigned hooks = c->hooks();
    auto follow = [&](ComponentList& list, bool member) {
        if (!member) return;
        if (on)
            list.Add(c);
        else
            list.Remove(c);
    };
    follow(starting_, !c->started_ || !on);
    follow(updating_, hooks & Component::kUpdate);
    follow(lateUpdating_, hooks & Component::kLateUpdate);
    follow(drawingGUI_, hooks & Component::kOnGUI);
    if (ComponentList* kind = c->kindList()) follow(*kind, true);
}

void World::OnHierarchyActivated(GameObject* object) {
    if (batchDepth_ > 0) {  // no hook runs before the batch closes
        for (auto& c : object->components_) pendingActivation_.push_back(c.get());
        return;
    }
    std::vector<Ref<Component>> list;
    for (auto& c : object->components_) list.push_back(c.get());
    for (auto& ref : list)
        if (Component* c = ref.get()) Activate(c);
}

void World::OnHierarchyDeactivated(GameObject* object) {
    std::vector<Ref<Component>> list;
    for (auto& c : object->components_) list.push_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.get();
        if (!c) continue;
        c->StopAllCoroutines();
        if (c->enableCalled_) {
            Listed(c, false);
            c->OnDisable();
        }
    }
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Activation may create more objects; those activate at once (no batch is open).
    std::vector<Ref<Component>> pending;
    pending.swap(pendingActivation_);
    for (auto& ref : pending)
        if (Component* c = ref.get()) Activate(c);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    return Instantiate(original, parent, worldPositionStays, Keep());
}

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays, const Keep& keep) {
    World& world = World::Get();
    std::unique_ptr<GameObject> copy;
    {
        detail::RemapScope scope;
        ReserveCopies(original, keep);
        // The copy takes the identities reserved above: build it node by node.
        auto copyNode = [&](auto& self, const GameObject& from) -> std::unique_ptr<GameObject> {
            std::unique_ptr<GameObject> to(new GameObject(from, GameObject::CopyTag{}));
            to->components_.reserve(from.components().size());
            to->children_.reserve(from.children().size());
            for (auto& c : from.components()) {
                if (c->destroying_) continue;
                Component* clone = c->Clone();
                clone->owner_ = to.get();
                to->components_.emplace_back(clone);
            }
            for (auto& child : from.children()) {
                if (child->destroying_ || (keep && !keep(*child))) continue;
                std::unique_ptr<GameObject> k = self(self, *child);
                k->parent_ = to.get();
                to->children_.push_back(std::move(k));
            }
            return to;
        };
        copy = copyNode(copyNode, original);
    }

    GameObject* raw = copy.get();
    glm::vec3 pos = original.transform().position();
    glm::quat rot = original.transform().rotation();
    world.BeginBatch();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
        if (worldPositionStays) {
            raw->transform().SetPosition(pos);
            raw->transform().SetRotation(rot);
        }
        raw->UpdateHierarchyActive(parent->activeInHierarchy_, parent->inWorld_);
    } else {
        if (worldPositionStays || original.parent()) {
            raw->transform().SetLocalPosition(pos);
            raw->transform().SetLocalRotation(rot);
        }
        world.AddRoot(std::move(copy));
    }
    world.EndBatch();
    return raw;
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    World::Get().AskDestroy({object, nullptr, Time::time() + std::max(0.0f, delay)});
}
void Destroy(Component* component, float delay) {
    if (!component) return;
    World::Get().AskDestroy({nullptr, component, Time::time() + std::max(0.0f, delay)});
}

void World::AskDestroy(PendingDestroy p) {
    nextDestroyAt_ = std::min(nextDestroyAt_, p.at);
    pendingDestroy_.push_back(std::move(p));
}
void DestroyImmediate(GameObject* object) {
    if (object) World::Get().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) World::Get().DestroyNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    root->keepOnLoad_ = true;
}

void World::DestroyNow(Component* c) {
    if (c->destroying_) return;
    c->destroying_ = true;
    c->StopAllCoroutines();
    if (c->enableCalled_) {
        Listed(c, false);
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    Unregister(c);
    GameObject* owner = c->owner_;
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            break;
        }
    }
}

void World::DestroyNow(GameObject* object) {
    if (object->destroying_) return;
    // Hooks first, over the whole subtree, then the memory in one go.
    std::vector<Ref<GameObject>> subtree;
    ForEachInSubtree(object, [&](GameObject* g) { subtree.push_back(g); });
    for (auto& ref : subtree)
        if (GameObject* g = ref.get()) {
            if (g->activeInHierarchy_) OnHierarchyDeactivated(g);
            g->activeInHierarchy_ = false;
            g->destroying_ = true;
        }
    for (auto& ref : subtree) {
        GameObject* g = ref.get();
        if (!g) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (auto& cref : comps) {
            Component* c = cref.get();
            if (!c) continue;
            c->destroying_ = true;
            c->StopAllCoroutines();
            if (c->awoken_) c->OnDestroy();
            Unregister(c);
        }
    }
    if (Ref<GameObject> alive = object; alive) {
        std::unique_ptr<GameObject> doomed;
        if (object->parent_ || object->inWorld_) doomed = Detach(object);
        // A detached root is owned elsewhere; its owner frees it.
    }
}

void World::CompactComponents(bool always) {
    // Holes are left until they make up half the list, so a frame that destroys one object does not
    // pay for every component in the scene.
    if (componentHoles_ == 0 || (!always && componentHoles_ * 2 < components_.size())) return;
    size_t out = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c) continue;
        c->listIndex_ = out;
        components_[out++] = c;
    }
    components_.resize(out);
    componentHoles_ = 0;
}

void World::EndOfFrame() {
    // Destroys that are due, in the order they were asked for; one asked for by an OnDestroy is
    // handled in the same pass. Nothing is looked at before the first one is due.
    const double now = Time::time() + 1e-9;
    if (nextDestroyAt_ <= now) {
        for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
            if (pendingDestroy_[i].at > now) continue;
            pendingDestroy_[i].at = -1.0;  // done
            Ref<GameObject> object = pendingDestroy_[i].object;
            Ref<Component> component = pendingDestroy_[i].component;
            if (GameObject* g = object.get())
                DestroyNow(g);
            else if (Component* c = component.get())
                DestroyNow(c);
        }
        std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return p.at < 0.0; });
        nextDestroyAt_ = INFINITY;
        for (const PendingDestroy& p : pendingDestroy_) nextDestroyAt_ = std::min(nextDestroyAt_, p.at);
    }
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        BuildScene(name);
        builtScene_ = true;
    }
    CompactComponents(false);
}

void World::BuildScene(const std::string& name) {
    auto it = Scenes().find(name);
    if (it == Scenes().end()) {
        Log::Error("LoadScene: no scene is registered under the name " + name);
        return;
    }
    std::vector<Ref<GameObject>> doomed;
    for (auto& root : roots_)
        if (!root->keepOnLoad_) doomed.push_back(root.get());
    for (auto& ref : doomed)
        if (GameObject* g = ref.get()) DestroyNow(g);
    pendingDestroy_.clear();
    nextDestroyAt_ = INFINITY;
    CompactComponents(true);
    activeScene_ = name;
    BeginBatch();
    it->second();
    EndBatch();
}

void World::Frame() {
    for (auto& h : hooks_[int(Phase::Input)]) h.hook();
    for (auto& h : hooks_[int(Phase::Physics)]) h.hook();

    auto eligible = [](Component* c) {
        return c->enabled_ && c->awoken_ && !c->destroying_ && c->owner_->activeInHierarchy_;
    };
    starting_.Walk([&](Component* c) {
        if (!eligible(c) || c->started_) return;
        c->started_ = true;
        if (c->hooks() & Component::kStart) c->Start();
    });
    // Started ones leave; those enabled during the walk wait for the next frame.
    std::vector<Component*> started;
    for (Component* c : starting_.items())
        if (c->started_) started.push_back(c);
    for (Component* c : started) starting_.Remove(c);
    updating_.Walk([&](Component* c) {
        if (eligible(c) && c->started_) c->Update();
    });
    detail::ResumeAll();
    lateUpdating_.Walk([&](Component* c) {
        if (eligible(c) && c->started_) c->LateUpdate();
    });
    builtScene_ = false;
    EndOfFrame();
    drewFrame_ = !builtScene_;
    if (drewFrame_)
        for (auto& h : hooks_[int(Phase::Render)]) h.hook();
}

void World::CallOnGUI() {
    drawingGUI_.Walk([](Component* c) {
        if (c->enabled_ && c->awoken_ && !c->destroying_ && c->owner_->activeInHierarchy_) c->OnGUI();
    });
}

void World::Reset() {
    std::vector<Ref<GameObject>> all;
    for (auto& root : roots_) all.push_back(root.get());
    for (auto& ref : all)
        if (GameObject* g = ref.get()) DestroyNow(g);
    roots_.clear();
    components_.clear();
    for (ComponentList* list : {&starting_, &updating_, &lateUpdating_, &drawingGUI_}) list->Clear();
    pendingDestroy_.clear();
    pendingActivation_.clear();
    pendingScene_.clear();
    activeScene_.clear();
    batchDepth_ = 0;
    detail::StopEverything();
}

GameObject* Find(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& root : World::Get().roots()) {
        GameObject* g = FindActive(root.get(), first);
        if (!g) continue;
        if (slash == std::string_view::npos) return g;
        GameObject* child = g->FindChild(nameOrPath.substr(slash + 1));
        if (child && child->activeInHierarchy()) return child;
    }
    return nullptr;
}

GameObject* FindWithTag(std::string_view tag) {
    for (auto& root : World::Get().roots())
        if (GameObject* g = FindTagged(root.get(), tag)) return g;
    return nullptr;
}

namespace SceneManager {
void Register(const std::string& name, Builder build) { Scenes()[name] = std::move(build); }
bool Exists(const std::string& name) { return Scenes().count(name) > 0; }
void LoadScene(const std::string& name) { World::Get().pendingScene_ = name; }
void LoadSceneNow(const std::string& name) {
    World::Get().BuildScene(name);
    World::Get().CompactComponents(true);
}
const std::string& ActiveSceneName() { return World::Get().activeScene_; }
}  // namespace SceneManager

}  // namespace engine
