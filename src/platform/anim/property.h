// The properties a clip can animate, by name ("localPosition.x", "anchoredPosition.y", "color.a"):
// a registry of getters and setters that resolve against a game object. Modules that own the
// animated components (UI, render) register theirs, so clips need not know those classes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

namespace AnimProperty {

// A group is a small vector of floats that is read and written as a whole ("localEulerAngles" with
// components x, y, z): a clip that animates several of its components writes them in one go, so
// angles never pass through a decomposed, re-composed rotation in between. Values hold up to four
// floats; a getter or setter returns false when the object lacks what the property lives on.
constexpr int kMaxComponents = 4;
using Getter = std::function<bool(const GameObject&, float* values)>;
using Setter = std::function<bool(GameObject&, const float* values)>;

struct Group {
    std::string name;
    std::vector<std::string> components;  // empty: a single value named like the group
    Getter get;
    Setter set;
    int size() const { return components.empty() ? 1 : static_cast<int>(components.size()); }
};

// Registers (or replaces) a group; its properties are "name.component" for each component.
void RegisterGroup(std::string name, std::vector<std::string> components, Getter get, Setter set);
// A single float property with that exact name.
void Register(std::string name, std::function<bool(const GameObject&, float&)> get,
              std::function<bool(GameObject&, float)> set);

// The group and component index a property name refers to; null when the name is unknown.
const Group* Find(std::string_view property, int* component = nullptr);
std::vector<std::string> Names();

// Reads or writes one property directly; false when the name is unknown or the object lacks it.
bool Get(const GameObject& object, std::string_view property, float& value);
bool Set(GameObject& object, std::string_view property, float value);

}  // namespace AnimProperty

// The built-in properties, registered when the registry is first used: the transform's
// ("localPosition", "localEulerAngles", "localScale", "localRotation", "active") and the UI and
// renderers' ("anchoredPosition", "sizeDelta", "color", "material._Color", "fillAmount", "alpha").
void RegisterTransformAnimProperties();
void RegisterUiAnimProperties();

}  // namespace engine
