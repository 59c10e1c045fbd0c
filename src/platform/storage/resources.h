// The resource store: text resources by name from the data folder, and object templates by name.
// Templates are built once on first use by a registered builder and kept outside the world.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

class GameObject;

namespace Resources {
// Where data files are read from.
void SetDataDir(const std::string& dir);
const std::string& DataDir();
// Finds the data folder: next to the executable, then the source tree.
std::string FindDataDir(const std::string& executablePath);

// A text resource such as "GradeSet.csv" or "Localization" ("Localization" finds "Localization.csv"
// or "Localization.txt"). Absent when no such file exists or it cannot be read.
std::optional<std::string> LoadText(const std::string& name);
// Raw bytes of a data file (sounds, fonts, icons) by its path under the data folder.
std::optional<std::string> LoadBytes(const std::string& relativePath);

using TemplateBuilder = std::function<void(GameObject& root)>;
void RegisterTemplate(const std::string& name, TemplateBuilder build);
// The template built by the builder registered under name, or null.
GameObject* LoadTemplate(const std::string& name);
void ClearTemplates();
}  // namespace Resources

}  // namespace engine
