#include "platform/services/open_url.h"

#include "platform/core/log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif defined(__linux__)
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine {
namespace {
UrlOpener g_opener;

#if defined(__EMSCRIPTEN__)
EM_JS(void, ringfall_open_url, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

bool PlatformOpen(const std::string& url) {
    ringfall_open_url(url.c_str());
    return true;
}
#elif defined(__linux__)
// xdg-open is started in a grandchild so the game neither waits for the browser nor leaves a zombie
// behind: the child forks once more and exits at once, and only that child is reaped here.
// The argument list is built before fork: between fork and exec only async-signal-safe calls are
// made, since other threads may hold the allocator's locks.
bool PlatformOpen(const std::string& url) {
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(program, argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#else
bool PlatformOpen(const std::string&) {
    Log::Warning("OpenURL: not available on this platform");
    return false;
}
#endif
}  // namespace

bool IsOpenableUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    size_t schemeEnd = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (schemeEnd == 0 || url.size() == schemeEnd) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL: refused to open \"" + url + "\" (only http and https addresses are opened)");
        return false;
    }
    if (g_opener) return g_opener(url);
    bool ok = PlatformOpen(url);
    if (!ok) Log::Error("OpenURL: the browser could not be started for " + url);
    return ok;
}

void SetUrlOpener(UrlOpener opener) {
    g_opener = std::move(opener);
}

}  // namespace engine
