#include "scene/GameSetup.h"

#include "art/MusicArt.h"
#include "art/SoundArt.h"
#include "config/CSV.h"
#include "infra/Debug.h"
#include "infra/KeepObjToNextScene.h"
#include "scene/GalleryScene.h"
#include "scene/GameScene.h"
#include "scene/Icons.h"
#include "scene/ThemesScene.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "run/mc.h"

namespace game {

void SetupServices(const engine::AppOptions& options, const std::string& executablePath) {
    engine::Resources::SetDataDir(options.dataDir.empty() ? engine::Resources::FindDataDir(executablePath)
                                                          : options.dataDir);
    engine::Settings::SetBackend(engine::Settings::OpenProfileStore(options.profileDir));
    engine::Random::InitState(options.seed.value_or(0x52494E47u));
    if (!options.lang.empty()) LanguageLocalizationManager::SetLanguageOverride(options.lang);
    engine::Time::SetTargetFrameRate(60);

    // Settings of a deployment (the privacy page address) live in a table of their own, so a
    // build for another store changes a data file, not the code.
    CSV deployment;
    if (deployment.loadFileFromResources("deployment.csv"))
        for (int row = 1; row <= deployment.length(); ++row)
            if (deployment.getString(row, 0) == "privacy_url")
                openurl::SetPrivacyUrl(std::string(deployment.getString(row, "value")));
}

void RegisterScenes() {
    // The sounds and the music are synthesized by the game itself: nothing to ship or download. The
    // clips are made once the first frame is on the screen (or when first played).
    engine::AudioClip::SetMaker([](const std::string& name) {
        if (auto sound = SoundRecipe(name)) return sound;
        return MusicRecipe(name);
    });
    RegisterInfraTemplates();
    RegisterThemeTemplates();
    engine::SceneManager::Register("game", BuildGameScene);
    engine::SceneManager::Register("gallery", BuildGalleryScene);
}

bool OpenGame(const std::string& executablePath, const engine::AppOptions& options,
              const std::function<void()>& beforeFirstScene) {
    engine::App& app = engine::App::Get();
    // Everything up to the first scene needs neither the window nor GL, so it is done while they are
    // made; the icons that scene shows are painted then too, ready for the first frame.
    bool sceneFound = true;
    const bool opened = app.Open(options, [&] {
        engine::Physics::Install();
        SetupServices(options, executablePath);
        RegisterScenes();
        mc::ResetRunState();
        sceneFound = engine::SceneManager::Exists(options.scene);
        if (!sceneFound) return;
        if (beforeFirstScene) beforeFirstScene();
        engine::SceneManager::LoadSceneNow(options.scene);
        if (!options.headless) PaintShownIcons();
    });
    if (!opened) return false;
    if (!sceneFound) {
        Debug::LogError("no scene named " + options.scene);
        engine::Log::Error("no scene named " + options.scene);
        app.Close();
        return false;
    }
    // Draws when the window has graphics; headless runs only get their 2D lists emptied.
    engine::Renderer::Install();
    return true;
}

}  // namespace game
