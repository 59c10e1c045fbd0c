// The real game scene, headless: a memory settings store, the source data folder, a set clock and
// frames of a fixed length. Helpers reach the screens' widgets by their scene names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/services/ads.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace screens_test {

using engine::GameObject;

inline engine::DateTime Day(int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
    return engine::DateTime::FromCivil(y, m, d, hh, mm, ss);
}

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::UISystem::ResetPointer();
        engine::Screen::SetSize(540, 960);
        engine::Physics::Reset();
        engine::Physics::Install();
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        engine::Ads::Set(nullptr);
        engine::Clock::Set(Day(2024, 3, 9));
        engine::Random::InitState(11);
        game::Config::Reset();
        game::BaseProfile::ResetFields();
        game::Debug::Clear();
        game::mc::ResetRunState();
        game::mc::startTime = engine::Clock::Now();
        game::LanguageLocalizationManager::SetLanguageOverride("en");
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Physics::Reset();
        engine::Ads::Set(nullptr);
        engine::Clock::UseSystem();
    }

    // The whole game scene, started (its first frame has run).
    void LoadGame() {
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow("game");
        Frame();
    }
    void Frame(float dt = 1.0f / 60.0f) {
        now_ += dt;
        engine::Time::BeginFrame(dt, now_);
        engine::World::Get().Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    static game::UI& Ui() { return *game::UI::Instance(); }
    // A widget anywhere under the canvas, shown or not.
    static GameObject* Widget(const std::string& name) {
        GameObject* root = engine::Find("Canvas");
        return root ? root->FindDeep(name) : nullptr;
    }
    static std::string TextOf(const std::string& name) {
        GameObject* g = Widget(name);
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text " + name + ">";
    }
    static std::string TextOf(const engine::Ref<GameObject>& g) {
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    static bool Shown(const engine::Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    static std::string L(const char* key) { return game::LanguageLocalizationManager::Text(key); }
    static void Click(GameObject* g) {
        ASSERT_NE(g, nullptr);
        g->GetComponent<engine::Button>()->onClick.Invoke();
    }

    double now_ = 0.0;
};

// An ads service that fills on request: loads succeed (at once or when told), shows end as the test
// says, or fail before they start.
class FillingAds : public engine::Ads::Service {
public:
    bool fill = true;
    bool showFails = false;
    engine::Ads::ShowCompletionState ending = engine::Ads::ShowCompletionState::Completed;
    int loads = 0, shows = 0;

    void Initialize(const std::string&, bool, engine::Ads::InitializationListener l) override {
        if (l.completed) l.completed();
    }
    bool isInitialized() const override { return true; }
    void Load(const std::string& unit, engine::Ads::LoadListener l) override {
        ++loads;
        if (fill && l.loaded) l.loaded(unit);
        if (!fill && l.failed) l.failed(unit, engine::Ads::LoadError::NoFill, "none");
    }
    void Show(const std::string& unit, engine::Ads::ShowListener l) override {
        ++shows;
        if (showFails) {
            if (l.failed)
                l.failed(unit, engine::Ads::ShowError::VideoPlayerError, "the player could not play it");
            return;
        }
        if (l.started) l.started(unit);
        if (l.completed) l.completed(unit, ending);
    }
    void SetBannerPosition(engine::Ads::BannerPosition) override {}
    void LoadBanner(const std::string&, engine::Ads::BannerLoadListener) override {}
    void ShowBanner(const std::string&, engine::Ads::BannerShowListener) override {}
    void HideBanner(bool) override {}
};

}  // namespace screens_test
