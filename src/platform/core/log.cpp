#include "platform/core/log.h"

#include <cstdio>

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
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

}  // namespace engine::Log
