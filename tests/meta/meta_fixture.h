// The real game scene, headless, for the meta screens: a memory settings store, a data folder of its
// own (the shipped files, linked, with any table a test writes in their place), a set clock, frames
// of a fixed length and a pointer that presses where a widget is drawn.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "scene/Icons.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace meta_test {

namespace fs = std::filesystem;
using engine::GameObject;

inline engine::DateTime Day(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
    return engine::DateTime::FromCivil(y, m, d, hh, mm, ss);
}

class MetaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::UISystem::ResetPointer();
        engine::Screen::SetSize(540, 960);
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        engine::Ads::Set(nullptr);
        engine::Clock::Set(Day(2024, 3, 9));
        engine::Random::InitState(11);
        game::BaseProfile::ResetFields();
        game::Debug::Clear();
        game::mc::stat = game::WAITTING;
        game::mc::go2Next = false;

        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("ringfall_meta_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(RINGFALL_SOURCE_DATA))
            fs::create_symlink(entry.path(), dir_ / entry.path().filename());
        engine::Resources::SetDataDir(dir_.string());
        game::Config::Reset();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Ads::Set(nullptr);
        engine::Clock::UseSystem();
        engine::Input::Reset();
        engine::UISystem::ResetPointer();
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        game::Config::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Puts a table of the test's own in place of the shipped one.
    void WriteData(const std::string& file, const std::string& text) {
        fs::remove(dir_ / file);
        std::ofstream(dir_ / file, std::ios::binary) << text;
        game::Config::Reset();
    }

    // The whole game scene, started (its first frame has run).
    void LoadGame() {
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow("game");
        Frame();
    }
    void Frame(bool down = false, glm::vec2 pointer = {0.0f, 0.0f}, float dt = 1.0f / 60.0f) {
        engine::Input::FrameState s;
        s.pointerDown = down;
        s.pointer = pointer;
        engine::Input::BeginFrame(s);
        now_ += dt;
        engine::Time::BeginFrame(dt, now_);
        engine::World::Get().Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Presses and releases the pointer over the middle of a widget as it is drawn now.
    void Tap(GameObject* g) {
        ASSERT_NE(g, nullptr);
        auto* rt = g->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        const glm::vec2 at = rt->screenRect().center();
        Frame(true, at);
        Frame(false, at);
    }

    static game::UI& Ui() { return *game::UI::Instance(); }
    // A widget anywhere under the screen controller's canvas, shown or not.
    static GameObject* Widget(const std::string& name) {
        game::UI* ui = game::UI::Instance();
        return ui ? ui->gameObject()->FindDeep(name) : nullptr;
    }
    static std::string TextOf(GameObject* g) {
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    static std::string TextOf(const engine::Ref<GameObject>& g) { return TextOf(g.get()); }
    static bool Shown(GameObject* g) { return g && g->activeInHierarchy(); }
    static bool Shown(const engine::Ref<GameObject>& g) { return Shown(g.get()); }
    static std::string L(const char* key) { return game::LanguageLocalizationManager::Text(key); }
    static std::string L(const char* key, const std::string& xxx) {
        return game::LanguageLocalizationManager::Text(key, xxx);
    }

    fs::path dir_;
    double now_ = 0.0;
};

}  // namespace meta_test
