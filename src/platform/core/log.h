// The engine's console log. Engine code and the game's logger write here; tests can capture lines
// by installing a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Replaces where console lines go (stderr by default, the browser console at the line's level on the
// web); an empty function restores the default.
using Sink = std::function<void(LogLevel, std::string_view)>;
void SetSink(Sink sink);
// When false, console lines are dropped (benchmarks and the bot use it); the sink still sees them.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

}  // namespace engine
