/*
 * Collects section durations in one static list and takes a section name that comes up again as
 * the sign of a new frame, so callers need no end-of-frame call.
 */
#include "infra/PerformanceRecoder.h"

#include "platform/core/log.h"

namespace game {

std::vector<std::pair<std::string, int64_t>> PerformanceRecoder::_datas;

namespace {
std::pair<std::string, int64_t>* Entry(std::vector<std::pair<std::string, int64_t>>& datas,
                                       const std::string& name) {
    for (auto& e : datas)
        if (e.first == name) return &e;
    return nullptr;
}
}  // namespace

void PerformanceRecoder::SetStart(const std::string& name) {
    if (!Entry(_datas, name)) {
        _datas.emplace_back(name, 0);
        return;
    }
    // The section ran before: a new frame has begun.
    reportToLog();
    // The section now starting is not entered here; its SetEnd finds no entry and appends one.
    _datas.clear();
}

void PerformanceRecoder::SetEnd(const std::string& name, int64_t mills) {
    if (auto* e = Entry(_datas, name))
        e->second = mills;
    else
        _datas.emplace_back(name, mills);
}

void PerformanceRecoder::reportToLog() {
    for (const auto& [name, ms] : _datas)
        if (ms >= kReportMs) engine::Log::Info("<" + name + "> : " + std::to_string(ms) + " ms");
}

}  // namespace game
