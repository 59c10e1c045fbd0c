// Materials shared among renderers, particle simulation without a GPU, and the camera's conversions
// between world, viewport, screen and rays.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

using namespace engine;

namespace {
struct SceneFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override { World::Get().Reset(); }
    // One frame of the world with the given length.
    void Step(float dt) {
        now_ += dt;
        Time::BeginFrame(dt, now_);
        World::Get().Frame();
    }
    double now_ = 0;
};
}  // namespace

using MaterialTest = SceneFixture;

TEST_F(MaterialTest, SharedMaterialRecoloursEveryUserAndInstancesStayApart) {
    auto platform = Material::Create("platform", Material::Shading::Lit, Material::Blend::Opaque, {1, 0, 0, 1});
    GameObject* segment = GameObject::Create("segment");
    segment->AddComponent<MeshFilter>(MeshGen::RingSector(1, 2, 0, 30, 0.5f, 4));
    segment->AddComponent<MeshRenderer>(platform);
    GameObject* copy = Instantiate(*segment);
    auto* a = segment->GetComponent<MeshRenderer>();
    auto* b = copy->GetComponent<MeshRenderer>();

    uint64_t v = platform->version();
    platform->SetColor("_Color", {0, 1, 0, 1});  // the colour scheme writes the shared material
    EXPECT_GT(platform->version(), v);
    EXPECT_EQ(a->material()->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->material()->color(), glm::vec4(0, 1, 0, 1));

    b->SetMaterial(b->material()->Instance());  // one object alone
    b->material()->SetColor({0, 0, 1, 1});
    EXPECT_EQ(platform->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->material()->GetColor("_SpecColor"), platform->GetColor("_SpecColor"));
}

TEST_F(MaterialTest, PropertiesReadDefaultsAndKeepTheirKind) {
    Material m;
    EXPECT_EQ(m.color(), glm::vec4(1));                  // main colour starts white
    EXPECT_EQ(m.GetColor("_Nothing"), glm::vec4(0));     // absent reads zero
    EXPECT_EQ(m.GetColor("_TextureST"), glm::vec4(1, 1, 0, 0));
    m.SetFloat("_Glow", 2.0f);
    EXPECT_EQ(m.GetColor("_Glow"), glm::vec4(0));        // a float is not a colour
    EXPECT_EQ(m.GetFloat("_Glow"), 2.0f);
    auto tex = std::make_shared<Texture>(2, 2);
    m.SetTexture("_MainTex", tex);                       // the imported name of the main texture
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_TRUE(m.HasProperty("_Texture"));
    m.mainColorProperty = "_TintColor";                  // a shader whose main colour is named otherwise
    m.SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m.GetColor("_TintColor"), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1));
    Material glass("glass", Material::Shading::Lit, Material::Blend::Transparent);
    EXPECT_EQ(glass.queue(), 3000);
    EXPECT_EQ(m.queue(), 2000);
}

using ParticleTest = SceneFixture;

namespace {
ParticleSystem* MakeBurst(int count, float lifetime) {
    GameObject* go = GameObject::Create("splash");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->startLifetime = lifetime;
    ps->bursts.push_back({0.0f, float(count)});
    ps->randomSeed = 7;
    return ps;
}
}  // namespace

