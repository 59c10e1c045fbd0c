// Theme lab: one level's tower dressed in its theme and colour scheme, under a camera placed about
// where the game's is, so that every theme can be looked at without the rest of the game. Takes the
// usual options (--screenshot, --frames, --width, --height) and
//   --level N      the level index (default 0); its table row picks the theme and the palette
//   --hell S       a hell stage instead (its row's "color" picks the theme)
//   --drop Y       how far below the first platform the camera looks (default 0)
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/themelab --level 16 --size 1080x1920
//       --screenshot /tmp/theme.png --frames 60    (one line)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "scene/ThemesScene.h"
#include "scene/TowerScene.h"
#include "screens/ChangeThemes.h"
#include "screens/colorManager.h"
#include "tower/Base.h"

namespace {

int g_level = 0;
int g_hell = 0;
float g_drop = 0.0f;

struct Turner : engine::Component {
    ENGINE_COMPONENT(Turner)
    void Update() override {
        if (auto* base = game::Base::Instance()) base->currentAngle += 20.0f * engine::Time::deltaTime();
    }
};

void BuildLab() {
    engine::Settings::SetInt("currentLevel", g_level);
    engine::Settings::SetInt("currentSpirit", 10);
    game::Base::GameMode = g_hell;

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    // The game's view: 12 above the resting ball, 50 out, looking down by 22 degrees.
    camera->fieldOfView = 50.0f;
    cam->transform().SetPosition({0.0f, 14.0f - g_drop, -50.0f});
    cam->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});

    game::BuildThemes();
    game::BuildTower();
    engine::GameObject* ball = engine::GameObject::Create("mc");
    ball->tag = "mc";
    ball->transform().SetPosition({0.0f, 3.0f, -5.5f});
    ball->AddComponent<game::mc>()->isGameStarted = true;
    ball->AddComponent<engine::MeshFilter>(engine::MeshGen::Sphere(0.9f, 32, 20));
    ball->AddComponent<engine::MeshRenderer>(game::ColorSchemeMaterials().mcRef);
    game::WireThemes();
    game::WireTower();
    engine::GameObject::Create("lab")->AddComponent<Turner>();
}

struct Starter : engine::Component {
    ENGINE_COMPONENT(Starter)
    void Start() override {
        if (auto* base = game::Base::Instance()) base->StartGame();
        game::Theme* theme = game::ChangeThemes::m_chooseTheme();
        auto* colors = engine::FindObjectOfType<game::colorManager>();
        std::printf("themelab: level %d hell %d: theme %s, type %d, glass kind %d, palette %d\n", g_level, g_hell,
                    theme ? theme->gameObject()->name.c_str() : "none", theme ? int(theme->m_ThemeType) : -1,
                    game::mc::Instance() ? game::mc::Instance()->isGlass : -1, colors ? colors->color : -1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--level" || a == "--hell" || a == "--drop") && i + 1 < argc) {
            const char* v = argv[++i];
            if (a == "--level") g_level = std::atoi(v);
            if (a == "--hell") g_hell = std::atoi(v);
            if (a == "--drop") g_drop = float(std::atof(v));
            continue;
        }
        args.push_back(argv[i]);
    }
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseCommandLine(int(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "themelab: %s\n", error.c_str());
        return 2;
    }
    options.scene = "themelab";
    engine::App& app = engine::App::Get();
    app.Open(options);
    engine::Renderer::Install();
    game::SetupServices(options, argv[0]);
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    game::RegisterScenes();
    engine::SceneManager::Register("themelab", [] {
        BuildLab();
        engine::GameObject::Create("starter")->AddComponent<Starter>();
    });
    engine::SceneManager::LoadSceneNow("themelab");
    const int code = app.Run();
    app.Close();
    return code;
}
