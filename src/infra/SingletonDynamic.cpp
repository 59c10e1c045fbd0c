/*
 * Keeps the registry of services by class name, and runs OnInitialize from Awake unless the
 * instance already counts as initialised.
 */
#include "infra/SingletonDynamic.h"

namespace ravutil {

std::map<std::string, engine::Ref<SingletonDynamicBase>> SingletonDynamicBase::_singletonList;

engine::GameObject* SingletonDynamicBase::FindAndCreateManager(const std::string& name) {
    // An existing object is returned as it is; only a new one is marked to outlive scene loads.
    if (engine::GameObject* found = engine::Find(name)) return found;
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(root);
    return root;
}

SingletonDynamicBase* SingletonDynamicBase::Registered(const std::string& typeName) {
    auto it = _singletonList.find(typeName);
    return it == _singletonList.end() ? nullptr : it->second.get();
}

void SingletonDynamicBase::Register(const std::string& typeName, SingletonDynamicBase* instance) {
    _singletonList[typeName] = instance;
}

void SingletonDynamicBase::Awake() {
    if (!_initialized) {
        OnInitialize();
        _initialized = true;
    }
}

}  // namespace ravutil
