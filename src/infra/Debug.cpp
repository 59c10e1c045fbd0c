#include "infra/Debug.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace game {

std::deque<std::string> Debug::_logList;

namespace {
Debug::LabelWriter& Writer() {
    static Debug::LabelWriter writer;
    return writer;
}
}  // namespace

void Debug::Log(std::string_view text) {
    engine::Log::Info(text);
    LogOutput(std::string(text));
}

void Debug::LogWarning(std::string_view text) {
    LogOutput("[Warning] " + std::string(text));
}
void Debug::LogError(std::string_view text) {
    LogOutput("[Error] " + std::string(text));
}

void Debug::SetLabelWriter(LabelWriter writer) {
    Writer() = std::move(writer);
}

std::string Debug::Text() {
    std::string text;
    for (const std::string& line : _logList) {
        text += line;
        text += '\n';
    }
    return text;
}

void Debug::LogOutput(std::string line) {
    if (_logList.size() >= kMaxLines) _logList.pop_front();
    _logList.push_back(std::move(line));
    // Looked up on every line: the label may come and go with the scene.
    if (!Writer()) return;
    if (engine::GameObject* label = engine::Find("LogUI")) Writer()(*label, Text());
}

}  // namespace game
