#include "platform/services/open_url.h"

#include "platform/core/log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif defined(__linux__)
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>
#endif

namespace engine {
namespace {
UrlOpener g_opener;

#if defined(__EMSCRIPTEN__)
EM_JS(void, ringfall_open_url, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

bool PlatformOpen(const std::string& url, std::function<void(bool)> finished) {
    ringfall_open_url(url.c_str());
    if (finished) finished(true);
    return true;
}
void PlatformPoll(bool) {}
#elif defined(__linux__)
// A launcher that started; it is reaped (and its exit status read) by PollUrlOpeners.
struct Launch {
    pid_t pid;
    std::string url;
    std::function<void(bool)> finished;
};
std::vector<Launch> g_launches;

// xdg-open runs as a child of the game. A close-on-exec pipe tells at once whether it could be
// started at all: exec closes it unread, a failed exec writes its errno into it. How xdg-open itself
// fares (no browser, no handler for the address) is its exit status, collected without waiting by
// PollUrlOpeners, since xdg-open may run as long as the browser.
// The argument list is built before fork: between fork and exec only async-signal-safe calls are
// made, since other threads may hold the allocator's locks.
bool PlatformOpen(const std::string& url, std::function<void(bool)> finished) {
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(started[0]);
        close(started[1]);
        return false;
    }
    if (child == 0) {
        close(started[0]);
        execvp(program, argv);
        int error = errno;
        if (write(started[1], &error, sizeof error) < 0) _exit(127);
        _exit(127);
    }
    close(started[1]);
    int error = 0;
    ssize_t n;
    while ((n = read(started[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(started[0]);
    if (n > 0) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        Log::Error("OpenURL: xdg-open cannot be started: " + std::string(std::strerror(error)));
        return false;
    }
    g_launches.push_back({child, url, std::move(finished)});
    return true;
}

void PlatformPoll(bool wait) {
    for (size_t i = 0; i < g_launches.size();) {
        int status = 0;
        pid_t r = waitpid(g_launches[i].pid, &status, wait ? 0 : WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        Launch done = std::move(g_launches[i]);
        g_launches.erase(g_launches.begin() + long(i));
        const bool ok = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) {
            Log::Error("OpenURL: xdg-open could not open " + done.url +
                       (r > 0 && WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")" : ""));
        }
        if (done.finished) done.finished(ok);
    }
}
#else
bool PlatformOpen(const std::string&, std::function<void(bool)>) {
    Log::Warning("OpenURL: not available on this platform");
    return false;
}
void PlatformPoll(bool) {}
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

bool OpenURL(const std::string& url, std::function<void(bool ok)> finished) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL: refused to open \"" + url + "\" (only http and https addresses are opened)");
        return false;
    }
    if (g_opener) {
        bool ok = g_opener(url);
        if (ok && finished) finished(true);
        return ok;
    }
    bool ok = PlatformOpen(url, std::move(finished));
    if (!ok) Log::Error("OpenURL: the browser could not be started for " + url);
    return ok;
}

void PollUrlOpeners(bool wait) {
    PlatformPoll(wait);
}

void SetUrlOpener(UrlOpener opener) {
    g_opener = std::move(opener);
}

}  // namespace engine
