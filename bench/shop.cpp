// Shop: opening a page rebuilds its list of offer rows from the gift table (a tap must feel instant
// on a phone), and an open page costs a little every frame because each row follows the purse and
// the ad's readiness. Measured on the real game scene, headless.
#include <benchmark/benchmark.h>

#include "config/Config.h"
#include "platform/app/app.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/UI.h"
#include "shop/ShopPanels.h"
#include "tower/Base.h"

namespace {

game::ShopShowControll* OpenScene() {
    static bool opened = false;
    if (!opened) {
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        engine::AppOptions options;
        options.headless = true;
        engine::App::Get().Open(options);
        game::RegisterScenes();
        opened = true;
    }
    game::Config::Reset();
    game::BaseProfile::ResetFields();
    game::mc::stat = game::WAITTING;
    engine::SceneManager::LoadSceneNow("game");
    for (int i = 0; i < 3; ++i) engine::App::Get().Step(1.0f / 60.0f);
    game::UI* ui = game::UI::Instance();
    return ui ? ui->shopShowControll.get() : nullptr;
}

void BM_OpenShopPage(benchmark::State& state) {
    game::ShopShowControll* shop = OpenScene();
    const int page = int(state.range(0));
    for (auto _ : state) shop->ShowShop(page);
    state.SetLabel(page < 0 ? "every non-ad offer" : "page " + std::to_string(page));
}
BENCHMARK(BM_OpenShopPage)->Arg(1)->Arg(-1)->Unit(benchmark::kMicrosecond);

void BM_FrameWithShop(benchmark::State& state) {
    game::ShopShowControll* shop = OpenScene();
    const bool open = state.range(0) != 0;
    if (open) shop->ShowShop(-1);
    for (auto _ : state) engine::App::Get().Step(1.0f / 60.0f);
    state.SetLabel(open ? "shop open, every offer listed" : "menu, shop closed");
}
BENCHMARK(BM_FrameWithShop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
// The scene is torn down before the program's statics, which its objects still point into.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::World::Get().Reset();
    engine::App::Get().Close();
    return 0;
}
