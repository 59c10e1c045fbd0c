// How the game's long-lived components are reached. SingletonManager<T>: a component of the loaded
// scene (Base, UI, mc, MainCamera), found again after every scene reload. GlobalObject<T>: a
// self-creating service, copied from the template named after its class under the kept root
// "GameManagers". A component derives from one of them and declares itself with ENGINE_COMPONENT:
//   class Base : public SingletonManager<Base> { ENGINE_COMPONENT(Base) ... };
#pragma once

#include <string>

#include "infra/Debug.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"

namespace game {

template <class T>
class SingletonManager : public engine::Component {
public:
    // The first active component of type T in the loaded scene, or null. A destroyed instance reads
    // as absent, so the first access after a scene reload finds the new scene's component.
    static T* Instance() {
        if (!s_instance) s_instance = engine::FindObjectOfType<T>();
        return s_instance.get();
    }

protected:
    SingletonManager() = default;
    SingletonManager(const SingletonManager&) = default;

private:
    static inline engine::Ref<T> s_instance;
};

// Name of the persistent root that holds the global objects.
inline constexpr const char* kGameManagersRoot = "GameManagers";

template <class T>
class GlobalObject : public engine::Component {
public:
    // The live instance, created on first access from the template T::StaticTypeName. Null (and an
    // error in the game log) when there is no such template or it carries no T; the next access
    // tries again.
    static T* GetInstance() {
        if (s_instance) return s_instance.get();
        const std::string name = T::StaticTypeName;
        engine::GameObject* templ = engine::Resources::LoadTemplate(name);
        if (!templ || !templ->GetComponent<T>()) {
            Debug::LogError("the template for the game manager " + name + " is not found");
            return nullptr;
        }
        engine::GameObject* root = engine::Find(kGameManagersRoot);
        if (!root) {
            root = engine::GameObject::Create(kGameManagersRoot);
            engine::DontDestroyOnLoad(root);
        }
        // The copy's hooks wait until the batch closes: by then s_instance names it, so an Awake that
        // reaches for the instance finds itself instead of creating a second copy.
        engine::World::Get().BeginBatch();
        engine::GameObject* copy = engine::Instantiate(*templ, root);
        s_instance = copy->GetComponent<T>();
        engine::World::Get().EndBatch();
        return s_instance.get();
    }

protected:
    GlobalObject() = default;
    GlobalObject(const GlobalObject&) = default;

private:
    static inline engine::Ref<T> s_instance;
};

}  // namespace game
