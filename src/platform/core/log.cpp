#include "platform/core/log.h"

#include <cstdio>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine::Log {
namespace {
Sink g_sink;
bool g_console = true;
}  // namespace

void SetSink(Sink sink) { g_sink = std::move(sink); }
void SetConsoleEnabled(bool enabled) { g_console = enabled; }

void Write(LogLevel level, std::string_view text) {
    if (g_sink) {
        g_sink(level, text);
        return;
    }
    if (!g_console) return;
#ifdef __EMSCRIPTEN__
    // The browser console sorts and filters by level: console.log, console.warn, console.error.
    int flags = EM_LOG_CONSOLE | (level == LogLevel::Error ? EM_LOG_ERROR : level == LogLevel::Warning ? EM_LOG_WARN : 0);
    emscripten_log(flags, "%s", std::string(text).c_str());
#else
    // One write a line: start-up logs from two threads at once (the window's and the first scene's).
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
#endif
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

}  // namespace engine::Log
