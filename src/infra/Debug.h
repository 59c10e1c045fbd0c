// The game's logger. Every line goes to the engine console at its level (stderr on the desktop, the
// browser console on the web) and to the on-screen log (the last 11 lines, shown by the label object
// "LogUI"); warnings and errors carry their "[Warning] " and "[Error] " prefixes in both.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace game {

class Debug {
public:
    static constexpr size_t kMaxLines = 11;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    static const std::deque<std::string>& lines() { return _logList; }
    static void Clear() { _logList.clear(); }
    // The kept lines in order, each followed by a line feed: what "LogUI" shows.
    static std::string Text();

private:
    static void LogOutput(std::string line);
    static std::deque<std::string> _logList;
};

}  // namespace game
