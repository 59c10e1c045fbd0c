// Dynamic singletons: services on the main-thread queue driver, created on demand from the template
// named after their class under the kept root "SingletonManager", initialised explicitly before their
// creation hook runs, and registered by class name.
#pragma once

#include <map>
#include <string>

#include "infra/Debug.h"
#include "infra/SyncHandler.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"

namespace ravutil {

class SingletonDynamicBase : public game::SyncDriver {
public:
    // The object named name, or a new kept root of that name.
    static engine::GameObject* FindAndCreateManager(const std::string& name);
    // The registered instance of the class name, or null (a destroyed one reads as absent).
    static SingletonDynamicBase* Registered(const std::string& typeName);
    static void Register(const std::string& typeName, SingletonDynamicBase* instance);

    // Marks the instance uninitialised, so that its next creation hook runs OnInitialize again.
    bool Initialize() {
        _initialized = false;
        return true;
    }
    bool isInitialized() const { return _initialized; }

    // Subclasses that override Awake call this one first.
    void Awake() override;

protected:
    SingletonDynamicBase() = default;
    SingletonDynamicBase(const SingletonDynamicBase&) = default;
    virtual bool OnInitialize() { return true; }

private:
    bool _initialized = false;
    static std::map<std::string, engine::Ref<SingletonDynamicBase>> _singletonList;
};

inline constexpr const char* kSingletonManagerRoot = "SingletonManager";

template <class T>
class SingletonDynamicManager : public SingletonDynamicBase {
public:
    // The current instance; never creates one.
    static T* Singleton() { return ms_instance.get(); }

    static T* SingletonAndCreate() {
        if (ms_instance) return ms_instance.get();
        const std::string name = T::StaticTypeName;
        engine::GameObject* templ = engine::Resources::LoadTemplate(name);
        if (!templ || !templ->GetComponent<T>()) {
            game::Debug::LogError("[SingletonDynamicManager] Error : no template carrying " + name +
                                  " was found, so " + name + " cannot be created");
            return nullptr;
        }
        // Copied while inactive, so the copy's creation hook runs only after it is registered and
        // Initialize has run.
        bool wasActive = templ->activeSelf();
        templ->SetActive(false);
        engine::GameObject* root = FindAndCreateManager(kSingletonManagerRoot);
        engine::GameObject* copy = engine::Instantiate(*templ, root);
        T* instance = copy->GetComponent<T>();
        Register(name, instance);
        ms_instance = instance;
        instance->Initialize();
        templ->SetActive(wasActive);
        copy->SetActive(true);
        return ms_instance.get();
    }

protected:
    SingletonDynamicManager() = default;
    SingletonDynamicManager(const SingletonDynamicManager&) = default;

private:
    static inline engine::Ref<T> ms_instance;
};

}  // namespace ravutil
