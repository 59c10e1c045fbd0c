// The real tower in an empty world: the scene's tower builder, a ball controller, a memory settings
// store and a data folder of its own, where tests write small level tables that show a fault the
// shipped tables would hide.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "config/Config.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/TowerScene.h"
#include "tower/Base.h"

namespace tower_test {

namespace fs = std::filesystem;

inline const char* kLevelHeader =
    "id,type,color,degree1,degree2,degree3,degree4,degree5,degree6,degree7,degree8,degree9,degree10,"
    "manual,boost,flash,coin,diamond,crown,pumpin,name,desc,note\n";

struct LevelRow {
    int type = 0;
    int color = 0;
    std::array<int, 10> degrees{};
    std::string manual;
    std::string boost = "0#0#0";
    std::string name;
};

// One line of a level table.
inline std::string RowText(int id, const LevelRow& r) {
    std::ostringstream out;
    out << id << ',' << r.type << ',' << r.color;
    for (int d : r.degrees) out << ',' << d;
    out << ',' << r.manual << ',' << r.boost << ",0#0#0,0#0#0,0#0#0,0#0#0,0#0#0," << r.name << ",,\n";
    return out.str();
}

// A table of `rows` rows given by a function of the row number.
inline std::string LevelTable(int rows, const std::function<LevelRow(int)>& row) {
    std::string text = kLevelHeader;
    for (int id = 1; id <= rows; ++id) text += RowText(id, row(id));
    return text;
}

class TowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Screen::SetSize(1000, 1600);
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        game::BaseProfile::ResetFields();
        game::mc::stat = game::WAITTING;
        game::mc::go2Next = false;
        engine::Random::InitState(7);

        static int counter = 0;
        dir_ = fs::temp_directory_path() / ("ringfall_tower_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::create_directories(dir_);
        for (const char* file : {"variable.csv", "GradeSet.csv", "GradeSetHell.csv", "skin.csv", "pumpin.csv"})
            fs::copy_file(fs::path(RINGFALL_SOURCE_DATA) / file, dir_ / file, fs::copy_options::overwrite_existing);
        engine::Resources::SetDataDir(dir_.string());
        game::Config::Reset();
        engine::Settings::SetInt("currentSpirit", 10);
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        game::Config::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void WriteData(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file, std::ios::binary) << text;
        game::Config::Reset();
    }
    // Replaces the value of one named constant of "variable.csv".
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

    // The game scene's tower and a ball controller, created as one batch like a scene load.
    game::Base* BuildScene(bool withBall = true) {
        engine::World::Get().BeginBatch();
        game::BuildTower();
        if (withBall) {
            engine::GameObject* ball = engine::GameObject::Create("mc");
            ball->tag = "mc";
            ball->transform().SetPosition(ballPosition);
            ball_ = ball->AddComponent<game::mc>();
        }
        engine::World::Get().EndBatch();
        return game::Base::Instance();
    }

    void Frame(float dt = 1.0f / 60.0f) {
        real_ += dt;
        engine::Time::BeginFrame(dt, real_);
        engine::World::Get().Frame();
    }

    // Starts a game on a level (the stored level, as a start reads it).
    game::Base* StartLevel(int level, int gameMode = 0) {
        engine::Settings::SetInt("currentLevel", level);
        game::BaseProfile::GameMode = gameMode;
        game::Base* base = BuildScene();
        base->StartGame();
        return base;
    }

    static int CountTagged(const engine::GameObject* root, const std::string& tag) {
        int n = root->CompareTag(tag) && root->activeSelf() ? 1 : 0;
        for (const auto& child : root->children()) n += CountTagged(child.get(), tag);
        return n;
    }
    // Holders tagged tag that sit on the tower's platforms.
    int CountTaggedInTower(const std::string& tag) const {
        int n = 0;
        for (const auto& p : game::Base::Instance()->platforms)
            if (p)
                for (const auto& child : p->children()) n += child->CompareTag(tag) && child->activeSelf();
        return n;
    }

    glm::vec3 ballPosition{0.0f, 2.0f, -5.5f};
    game::mc* ball_ = nullptr;
    fs::path dir_;
    double real_ = 0;
};

}  // namespace tower_test
