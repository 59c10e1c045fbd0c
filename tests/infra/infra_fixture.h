// Shared set-up of the infrastructure tests: a clean world, time, logs, templates and settings, a
// capture of the engine console, and frames stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "infra/Debug.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"

namespace infra_test {

// Console lines, collected from any thread.
class ConsoleCapture {
public:
    ConsoleCapture() {
        engine::Log::SetSink([this](engine::LogLevel, std::string_view text) {
            std::lock_guard<std::mutex> guard(mutex_);
            lines_.emplace_back(text);
        });
    }
    ~ConsoleCapture() { engine::Log::SetSink({}); }
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return lines_;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.clear();
    }
    bool Has(const std::string& line) const {
        for (const auto& l : lines())
            if (l == line) return true;
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class InfraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Resources::ClearTemplates();
        engine::Time::Reset();
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        game::Debug::Clear();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Resources::ClearTemplates();
    }
    void Frame(float dt = 1.0f / 60.0f) {
        real_ += dt;
        engine::Time::BeginFrame(dt, real_);
        engine::World::Get().Frame();
    }
    // True when some on-screen log line contains text.
    static bool LoggedOnScreen(const std::string& text) {
        for (const auto& l : game::Debug::lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    ConsoleCapture console_;
    double real_ = 0;
};

}  // namespace infra_test
