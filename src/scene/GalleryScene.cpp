/*
 * Builds a demo scene that shows meshes, materials, lights, particles, animation, UI widgets,
 * sound and logging together in one view. The 3D half is made first: camera, sun, a pole with
 * three ring platforms, a bouncing ball, pickups and sparks. The canvas half follows with labels,
 * fill images, a button, a scroll list and a log label. The halves meet in one component, created
 * with the world and given the canvas ring later, so the world has to exist before the canvas is
 * built. After setup, per-frame change written here comes from that component, while the button
 * listener reacts to clicks.
 */
#include "scene/GalleryScene.h"

#include <cmath>

#include "infra/Debug.h"
#include "infra/DebugOverlay.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "scene/Icons.h"
#include "scene/UiBuild.h"

namespace game {
namespace {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Passing nullptr as the parent leaves the object at the scene root, as the ball, crown and
// diamond need so that the turning tower does not carry them along. The object is returned so that
// the caller can place or tag it.
GameObject* MeshObject(const std::string& name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<engine::Material> material) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<engine::MeshFilter>(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>(std::move(material));
    return g;
}

// Turns the tower slowly and keeps the bars moving, so a screenshot at any frame shows them mid-way.
struct GalleryMotion : engine::Component {
    // Both references may be unset, and Update checks each one before use: radial stays empty from
    // BuildWorld until BuildCanvas assigns it.
    ENGINE_COMPONENT(GalleryMotion)
    engine::Ref<GameObject> tower;
    engine::Ref<engine::Image> radial;
    void Update() override {
        // Scaling by the frame time keeps the speed at 20 degrees a second at any frame rate, so a
        // full turn takes 18 seconds.
        if (tower) tower->transform().Rotate({0.0f, 20.0f * engine::Time::deltaTime(), 0.0f});
        // The sine swings the fill between 0.25 and 0.75, so the ring is never seen empty or full.
        // One swing takes about 6.3 seconds.
        if (radial) radial->SetFillAmount(0.5f + 0.25f * std::sin(float(engine::Time::time())));
    }
};

void BuildWorld() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.16f, 0.19f, 0.33f, 1.0f};
    camera->fieldOfView = 50.0f;
    cam->transform().SetPosition({0.0f, 26.0f, -58.0f});
    // Tilts the view down by 18 degrees. From 58 units away the line of sight drops about 18.8
    // units, so it meets the tower's axis near y = 7, between the top platform and the middle one.
    cam->transform().SetEulerAngles({18.0f, 0.0f, 0.0f});

    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    engine::RenderSettings::SetAmbientLight({0.42f, 0.42f, 0.5f, 1.0f});

    // One material object per look is created here and handed to many renderers, so a change to it
    // is meant for every segment that uses it.
    auto safe = engine::Material::Create("Panzi", engine::Material::Shading::Lit, engine::Material::Blend::Opaque,
                                         {0.98f, 0.55f, 0.2f, 1.0f});
    safe->SetColor("_SpecColor", {0.6f, 0.6f, 0.6f, 1.0f});
    auto hazard = engine::Material::Create("DiePanzi", engine::Material::Shading::Lit,
                                           engine::Material::Blend::Opaque, {0.86f, 0.1f, 0.16f, 1.0f});
    auto pole = engine::Material::Create("Clinder", engine::Material::Shading::Lit, engine::Material::Blend::Opaque,
                                         {0.95f, 0.93f, 0.88f, 1.0f});
    auto glass = engine::Material::Create("Glass", engine::Material::Shading::Lit,
                                          engine::Material::Blend::Transparent, {0.55f, 0.85f, 1.0f, 0.45f});
    auto ball = engine::Material::Create("Ball", engine::Material::Shading::Lit, engine::Material::Blend::Opaque,
                                         {1.0f, 0.97f, 0.9f, 1.0f});
    ball->SetColor("_SpecColor", {1, 1, 1, 1});
    auto gold = engine::Material::Create("Gold", engine::Material::Shading::Lit, engine::Material::Blend::Opaque,
                                         {1.0f, 0.8f, 0.2f, 1.0f});
    gold->SetColor("_SpecColor", {1, 1, 0.8f, 1});

