#include "platform/storage/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine::UserFolders {
namespace {
std::string Folder(const char* variable, const char* underHome) {
    // The XDG rules say a relative path in the variable is invalid and must be ignored.
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/ringfall";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return home + underHome + "/ringfall";
}
}  // namespace

std::string Data() { return Folder("XDG_DATA_HOME", "/.local/share"); }
std::string Cache() { return Folder("XDG_CACHE_HOME", "/.cache"); }

}  // namespace engine::UserFolders
