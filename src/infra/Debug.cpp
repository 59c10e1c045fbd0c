#include "infra/Debug.h"

#include "platform/core/log.h"

namespace game {

std::deque<std::string> Debug::_logList;

void Debug::Log(std::string_view text) {
    engine::Log::Info(text);
    LogOutput(std::string(text));
}

void Debug::LogWarning(std::string_view text) { LogOutput("[Warning] " + std::string(text)); }
void Debug::LogError(std::string_view text) { LogOutput("[Error] " + std::string(text)); }

void Debug::LogOutput(std::string line) {
    if (_logList.size() > 10) _logList.pop_front();
    _logList.push_back(std::move(line));
    // The "LogUI" label shows these lines once the UI toolkit is in.
}

}  // namespace game