    GameObject* tower = GameObject::Create("Tower");
    tower->transform().SetPosition({0.0f, 2.0f, 0.0f});
    MeshObject("Pole", tower, engine::MeshGen::Cylinder(1.6f, 46.0f, 32), pole)->transform().SetLocalPosition({0, -8, 0});
    for (int p = 0; p < 3; ++p) {
        GameObject* platform = GameObject::Create("Platform" + std::to_string(p), tower);
        // Heights are relative to the tower, which stands at y = 2: the platforms sit at 12, -3
        // and -18 locally, or 14, -1 and -16 in the world. The ball's bounce range is set in world
        // heights and has to follow if the top platform moves.
        platform->transform().SetLocalPosition({0.0f, 12.0f - 15.0f * p, 0.0f});
        // Each platform is turned 40 degrees further than the one above, so the gaps do not line
        // up.
        platform->transform().SetLocalEulerAngles({0.0f, 40.0f * p, 0.0f});
        for (int s = 0; s < 12; ++s) {
            // Twelve sectors of 30 degrees make a full ring. Leaving out 3 and 4 opens 60 degrees,
            // from 90 to 150 in the platform's own frame.
            if (s == 3 || s == 4) continue;  // the gap
            // Sector 8 is bad on platforms 0 and 2. Platform 2 is glass throughout, so there the
            // bad sector differs by its tag and not by its material.
            bool bad = s == 8 && p != 1;
            auto material = p == 2 ? glass : (bad ? hazard : safe);
            GameObject* seg = MeshObject("Segment", platform,
                                         engine::MeshGen::RingSector(2.0f, 8.0f, s * 30.0f, 30.0f, 1.6f, 6), material);
            seg->tag = bad ? "Fail" : "Untagged";
        }
    }
    GameObject* ballObject = MeshObject("Ball", nullptr, engine::MeshGen::Sphere(1.0f, 32, 20), ball);
    ballObject->transform().SetPosition({0.0f, 16.0f, -5.5f});
    auto bounce = std::make_shared<engine::AnimationClip>("bounce");
    bounce->wrapMode = engine::WrapMode::PingPong;
    // The curve drives the height alone, so x and z keep the values set above. It rises from 15.8
    // to 21 in half a second and PingPong runs it back, giving a one-second bounce.
    bounce->SetCurve("", "localPosition.y", engine::AnimationCurve::EaseInOut(0.0f, 15.8f, 0.5f, 21.0f));
    auto* anim = ballObject->AddComponent<engine::Animation>();
    anim->AddClip(bounce);
    anim->clip = bounce;

    GameObject* crown = MeshObject("Crown", nullptr, engine::MeshGen::Crown(1.2f, 1.2f), gold);
    crown->transform().SetPosition({6.0f, 20.0f, -6.0f});
    GameObject* gem = MeshObject("Diamond", nullptr, engine::MeshGen::Diamond(1.0f, 1.6f),
                                 engine::Material::Create("Gem", engine::Material::Shading::Lit,
                                                          engine::Material::Blend::Opaque, {0.3f, 0.8f, 1.0f, 1.0f}));
    gem->transform().SetPosition({-6.0f, 20.0f, -6.0f});

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform().SetPosition({0.0f, 22.0f, -5.5f});
    // Turns the emitter's local +Z axis to point straight up.
    sparks->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    ps->startLifetime = {0.8f, 1.4f};
    ps->startSpeed = {4.0f, 9.0f};
    ps->startSize = {0.3f, 0.7f};
    // With lifetimes of 0.8 to 1.4 seconds, 40 particles a second settle at roughly 32 to 56 alive
    // at once.
    ps->rateOverTime = 40.0f;
    ps->gravityModifier = 0.6f;
    ps->startColorMin = {1.0f, 0.8f, 0.2f, 1.0f};
    ps->startColorMax = {1.0f, 0.4f, 0.9f, 1.0f};
    ps->colorOverLifetimeEnabled = true;
    // Fades alpha from 1 to 0 over each particle's life, so sparks do not vanish abruptly.
    ps->colorOverLifetime.keys = {{0.0f, vec4(1)}, {1.0f, vec4(1, 1, 1, 0)}};
    ps->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    // A fixed seed keeps the random choices the same from run to run, which helps when comparing
    // screenshots.
    ps->randomSeed = 7;

    auto* motion = GameObject::Create("Motion")->AddComponent<GalleryMotion>();
    motion->tower = tower;
}