TEST_F(ParticleTest, BurstEmitsItsCountAndDiesAfterItsLifetime) {
    ParticleSystem* ps = MakeBurst(12, 0.3f);
    Step(1 / 60.f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Step(1 / 60.f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 12; ++i) Step(1 / 60.f);  // 0.2 s in
    EXPECT_EQ(ps->particleCount(), 12);           // the burst fired once
    for (int i = 0; i < 10; ++i) Step(1 / 60.f);  // past 0.3 s of life
    EXPECT_EQ(ps->particleCount(), 0);
    // Emission ended at 0.5 s; after it the system is finished.
    for (int i = 0; i < 20; ++i) Step(1 / 60.f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());

    // Playing again starts a new cycle and a new burst.
    ps->Play();
    Step(1 / 60.f);
    EXPECT_EQ(ps->particleCount(), 12);
    // Stop keeps the live particles until they die; clearing removes them at once.
    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ContinuousEmissionFollowsTheRateAndLoops) {
    GameObject* go = GameObject::Create("glow");
    auto* ps = go->AddComponent<ParticleSystem>();  // plays on awake
    ps->rateOverTime = 30;
    ps->startLifetime = 10;
    ps->duration = 1;
    ps->bursts.push_back({0.5f, 5.0f});  // once per cycle
    for (int i = 0; i < 120; ++i) Step(1 / 60.f);
    // Two seconds: 60 from the rate and two bursts of 5.
    EXPECT_NEAR(ps->particleCount(), 70, 1);
    ps->emissionEnabled = false;
    for (int i = 0; i < 60; ++i) Step(1 / 60.f);
    EXPECT_NEAR(ps->particleCount(), 70, 1);
    EXPECT_TRUE(ps->IsAlive());
    ps->maxParticles = 70;
    ps->emissionEnabled = true;
    for (int i = 0; i < 60; ++i) Step(1 / 60.f);
    EXPECT_LE(ps->particleCount(), 70);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
    ParticleSystem* world = MakeBurst(5, 5);
    ParticleSystem* local = MakeBurst(5, 5);
    for (ParticleSystem* ps : {world, local}) {
        ps->startSpeed = 0;
        ps->shape = ParticleSystem::Shape::Point;
        ps->transform().SetPosition({10, 0, 0});
        ps->Play();
    }
    world->simulationSpace = ParticleSystem::SimulationSpace::World;
    Step(1 / 60.f);
    ASSERT_EQ(world->particleCount(), 5);
    EXPECT_EQ(world->particles()[0].position, glm::vec3(10, 0, 0));  // stored in world space
    EXPECT_EQ(local->particles()[0].position, glm::vec3(0, 0, 0));   // stored relative to the emitter
    world->transform().SetPosition({0, 0, 0});
    local->transform().SetPosition({0, 0, 0});
    Step(1 / 60.f);
    EXPECT_EQ(world->particles()[0].position, glm::vec3(10, 0, 0));
    EXPECT_EQ(local->transform().TransformPoint(local->particles()[0].position), glm::vec3(0, 0, 0));
}

TEST_F(ParticleTest, GravityColourAndSizeOverLife) {
    ParticleSystem* ps = MakeBurst(1, 1.0f);
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    ps->sizeOverLifetime = Curve::Linear(1, 0);
    ps->Play();
    Step(0.01f);
    for (int i = 0; i < 50; ++i) Step(0.01f);  // half a second falling
    const auto& p = ps->particles()[0];
    EXPECT_LT(p.velocity.y, -4.5f);
    EXPECT_LT(p.position.y, -1.0f);
    EXPECT_NEAR(ps->colorOverLifetime.Evaluate(p.normalizedAge()).a, 0.5f, 0.02f);
    EXPECT_NEAR(ps->sizeOverLifetime.Evaluate(p.normalizedAge()), 0.5f, 0.02f);
}

TEST_F(ParticleTest, CopiesDrawTheirOwnParticlesAndPlayWhenShown) {
    GameObject* tpl = GameObject::Create("effect");
    tpl->SetActive(false);
    auto* ps = tpl->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts.push_back({0.0f, 3.0f});
    ps->startSpeed = MinMax(1, 5);
    GameObject* a = Instantiate(*tpl);
    GameObject* b = Instantiate(*tpl);
    a->SetActive(true);  // shown: plays on awake
    b->SetActive(true);
    Step(1 / 60.f);
    auto* pa = a->GetComponent<ParticleSystem>();
    auto* pb = b->GetComponent<ParticleSystem>();
    ASSERT_EQ(pa->particleCount(), 3);
    ASSERT_EQ(pb->particleCount(), 3);
    EXPECT_NE(pa->particles()[0].velocity, pb->particles()[0].velocity);
    EXPECT_EQ(ps->particleCount(), 0);  // the template stays idle
}

using CameraTest = SceneFixture;

TEST_F(CameraTest, ProjectionHelpersAgree) {
    // The game's camera: to the side of the tower, looking along +Z at it.
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    go->transform().SetPosition({0, 20, -50});
    EXPECT_EQ(Camera::main(), cam);

    // The tower's axis projects to the middle of the screen, at its distance.
    glm::vec3 s = cam->WorldToScreenPoint({0, 20, 0});
    EXPECT_NEAR(s.x, 540, 1e-3);
    EXPECT_NEAR(s.y, 960, 1e-3);
    EXPECT_NEAR(s.z, 50, 1e-3);
    // +X is to the right of the picture, +Y up.
    EXPECT_GT(cam->WorldToScreenPoint({1, 20, 0}).x, 540);
    EXPECT_GT(cam->WorldToScreenPoint({0, 21, 0}).y, 960);
    // The top edge of the picture at distance d is d * tan(fov / 2) above the axis.
    glm::vec3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 50.0f});
    EXPECT_NEAR(top.y - 20, 50 * std::tan(glm::radians(30.0f)), 1e-3);
    EXPECT_NEAR(top.z, 0, 1e-3);

    // Round trips and rays through a screen point.
    glm::vec3 p(3, 12, 7);
    glm::vec3 sp = cam->WorldToScreenPoint(p);
    glm::vec3 back = cam->ScreenToWorldPoint(sp);
    EXPECT_LT(glm::length(back - p), 1e-3f);
    Ray ray = cam->ScreenPointToRay(glm::vec2(sp));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    glm::vec3 toP = glm::normalize(p - ray.origin);
    EXPECT_GT(glm::dot(toP, ray.direction), 0.99999f);

    // The viewport rectangle moves screen points with it (the shake moves the lower-left corner).
    Rect r = cam->rect();
    r.SetXMin(0.01f);
    cam->SetRect(r);
    EXPECT_NEAR(cam->rect().xMax(), 1.0f, 1e-6f);
    glm::vec3 shaken = cam->WorldToScreenPoint({0, 20, 0});
    EXPECT_NEAR(shaken.x, 10.8f + 0.99f * 1080 * 0.5f, 1e-2);
    EXPECT_NEAR(cam->ScreenToWorldPoint(shaken).x, 0, 1e-3);
}

