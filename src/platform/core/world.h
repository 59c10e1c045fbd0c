// The world: every live game object of the running scene, the frame order, destruction, copies
// (Instantiate), look-ups, objects kept across scene loads and the scene registry.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/game_object.h"

namespace engine {

// Deep copy of a subtree with its components. References inside the copy that pointed into the
// original subtree now point at the copy; references to anything else are kept. The copy keeps the
// original's active flag and is placed under parent (or at the root).
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
// The same, leaving out each descendant (with its subtree) for which keep says no: a copy that would
// take parts off at once never makes them.
GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays,
                        const std::function<bool(const GameObject&)>& keep);
template <class T>
T* Instantiate(const T& component, GameObject* parent = nullptr) {
    const GameObject& original = *component.gameObject();
    GameObject* copy = Instantiate(original, parent);
    // The component at the same index of the copy's component list.
    const auto& from = original.components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == &component) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}

// Destruction at the end of this frame, or once delay seconds of scaled time have passed.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps a root object (and so its subtree) when another scene is loaded.
void DontDestroyOnLoad(GameObject* object);

// Look-ups over the world. Find and FindWithTag see active objects only, and so do FindObjectOfType
// and FindObjectsOfType unless asked for inactive ones too.
GameObject* Find(std::string_view nameOrPath);
GameObject* FindWithTag(std::string_view tag);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace SceneManager {
using Builder = std::function<void()>;
void Register(const std::string& name, Builder build);
bool Exists(const std::string& name);
// Takes effect at the end of the frame: every object not kept is destroyed, then the scene is built.
void LoadScene(const std::string& name);
// Builds the scene at once (start-up and tests).
void LoadSceneNow(const std::string& name);
const std::string& ActiveSceneName();
}  // namespace SceneManager

class World {
public:
    static World& Get();

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Hooks into the frame for engine services that core does not know (input, physics, render).
    using Hook = std::function<void()>;
    enum class Phase { Input, Physics, Render };
    void SetHook(Phase phase, const std::string& name, Hook hook);
    // False for a frame whose end built a scene: that frame is not drawn, so the screen keeps the
    // last picture until the new scene has started and run a frame, and never shows it half-built.
    bool drewFrame() const { return drewFrame_; }

    // One whole frame, in the order of the design: input, physics, Start/Update, routines,
    // LateUpdate, end of frame (destroys, scene load), render.
    void Frame();

    // While a batch is open, Awake and OnEnable of new components wait until it closes, so that a
    // scene or a copy is complete before its first hook runs.
    void BeginBatch();
    void EndBatch();

    // Destroys every object, kept ones included, and forgets registered scenes (tests).
    void Reset();

    // Every live component, in creation order (null where one was destroyed).
    const std::vector<Component*>& components() const { return components_; }

    void CallOnGUI();

private:
    friend class GameObject;
    friend class Component;
    friend GameObject* Instantiate(const GameObject&, GameObject*, bool, const std::function<bool(const GameObject&)>&);
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend void SceneManager::LoadScene(const std::string&);
    friend void SceneManager::LoadSceneNow(const std::string&);
    friend const std::string& SceneManager::ActiveSceneName();

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void Register(Component* c);
    void Unregister(Component* c);
    void Activate(Component* c);
    void OnHierarchyActivated(GameObject* object);
    void OnHierarchyDeactivated(GameObject* object);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    void EndOfFrame();
    void BuildScene(const std::string& name);
    void CompactComponents(bool always);
    // A component's OnEnable is about to run (on) or its OnDisable (off): the lists follow.
    void Listed(Component* c, bool on);

    // Declared before the objects so that they outlive them.
    ComponentList starting_, updating_, lateUpdating_, drawingGUI_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    size_t componentHoles_ = 0;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> pendingActivation_;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    double nextDestroyAt_ = INFINITY;  // the earliest of pendingDestroy_
    void AskDestroy(PendingDestroy p);
    std::string pendingScene_;
    std::string activeScene_;
    struct HookEntry {
        std::string name;
        Hook hook;
    };
    std::vector<HookEntry> hooks_[3];
    bool drewFrame_ = false;
    bool builtScene_ = false;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (Component* c : World::Get().components()) {
        if (!c) continue;
        if (auto* t = KindCast<T>(c); t && (includeInactive || c->isActiveAndEnabled())) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : World::Get().components()) {
        if (!c) continue;
        if (auto* t = KindCast<T>(c); t && (includeInactive || c->isActiveAndEnabled())) out.push_back(t);
    }
    return out;
}

}  // namespace engine
