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
// Finds the data folder: data/ next to the executable, then the source tree's data/; empty when
// neither exists. An executable path without a folder (found on PATH) is looked up in /proc.
std::string FindDataDir(const std::string& executablePath);

// Names are relative paths inside the data folder. A name that is empty, absolute, has a ".."
// part or a backslash is refused with a logged error: names can come from tables and saves.

// A text resource such as "GradeSet.csv" or "Localization" (a name without an extension that
// matches no file finds "Localization.csv", then "Localization.txt"). A leading UTF-8 byte-order
// mark is dropped. Absent when no such file exists or it cannot be read.
std::optional<std::string> LoadText(const std::string& name);
// Raw bytes of a data file (sounds, fonts, icons) by its path under the data folder.
std::optional<std::string> LoadBytes(const std::string& relativePath);

using TemplateBuilder = std::function<void(GameObject& root)>;
// Registering a name again replaces its builder; a template already built from the old one is
// destroyed, so the next LoadTemplate builds the new one.
void RegisterTemplate(const std::string& name, TemplateBuilder build);
// The template built by the builder registered under name: built (detached from the world) on the
// first call and kept. Null, with a logged error, for an unknown name or a builder that asks for
// its own template.
GameObject* LoadTemplate(const std::string& name);
// Destroys every built template and forgets every builder.
void ClearTemplates();
}  // namespace Resources

}  // namespace engine