TEST_F(CameraTest, OrthographicAndTurnedCameras) {
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 10;
    go->transform().SetEulerAngles({0, 90, 0});  // now looking along +X, with -Z to the right
    glm::vec3 s = cam->WorldToViewportPoint({5, 10, 0});
    EXPECT_NEAR(s.y, 1.0f, 1e-5);
    EXPECT_NEAR(s.z, 5.0f, 1e-5);
    EXPECT_GT(cam->WorldToViewportPoint({5, 0, -1}).x, 0.5f);
    Ray ray = cam->ViewportPointToRay({0.5f, 0.5f});
    EXPECT_LT(glm::length(ray.direction - glm::vec3(1, 0, 0)), 1e-5f);
    // No camera tagged MainCamera: the first active one.
    EXPECT_EQ(Camera::main(), cam);
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

using TrailTest = SceneFixture;

TEST_F(TrailTest, PathKeepsTheLastSecondsAndRestartsWhenShown) {
    GameObject* ball = GameObject::Create("ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 30; ++i) {  // falling 0.2 units a frame for half a second
        ball->transform().SetPosition({0, -0.2f * float(i), 0});
        Step(1 / 60.f);
    }
    // A point every 0.6 units (three frames), none older than half a second.
    ASSERT_FALSE(trail->points().empty());
    for (size_t i = 1; i < trail->points().size(); ++i)
        EXPECT_NEAR(trail->points()[i - 1].position.y - trail->points()[i].position.y, 0.6f, 1e-4f);
    for (auto& p : trail->points()) EXPECT_LT(p.age, 0.5f);
    EXPECT_GE(trail->points().size(), 9u);
    // Standing still adds nothing; not emitting lets the path run out.
    trail->emitting = false;
    for (int i = 0; i < 31; ++i) Step(1 / 60.f);
    EXPECT_TRUE(trail->points().empty());
    trail->emitting = true;
    Step(1 / 60.f);
    EXPECT_EQ(trail->points().size(), 1u);
    ball->SetActive(false);
    ball->transform().SetPosition({0, -100, 0});
    ball->SetActive(true);  // shown again somewhere else: no streak from the old place
    EXPECT_TRUE(trail->points().empty());
}
