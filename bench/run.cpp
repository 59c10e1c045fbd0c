// One frame of the game while the ball falls through towers of 30 to 300 platforms: the ball
// controller's step (pass test, drag, trails), the break routines scattering passed and smashed
// platforms, the effects they spawn, the tower's step and the physics steps of the frame. The cost
// should follow what is near the ball, not the length of the tower.
#include <benchmark/benchmark.h>

#include "level_data.h"

#include "config/Config.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "profile/Profile.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace {

// An ordinary level early enough to have no extra platforms: the level table alone sets the count.
constexpr int kLevel = 30;

double g_real = 0.0;

void Frame() {
    g_real += 1.0 / 60.0;
    engine::Time::BeginFrame(1.0f / 60.0f, g_real);
    engine::World::Get().Frame();
}

// A fresh scene with a run started on the long level. The screen controller and the main camera
// are added when the scene does not lay them out yet: without them every frame's look-ups of the
// two would search the whole scene, which the game never does.
void StartTower() {
    engine::Settings::SetInt("currentLevel", kLevel);
    engine::Settings::SetInt("currentSpirit", 10);
    engine::SceneManager::LoadSceneNow("game");
    if (!game::UI::Instance()) engine::GameObject::Create("UI")->AddComponent<game::UI>();
    if (!engine::Camera::main()) {
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
    }
    Frame();
    game::Base::Instance()->StartGame();
    Frame();
}

void BM_FallThroughTower(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    engine::Resources::SetDataDir(bench::LevelData(int(state.range(0))));
    game::Config::Reset();
    engine::Random::InitState(11);
    engine::Physics::Reset();
    engine::Physics::Install();
    game::RegisterScenes();
    StartTower();
    const int platforms = int(game::Base::Instance()->platforms.size()) - 2;

    int towers = 0;
    for (auto _ : state) {
        game::mc* ball = game::mc::Instance();
        // A chain long enough that every landing smashes, and no hop back up: the ball keeps
        // falling the whole way, as it does through gaps and smashes.
        ball->scoreInRow = 1000 * (game::Base::currentLevel + 1);
        if (ball->rb->velocity.y > 0.0f) ball->rb->velocity.y = -30.0f;
        Frame();
        if (game::mc::stat != game::PLAYING) {
            state.PauseTiming();
            StartTower();
            ++towers;
            state.ResumeTiming();
        }
    }
    state.counters["platforms"] = platforms;
    state.counters["towers"] = towers;
    engine::World::Get().Reset();
    engine::Physics::Reset();
}
BENCHMARK(BM_FallThroughTower)->ArgName("platforms")->Arg(30)->Arg(60)->Arg(120)->Arg(140)->Arg(300)->Unit(
    benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::RemoveLevelData();
}
