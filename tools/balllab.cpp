// Ball lab: the game scene under a plain camera and light, for looking at the ball. "--skins" lines up
// a copy of every skin model (with the bat form and the revive shield on the last ones); otherwise a
// run starts on "--level N" (default 10) and the camera follows the ball down, with "--smash" giving
// the ball a chain long enough to smash every platform it lands on. Takes the usual options too.
//   xvfb-run -a build/balllab --skins --screenshot /tmp/skins.png --frames 10
//   xvfb-run -a build/balllab --level 30 --smash --screenshot /tmp/run.png --frames 200
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "run/mcSkins.h"
#include "scene/GameScene.h"
#include "scene/GameSetup.h"
#include "tower/Base.h"

namespace {

bool g_skins = false;
bool g_smash = false;
int g_level = 10;

engine::GameObject* g_camera = nullptr;

struct Follow : engine::Component {
    ENGINE_COMPONENT(Follow)
    void LateUpdate() override {
        game::mc* ball = game::mc::Instance();
        if (!ball || !g_camera) return;
        if (g_smash) ball->scoreInRow = 100 * (game::Base::currentLevel + 1);
        glm::vec3 p = g_camera->transform().position();
        p.y = std::min(p.y, ball->transform().position().y + 12.0f);
        g_camera->transform().SetPosition(p);
    }
};

struct Starter : engine::Component {
    ENGINE_COMPONENT(Starter)
    void Start() override {
        if (g_skins) {
            auto* list = engine::Find("SkinsList")->GetComponent<game::SkinsListInfo>();
            std::vector<engine::GameObject*> models;
            for (const auto& m : list->Skins) models.push_back(m.get());
            models.push_back(list->Batman.get());
            for (size_t i = 0; i < models.size(); ++i) {
                engine::GameObject* copy = engine::Instantiate(*models[i]);
                copy->SetActive(true);
                const float x = (float(i % 4) - 1.5f) * 2.4f, y = 24.0f - float(i / 4) * 2.8f;
                copy->transform().SetPosition({x, y, -30.0f});
                copy->transform().SetLocalScale(glm::vec3(1.816f));
                if (i + 1 == list->Skins.size()) {  // the last skin wears the revive shield
                    if (engine::GameObject* shield = copy->FindChild("_ReviveEffect")) shield->SetActive(true);
                }
            }
            game::mc::Instance()->gameObject()->SetActive(false);
            return;
        }
        engine::Settings::SetInt("currentLevel", g_level);
        engine::Settings::SetInt("currentSpirit", 10);
        if (auto* ball = game::mc::Instance()) ball->isGameStarted = true;
        if (auto* base = game::Base::Instance()) base->StartGame();
    }
};

void BuildLab() {
    game::BuildGameScene();
    g_camera = engine::GameObject::Create("lab camera");
    auto* camera = g_camera->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.16f, 0.19f, 0.33f, 1.0f};
    camera->fieldOfView = 50.0f;
    g_camera->transform().SetPosition({0.0f, g_skins ? 21.0f : 14.0f, -50.0f});
    g_camera->transform().SetEulerAngles({g_skins ? 0.0f : 22.0f, 0.0f, 0.0f});
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    engine::RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.52f, 1.0f});
    engine::GameObject::Create("lab")->AddComponent<Follow>();
    engine::GameObject::Create("starter")->AddComponent<Starter>();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--skins") {
            g_skins = true;
        } else if (a == "--smash") {
            g_smash = true;
        } else if (a == "--level" && i + 1 < argc) {
            g_level = std::atoi(argv[++i]);
        } else {
            args.push_back(argv[i]);
        }
    }
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseCommandLine(int(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "balllab: %s\n", error.c_str());
        return 2;
    }
    options.scene = "balllab";
    options.profileDir = options.profileDir.empty() ? "/tmp/balllab-profile" : options.profileDir;
    engine::App& app = engine::App::Get();
    app.Open(options);
    engine::Renderer::Install();
    engine::Physics::Install();
    game::SetupServices(options, argv[0]);
    game::RegisterScenes();
    engine::SceneManager::Register("balllab", BuildLab);
    engine::SceneManager::LoadSceneNow("balllab");
    const int code = app.Run();
    app.Close();
    return code;
}
