#include "infra/Debug.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace game {

std::deque<std::string> Debug::_logList;

void Debug::Log(std::string_view text) {
    engine::Log::Info(text);
    LogOutput(std::string(text));
}

// A bad table cell or a failed save must reach whoever reads the console: the game scene has no
// on-screen log label, so a line kept only there is seen by nobody.
void Debug::LogWarning(std::string_view text) {
    std::string line = "[Warning] " + std::string(text);
    engine::Log::Warning(line);
    LogOutput(std::move(line));
}

void Debug::LogError(std::string_view text) {
    std::string line = "[Error] " + std::string(text);
    engine::Log::Error(line);
    LogOutput(std::move(line));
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
    // Looked up on every line: the label comes and goes with the scene.
    engine::GameObject* label = engine::Find("LogUI");
    if (!label) return;
    if (auto* text = label->GetComponent<engine::Text>()) text->text = Text();
}

}  // namespace game
