// A clean world with a hand-driven clock for the animation tests, and a log catcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

class AnimWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Log::SetSink({});
    }
    // Frame times that are exact in binary keep the expected times exact.
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) {
            real += dt;
            engine::Time::BeginFrame(dt, real);
            engine::World::Get().Frame();
        }
    }
    bool Logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log;
    double real = 0;
};