void BuildCanvas() {
    GameObject* root = GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    canvas->matchWidthOrHeight = 0.0f;
    root->AddComponent<engine::RectTransform>()->Stretch();
    using ui::Place;

    ui::Label("Title", root, Place::At({0.5f, 1.0f}, {0, -230}, {1000, 100}), "Ringfall gallery", 72,
              {1, 1, 1, 1});

    // Every language of the game, each line tinted with a colour tag.
    GameObject* langs = ui::Picture("Languages", root, Place::At({0.5f, 0.0f}, {0, 600}, {1000, 560}),
                                    Icon("panel_dark"), {1, 1, 1, 0.85f})
                            ->gameObject();
    // Adjacent literals join into one string for a single label. A line without a colour tag takes
    // the label's white.
    const char* lines =
        "English: Tap to play\n"
        "<color=#ffd84aff>简体中文：点击开始</color>\n"
        "<color=#8fe3ffff>繁體中文：點擊開始</color>\n"
        "日本語：タップしてスタート\n"
        "<color=#ff9ad5ff>한국어: 탭하여 시작</color>\n"
        "Русский: Нажмите, чтобы играть\n"
        "Deutsch: Tippen zum Spielen\n"
        "Français : Touchez pour jouer\n"
        "Español: Toca para jugar";
    ui::Label("Text", langs, Place::Fill({30, 20}), lines, 44, {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft);

    // A horizontal progress bar and a radial fill.
    GameObject* bar = ui::Picture("Bar", root, Place::At({0.5f, 0.0f}, {-150, 1000}, {640, 56}),
                                  Icon("progress_bg"))
                          ->gameObject();
    engine::Image* fill = ui::Picture("Fill", bar, Place::Fill({6, 6}), Icon("progress_fill"));
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.65f);
    engine::Image* ring = ui::Picture("Ring", root, Place::At({0.5f, 0.0f}, {330, 1000}, {150, 150}), Icon("ring"),
                                      {0.3f, 0.95f, 0.5f, 1});
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    // A starting value that lasts until GalleryMotion first updates and takes over the fill.
    ring->SetFillAmount(0.7f);
    // Finds the component made by BuildWorld. Without one the ring simply stays at 0.7.
    if (auto* motion = engine::FindObjectOfType<GalleryMotion>()) motion->radial = ring;

    // A button that plays a sound and logs a line into the on-screen log.
    engine::Button* button =
        ui::Btn("PlayButton", root, Place::At({0.5f, 0.0f}, {-250, 200}, {420, 140}), Icon("button_green"), "Play", 60);
    auto* source = button->gameObject()->AddComponent<engine::AudioSource>(engine::AudioClip::Load("gold"));
    // The lambda holds a plain pointer to the audio source. The source sits on the button's own
    // object, so the two share a lifetime; moving it to another object would break that.
    button->onClick.AddListener([source] {
        source->Play();
        Debug::Log("button pressed");
    });

    // A scroll list of twenty rows.
    GameObject* view = ui::Picture("List", root, Place::At({0.5f, 0.0f}, {270, 200}, {420, 300}), Icon("panel"))
                           ->gameObject();
    // Clips the rows to the panel, since the content is much taller than the 300-unit view.
    view->AddComponent<engine::RectMask2D>();
    // Anchored across the panel's top edge with its pivot at the top, so added height extends
    // downwards and the first row starts in view.
    GameObject* content = ui::Object("Content", view, {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f}});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->padding = {12, 12, 12, 12};
    layout->childControlWidth = true;
    for (int i = 1; i <= 20; ++i)
        ui::Label("Row", content, Place::At({0.5f, 1.0f}, {0, 0}, {380, 56}), "Row " + std::to_string(i), 40,
                  {0.2f, 0.2f, 0.25f, 1});
    // Padding, rows and the 19 spaces between them: 24 + 1120 + 152 = 1296. The numbers repeat the
    // padding, row height, count and spacing used above, so change them together or the scroll
    // range will not match the rows.
    content->GetComponent<engine::RectTransform>()->sizeDelta.y = 12 * 2 + 20 * 56 + 19 * 8;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    // Lets the panel itself take pointer hits, so a drag can also begin on its background.
    view->GetComponent<engine::Image>()->raycastTarget = true;

    // The on-screen log.
    ui::Label("LogUI", root, Place::At({0.0f, 1.0f}, {20, -420}, {700, 300}), "", 32, {0.6f, 1.0f, 0.6f, 1},
              engine::TextAnchor::UpperLeft)
        ->rectTransform()
        ->pivot = {0.0f, 1.0f};
}

}  // namespace

void BuildGalleryScene() {
    BuildWorld();
    BuildCanvas();
    // Called for its effect, with the result unused. It comes after BuildCanvas, when the LogUI
    // label exists, and before the first message is logged.
    UIDebug::GetInstance();
    Debug::Log("gallery: every piece of the engine on one screen");
}

}  // namespace game
