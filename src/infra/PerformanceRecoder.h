// Per-frame section timing. The tower, the ball, the camera and the screen controller time their
// Update under their class name; each frame's first SetStart of a section already timed reports the
// sections of the previous frame that took 50 ms or more to the engine console, then starts afresh.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

class PerformanceRecoder {
public:
    static constexpr int64_t kReportMs = 50;

    static void SetStart(const std::string& name);
    static void SetEnd(const std::string& name, int64_t mills);
    static void reportToLog();
    static void Clear() { _datas.clear(); }
    // Sections in the order they were first timed, with their last duration in milliseconds.
    static const std::vector<std::pair<std::string, int64_t>>& datas() { return _datas; }

    // Times a scope: SetStart now, SetEnd with the elapsed whole milliseconds when it closes.
    class Scope {
    public:
        explicit Scope(std::string name) : name_(std::move(name)), start_(std::chrono::steady_clock::now()) {
            SetStart(name_);
        }
        ~Scope() {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            start_);
            SetEnd(name_, ms.count());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::string name_;
        std::chrono::steady_clock::time_point start_;
    };

private:
    static std::vector<std::pair<std::string, int64_t>> _datas;
};

}  // namespace game
