// Tower lab: builds one level's tower under a plain camera and light, with a plain theme so the pole
// is there too, and turns it slowly, so that the platform templates can be looked at without the
// rest of the game. Takes the usual options (--screenshot, --frames, --width, --height) and
// "--level N" (default 20) and "--theme T" (a theme kind, default 0),
// "--camera-y Y" (the camera's height, default 14).
//   xvfb-run -a build/towerlab --level 40 --screenshot /tmp/tower.png --frames 30
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/app/app.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "scene/TowerScene.h"
#include "screens/ChangeThemes.h"
#include "tower/Base.h"

namespace {

int g_level = 20;
int g_theme = 0;
float g_cameraY = 14.0f;

struct Turner : engine::Component {
    ENGINE_COMPONENT(Turner)
    void Update() override {
        if (auto* base = game::Base::Instance()) base->currentAngle += 25.0f * engine::Time::deltaTime();
    }
};

void BuildLab() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.16f, 0.19f, 0.33f, 1.0f};
    camera->fieldOfView = 50.0f;
    cam->transform().SetPosition({0.0f, g_cameraY, -50.0f});
    cam->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    engine::RenderSettings::SetAmbientLight({0.42f, 0.42f, 0.5f, 1.0f});

    engine::GameObject* scheme = engine::GameObject::Create("colorScheme");
    auto* changer = scheme->AddComponent<game::ChangeThemes>();
    auto* theme = engine::GameObject::Create("theme", scheme)->AddComponent<game::Theme>();
    theme->m_ThemeType = game::ThemeType(g_theme);
    changer->m_chooseThemeInstance = theme;

    game::BuildTower();
    engine::GameObject* ball = engine::GameObject::Create("mc");
    ball->tag = "mc";
    ball->transform().SetPosition({0.0f, 2.0f, -5.5f});
    ball->AddComponent<game::mc>()->isGameStarted = true;
    engine::GameObject::Create("lab")->AddComponent<Turner>();
}

struct Starter : engine::Component {
    ENGINE_COMPONENT(Starter)
    void Start() override {
        engine::Settings::SetInt("currentLevel", g_level);
        engine::Settings::SetInt("currentSpirit", 10);
        if (auto* base = game::Base::Instance()) base->StartGame();
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--level" && i + 1 < argc) {
            g_level = std::atoi(argv[++i]);
            continue;
        }
        if (std::string(argv[i]) == "--camera-y" && i + 1 < argc) {
            g_cameraY = float(std::atof(argv[++i]));
            continue;
        }
        if (std::string(argv[i]) == "--theme" && i + 1 < argc) {
            g_theme = std::atoi(argv[++i]);
            continue;
        }
        args.push_back(argv[i]);
    }
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseCommandLine(int(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "towerlab: %s\n", error.c_str());
        return 2;
    }
    options.scene = "towerlab";
    options.profileDir = options.profileDir.empty() ? "/tmp/towerlab-profile" : options.profileDir;
    engine::App& app = engine::App::Get();
    app.Open(options);
    engine::Renderer::Install();
    game::SetupServices(options, argv[0]);
    game::RegisterScenes();
    engine::SceneManager::Register("towerlab", [] {
        BuildLab();
        engine::GameObject::Create("starter")->AddComponent<Starter>();
    });
    engine::SceneManager::LoadSceneNow("towerlab");
    const int code = app.Run();
    app.Close();
    return code;
}
