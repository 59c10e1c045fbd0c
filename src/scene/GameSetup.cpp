#include "scene/GameSetup.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace game {

void SetupGame(const engine::AppOptions& options, const std::string& executablePath) {
    engine::Random::InitState(options.seed.value_or(0x52494E47u));
    engine::Time::SetTargetFrameRate(60);
    engine::SceneManager::Register("game", [] {});
}

int RunGame(const std::string& executablePath, const engine::AppOptions& options) {
    engine::App& app = engine::App::Get();
    app.Open(options);
    SetupGame(options, executablePath);
    engine::SceneManager::LoadSceneNow(options.scene);
    int code = app.Run();
    app.Close();
    return code;
}

}  // namespace game
