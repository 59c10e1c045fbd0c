// The resource store: files from the data folder by name, and templates built on first use.
#include "platform/storage/resources.h"

#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine::Resources {
namespace {

namespace fs = std::filesystem;

std::string& DataDirRef() {
    static std::string dir;
    return dir;
}

struct TemplateEntry {
    TemplateBuilder build;
    std::unique_ptr<GameObject> built;
    bool building = false;
};

// Built templates are game objects whose destructors use the object tables; those tables are
// function statics that can be gone by the time ours would run at exit, so the registry is never
// destroyed (it stays reachable, and ClearTemplates empties it).
std::unordered_map<std::string, TemplateEntry>& Templates() {
    static auto* templates = new std::unordered_map<std::string, TemplateEntry>;
    return *templates;
}

bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The file under the data folder for a checked name; empty (logged) for a refused one.
std::optional<fs::path> Resolve(const std::string& name) {
    if (!SafeName(name)) {
        Log::Error("Resources: refused the name \"" + name + "\": it must stay inside the data folder");
        return std::nullopt;
    }
    return fs::path(DataDirRef()) / name;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::optional<std::string> ReadFile(const fs::path& p) {
    if (!IsFile(p)) return std::nullopt;
    std::FILE* file = std::fopen(p.c_str(), "rb");
    std::string bytes;
    bool ok = file != nullptr;
    char chunk[16384];
    while (ok) {
        size_t n = std::fread(chunk, 1, sizeof chunk, file);
        bytes.append(chunk, n);
        if (n < sizeof chunk) {
            ok = !std::ferror(file);
            break;
        }
    }
    if (file) std::fclose(file);
    if (!ok) {
        Log::Warning("Resources: cannot read " + p.string());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

void SetDataDir(const std::string& dir) {
    DataDirRef() = dir;
}
const std::string& DataDir() {
    return DataDirRef();
}

std::string FindDataDir(const std::string& executablePath) {
    std::error_code ec;
    fs::path exe = executablePath;
    if (!exe.has_parent_path()) exe = fs::read_symlink("/proc/self/exe", ec);
    if (!exe.empty()) {
        fs::path beside = fs::absolute(exe, ec).parent_path() / "data";
        if (!ec && fs::is_directory(beside, ec)) return beside.lexically_normal().string();
    }
#ifdef RINGFALL_SOURCE_DATA
    if (fs::is_directory(RINGFALL_SOURCE_DATA, ec)) return RINGFALL_SOURCE_DATA;
#endif
    return {};
}

std::optional<std::string> LoadText(const std::string& name) {
    std::optional<fs::path> path = Resolve(name);
    if (!path) return std::nullopt;
    std::optional<std::string> text = ReadFile(*path);
    if (!text && !path->has_extension()) {
        for (const char* ext : {".csv", ".txt"}) {
            fs::path with = *path;
            with += ext;
            if ((text = ReadFile(with))) break;
        }
    }
    // Tables saved from a spreadsheet start with a byte-order mark; the first column's name must
    // not carry it.
    if (text && text->compare(0, 3, "\xEF\xBB\xBF") == 0) text->erase(0, 3);
    return text;
}

std::optional<std::string> LoadBytes(const std::string& relativePath) {
    std::optional<fs::path> path = Resolve(relativePath);
    if (!path) return std::nullopt;
    return ReadFile(*path);
}

void RegisterTemplate(const std::string& name, TemplateBuilder build) {
    TemplateEntry& entry = Templates()[name];
    entry.build = std::move(build);
    if (!entry.building) entry.built.reset();
}

GameObject* LoadTemplate(const std::string& name) {
    auto it = Templates().find(name);
    if (it == Templates().end() || !it->second.build) {
        Log::Error("Resources: no template named \"" + name + "\"");
        return nullptr;
    }
    if (it->second.built) return it->second.built.get();
    if (it->second.building) {
        Log::Error("Resources: the template \"" + name + "\" asks for itself while it is being built");
        return nullptr;
    }
    // The builder may register or load other templates, so hold no reference into the map
    // across the call, and work on a copy of the builder in case it replaces itself.
    it->second.building = true;
    TemplateBuilder build = it->second.build;
    std::unique_ptr<GameObject> root = GameObject::CreateDetached(name);
    build(*root);
    it = Templates().find(name);
    if (it == Templates().end()) return nullptr;  // cleared while building
    it->second.building = false;
    it->second.built = std::move(root);
    return it->second.built.get();
}

void ClearTemplates() {
    Templates().clear();
}

}  // namespace engine::Resources
