// The game's logger. Log lines go to the engine console and to the on-screen log (the last 11 lines,
// shown by the label object "LogUI"); warnings and errors go to the on-screen log only.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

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

    // Puts text into the text widget of the "LogUI" object; false when the object has none. The UI
    // layer installs it, so that the logger needs no widget code of its own.
    using LabelWriter = std::function<bool(engine::GameObject& label, const std::string& text)>;
    static void SetLabelWriter(LabelWriter writer);

private:
    static void LogOutput(std::string line);
    static std::deque<std::string> _logList;
};

}  // namespace game
