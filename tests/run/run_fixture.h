// The real game scene for the ball's rules: the registered scene "game" loaded into an empty world,
// a memory settings store, a data folder of the test's own (so that a test can change one table),
// English texts, a fixed frame time, a set clock and seeded draws.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/Profile.h"
#include "run/MainCamera.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace run_test {

namespace fs = std::filesystem;
using engine::GameObject;

class RunTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Physics::Reset();
        engine::Physics::Install();
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        engine::Random::InitState(7);
        engine::Clock::Set(engine::DateTime::FromCivil(2026, 12, 22, 12, 0, 0));
        game::Debug::Clear();
        game::BaseProfile::ResetFields();
        game::mc::ResetRunState();
        game::LanguageLocalizationManager::SetLanguageOverride("en");

        static int counter = 0;
        dir_ = fs::temp_directory_path() / ("ringfall_run_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // A test process that died before its tear-down leaves its folder behind, and a later process
        // may get the same id.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(RINGFALL_SOURCE_DATA))
            if (entry.path().extension() == ".csv") fs::copy_file(entry.path(), dir_ / entry.path().filename());
        engine::Resources::SetDataDir(dir_.string());
        game::Config::Reset();
        engine::Settings::SetInt("currentSpirit", 10);
    }

    void TearDown() override {
        engine::World::Get().Reset();
        engine::Physics::Reset();
        engine::Clock::UseSystem();
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        game::Config::Reset();
        game::LanguageLocalizationManager::SetLanguageOverride("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // ---- tables ----------------------------------------------------------------------------------
    void WriteData(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file, std::ios::binary) << text;
        game::Config::Reset();
    }
    void SetConstant(const std::string& name, int value) {
        std::ifstream in(dir_ / "variable.csv", std::ios::binary);
        std::string line, text;
        while (std::getline(in, line)) {
            if (line.rfind(name + ",", 0) == 0) {
                const size_t note = line.find(',', name.size() + 1);
                line = name + "," + std::to_string(value) + (note == std::string::npos ? "" : line.substr(note));
            }
            text += line + "\n";
        }
        in.close();
        WriteData("variable.csv", text);
    }

    // ---- the scene -------------------------------------------------------------------------------
    // Loads the game scene at a level (as stored in the profile) without starting a run.
    void LoadGame(int level = 0) {
        engine::Settings::SetInt("currentLevel", level);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow("game");
        Frame();  // Awake and Start of everything
    }
    // Loads the scene and starts a run there, as the play action does.
    void StartRun(int level = 0) {
        LoadGame(level);
        tower()->StartGame();
        Frame();
    }

    game::mc* ball() const { return game::mc::Instance(); }
    game::Base* tower() const { return game::Base::Instance(); }
    game::UI* ui() const { return game::UI::Instance(); }

    void Frame(float dt = kDt) {
        real_ += dt;
        engine::Time::BeginFrame(dt, real_);
        engine::World::Get().Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }

    // ---- driving the ball by hand ----------------------------------------------------------------
    // Takes the ball out of the simulation so that a test places it and reports its contacts.
    void HoldBall() { ball()->rb->isKinematic = true; }
    void PlaceBall(float y) {
        glm::vec3 p = ball()->transform().position();
        p.y = y;
        ball()->transform().SetPosition(p);
    }
    float PlatformY(int index) const { return tower()->platforms[size_t(index)]->transform().position().y; }
    // Just below platform index (and above the next one).
    void PlaceBelow(int index) { PlaceBall(PlatformY(index) - 1.0f); }

    // A direct child of the platform with the tag (a segment when it has a mesh collider), or null.
    GameObject* ChildTagged(int platform, const std::string& tag) const {
        GameObject* p = tower()->platforms[size_t(platform)].get();
        for (size_t i = 0; i < p->childCount(); ++i) {
            GameObject* c = p->GetChild(i);
            if (c->CompareTag(tag) && c->GetComponent<engine::MeshCollider>()) return c;
        }
        return nullptr;
    }
    // The first platform from index `from` on that has a segment with the tag.
    int PlatformWith(const std::string& tag, int from = 1) const {
        for (int i = from; i < int(tower()->platforms.size()); ++i)
            if (ChildTagged(i, tag)) return i;
        return -1;
    }
    // A touch of the segment, its normal pointing from the segment at the ball (up: a landing).
    void Touch(GameObject* segment, glm::vec3 normal = {0.0f, 1.0f, 0.0f}) {
        ASSERT_NE(segment, nullptr);
        engine::Collision c;
        c.gameObject = segment;
        c.collider = segment->GetComponent<engine::Collider>();
        engine::ContactPoint p;
        p.normal = normal;
        c.contacts.push_back(p);
        ball()->OnCollisionEnter(c);
    }

    std::string TextOf(const engine::Ref<engine::Text>& t) const { return t ? t->text : std::string("<missing>"); }

private:
    fs::path dir_;
    double real_ = 0.0;
};

}  // namespace run_test
