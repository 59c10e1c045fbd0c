/*
 * Maps property names to accessor groups in one process-wide registry and reads or writes single
 * floats on a game object through them. One map owns the groups, the other points each full name
 * at its group and component index. Find resolves a name, and Get and Set build on it. The first
 * call to any of these functions loads the built-in properties.
 */
#include "platform/anim/property.h"

#include <memory>
#include <unordered_map>

#include "platform/core/game_object.h"

namespace engine::AnimProperty {

namespace {

struct Registry {
    // Groups are never freed or moved, so players may keep pointers to them; registering a name
    // again replaces the accessors in place.
    std::unordered_map<std::string, std::unique_ptr<Group>> groups;
    struct Slot {
        Group* group;
        int component;
    };
    std::unordered_map<std::string, Slot> names;
    bool builtinsDone = false;
};

Registry& Reg() {
    static Registry r;
    return r;
}

void EnsureBuiltins() {
    Registry& r = Reg();
    if (r.builtinsDone) return;
    // Set before the calls below, because they reach RegisterGroup, which calls back in here; the
    // flag ends that recursion.
    r.builtinsDone = true;
    // The order matters: the UI set registers "localScale" again and must replace the transform's
    // version.
    RegisterTransformAnimProperties();
    RegisterUiAnimProperties();
}

}  // namespace

void RegisterGroup(std::string name, std::vector<std::string> components, Getter get, Setter set) {
    // Built-ins go in first, so a caller's group with the same name replaces theirs instead of
    // being overwritten later.
    EnsureBuiltins();
    Registry& r = Reg();
    auto& slot = r.groups[name];
    if (!slot) slot = std::make_unique<Group>();
    Group* g = slot.get();
    // Forget the names of the group it replaces.
    for (auto it = r.names.begin(); it != r.names.end();)
        it = it->second.group == g ? r.names.erase(it) : std::next(it);
    g->name = name;
    g->components = std::move(components);
    g->get = std::move(get);
    g->set = std::move(set);
    if (g->components.empty())
        r.names[name] = {g, 0};
    else
        for (int i = 0; i < static_cast<int>(g->components.size()); ++i)
            r.names[name + "." + g->components[i]] = {g, i};
}

void Register(std::string name, std::function<bool(const GameObject&, float&)> get,
              std::function<bool(GameObject&, float)> set) {
    RegisterGroup(
        std::move(name), {},
        [get = std::move(get)](const GameObject& o, float* v) { return get(o, v[0]); },
        [set = std::move(set)](GameObject& o, const float* v) { return set(o, v[0]); });
}

const Group* Find(std::string_view property, int* component) {
    EnsureBuiltins();
    auto& names = Reg().names;
    auto it = names.find(std::string(property));
    // An unknown name leaves *component untouched.
    if (it == names.end()) return nullptr;
    if (component) *component = it->second.component;
    return it->second.group;
}

std::vector<std::string> Names() {
    EnsureBuiltins();
    std::vector<std::string> out;
    for (auto& [name, slot] : Reg().names) out.push_back(name);
    return out;
}

bool Get(const GameObject& object, std::string_view property, float& value) {
    int c = 0;
    const Group* g = Find(property, &c);
    float v[kMaxComponents] = {};
    if (!g || !g->get(object, v)) return false;
    value = v[c];
    return true;
}

bool Set(GameObject& object, std::string_view property, float value) {
    int c = 0;
    const Group* g = Find(property, &c);
    float v[kMaxComponents] = {};
    // The setter takes the whole group, so the other components are read first: setting
    // "localPosition.y" reads x, y and z, changes v[1] and writes all three back.
    if (!g || !g->get(object, v)) return false;
    v[c] = value;
    return g->set(object, v);
}

}  // namespace engine::AnimProperty
