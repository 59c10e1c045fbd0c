// Frame cost of the renderer. Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/bench_render
// With Mesa's software renderer (llvmpipe) this measures the CPU cost of drawing at the phone's
// portrait size: a frame that only clears, and a tower-like scene of ring-sector platforms, each with
// and without 4x multisampling. The headless cases (particles, mesh generation) need no display.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

using namespace engine;

namespace {

// One window for every GL case of a given multisampling; reopened when that changes.
bool OpenWindow(int samples) {
    static int open = -1;
    if (open == samples) return true;
    if (open >= 0) {
        Renderer::Uninstall();
        App::Get().Close();
        open = -1;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    Log::SetConsoleEnabled(false);
    AppOptions o;
    o.width = 1080;
    o.height = 1920;
    o.vsync = false;
    o.samples = samples;
    App::Get().Open(o);
    if (!Renderer::Install()) return false;
    open = samples;
    return true;
}

Camera* MakeCamera() {
    GameObject* c = GameObject::Create("Main Camera");
    c->tag = "MainCamera";
    c->transform().SetPosition({0, 20, -50});
    return c->AddComponent<Camera>();
}

// A tower: 30 platforms of 12 ring sectors under a pole, a ball, a light; the camera sees part of it.
void MakeTower() {
    auto platform = Material::Create("platform", Material::Shading::Lit, Material::Blend::Opaque, {0.9f, 0.4f, 0.2f, 1});
    auto hazard = Material::Create("hazard", Material::Shading::Lit, Material::Blend::Opaque, {0.1f, 0.1f, 0.1f, 1});
    auto pole = Material::Create("pole", Material::Shading::Lit, Material::Blend::Opaque, {0.9f, 0.9f, 0.9f, 1});
    GameObject* l = GameObject::Create("light");
    l->AddComponent<Light>();
    l->transform().SetEulerAngles({50, -30, 0});
    GameObject* tower = GameObject::Create("tower");
    auto sector = MeshGen::RingSector(2.5f, 7.0f, 0.0f, 30.0f, 1.0f, 8);
    for (int i = 0; i < 30; ++i) {
        GameObject* p = GameObject::Create("platform", tower);
        p->transform().SetPosition({0, 20.0f - 6.0f * float(i), 0});
        for (int k = 0; k < 12; ++k) {
            if (k == (i % 12)) continue;  // the gap
            GameObject* s = GameObject::Create("segment", p);
            s->transform().SetEulerAngles({0, 30.0f * float(k), 0});
            s->AddComponent<MeshFilter>(sector);
            s->AddComponent<MeshRenderer>(k % 5 == 0 ? hazard : platform);
        }
    }
    GameObject* cyl = GameObject::Create("pole", tower);
    cyl->AddComponent<MeshFilter>(MeshGen::Cylinder(2.4f, 200.0f, 32));
    cyl->AddComponent<MeshRenderer>(pole);
    cyl->transform().SetPosition({0, -70, 0});
    GameObject* ball = GameObject::Create("ball");
    ball->AddComponent<MeshFilter>(MeshGen::Sphere(0.8f, 24, 16));
    ball->AddComponent<MeshRenderer>(Material::Create("ball", Material::Shading::Lit, Material::Blend::Opaque, {1, 1, 0, 1}));
    ball->transform().SetPosition({0, 22, -5});
}

void RunFrames(benchmark::State& state) {
    for (auto _ : state) App::Get().Step(1.0f / 60.0f);
    state.counters["draws"] = Renderer::stats().drawCalls;
    state.counters["triangles"] = Renderer::stats().triangles;
}

void BM_ClearOnlyFrame_1080x1920(benchmark::State& state) {
    if (!OpenWindow(int(state.range(0)))) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    World::Get().Reset();
    MakeCamera();
    RunFrames(state);
    World::Get().Reset();
}
BENCHMARK(BM_ClearOnlyFrame_1080x1920)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// The same without presenting: the frame is drawn and waited for, not handed to the X server.
void BM_ClearOnlyDrawNoPresent_1080x1920(benchmark::State& state) {
    if (!OpenWindow(int(state.range(0)))) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    World::Get().Reset();
    MakeCamera();
    for (auto _ : state) {
        Renderer::RenderFrame();
        Renderer::Finish();
    }
    World::Get().Reset();
}
BENCHMARK(BM_ClearOnlyDrawNoPresent_1080x1920)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_TowerFrame_1080x1920(benchmark::State& state) {
    if (!OpenWindow(int(state.range(0)))) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    World::Get().Reset();
    MakeCamera();
    MakeTower();
    RunFrames(state);
    World::Get().Reset();
}
BENCHMARK(BM_TowerFrame_1080x1920)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// Simulation only, as headless runs do it: a system holding about 1000 live particles.
void BM_ParticleSimulate1000(benchmark::State& state) {
    World::Get().Reset();
    GameObject* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 500;
    ps->startLifetime = 2;
    ps->maxParticles = 1000;
    ps->gravityModifier = 1;
    ps->Play();
    for (int i = 0; i < 150; ++i) ps->Simulate(1.0f / 60.0f);
    for (auto _ : state) ps->Simulate(1.0f / 60.0f);
    state.counters["particles"] = ps->particleCount();
    World::Get().Reset();
}
BENCHMARK(BM_ParticleSimulate1000);

// Building the pieces of one platform, as the level builder does for every level.
void BM_RingSectorGenerate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MeshGen::RingSector(2.5f, 7.0f, 0.0f, 30.0f, 1.0f, 8));
}
BENCHMARK(BM_RingSectorGenerate);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Renderer::Uninstall();
    App::Get().Close();
    return 0;
}
