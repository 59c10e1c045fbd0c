// Cost of the physics step against a full tower: 120 ring platforms of 12 slots (10 segments and
// 2 gaps, 36 triangles each), the tower turning every frame, a ball falling or bouncing through it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace {

using namespace engine;

constexpr int kPlatforms = 120;  // the longest tower; levels early on have far fewer
constexpr float kSpacing = 15.0f;

void RingSector(float fromDeg, float toDeg, float inner, float outer, float y0, float y1, int arcs,
                std::vector<glm::vec3>& v, std::vector<uint32_t>& idx) {
    auto at = [](float r, float deg, float y) {
        float a = glm::radians(deg);
        return glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    glm::vec3 mid = at(0.5f * (inner + outer), 0.5f * (fromDeg + toDeg), 0.5f * (y0 + y1));
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        uint32_t base = uint32_t(v.size());
        v.insert(v.end(), {a, b, c, d});
        bool out = glm::dot(glm::cross(b - a, c - a), 0.25f * (a + b + c + d) - mid) >= 0.0f;
        if (out)
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    for (int i = 0; i < arcs; ++i) {
        float a0 = fromDeg + (toDeg - fromDeg) * float(i) / float(arcs);
        float a1 = fromDeg + (toDeg - fromDeg) * float(i + 1) / float(arcs);
        quad(at(inner, a0, y1), at(outer, a0, y1), at(outer, a1, y1), at(inner, a1, y1));
        quad(at(inner, a0, y0), at(inner, a1, y0), at(outer, a1, y0), at(outer, a0, y0));
        quad(at(outer, a0, y0), at(outer, a1, y0), at(outer, a1, y1), at(outer, a0, y1));
        quad(at(inner, a0, y0), at(inner, a0, y1), at(inner, a1, y1), at(inner, a1, y0));
    }
    quad(at(inner, fromDeg, y0), at(outer, fromDeg, y0), at(outer, fromDeg, y1), at(inner, fromDeg, y1));
    quad(at(inner, toDeg, y0), at(inner, toDeg, y1), at(outer, toDeg, y1), at(outer, toDeg, y0));
}

// What the tower does every frame: turn.
struct Turner : Component {
    ENGINE_COMPONENT(Turner)
    float degreesPerSecond = 360.0f;
    float angle = 0.0f;
    void Update() override {
        angle += degreesPerSecond * Time::deltaTime();
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

// What the ball controller does with physics: bounce by its own pending velocity after a landing,
// start again from the top when it has fallen out of the tower.
struct Bouncer : Component {
    ENGINE_COMPONENT(Bouncer)
    bool bounce = false;
    long landings = 0;
    float bottom = -kSpacing * kPlatforms;
    void OnCollisionEnter(const Collision&) override {
        bounce = true;
        ++landings;
    }
    void LateUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        if (bounce) rb->velocity = {0.0f, 25.0f, 0.0f};
        bounce = false;
        if (transform().position().y < bottom) {
            transform().SetPosition({2.0f, 5.0f, 0.3f});
            rb->velocity = {0.0f, 0.0f, 0.0f};
        }
    }
};

GameObject* BuildTower(int gapFrom, int platforms = kPlatforms) {
    GameObject* tower = GameObject::Create("tower");
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    RingSector(0.0f, 30.0f, 1.0f, 3.0f, -0.6f, 0.0f, 4, v, idx);
    auto tmpl = GameObject::CreateDetached("segment");
    tmpl->AddComponent<MeshCollider>()->SetMesh(v, idx);
    for (int p = 0; p < platforms; ++p) {
        GameObject* platform = GameObject::Create("platform" + std::to_string(p), tower);
        platform->transform().SetLocalPosition({0.0f, -kSpacing * float(p), 0.0f});
        // Each platform turned against the one above, as the level builder does.
        platform->transform().SetLocalEulerAngles({0.0f, float((p * 73) % 360), 0.0f});
        for (int s = 0; s < 12; ++s) {
            if (s == gapFrom || s == gapFrom + 1) continue;
            GameObject* seg = Instantiate(*tmpl, platform);
            seg->transform().SetLocalEulerAngles({0.0f, -30.0f * float(s), 0.0f});
        }
    }
    return tower;
}

GameObject* BuildBall(glm::vec3 at) {
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition(at);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->radius = 0.4f;
    return ball;
}

void Begin() {
    Log::SetConsoleEnabled(false);
    World::Get().Reset();
    Time::Reset();
    Physics::Reset();
}

// One fixed step with the tower turning a tenth of a turn: every segment has moved, and the ball
// falls at 60 units a second past the segments' edges.
void BM_PhysicsStepFallingThroughTurningTower(benchmark::State& state) {
    Begin();
    GameObject* tower = BuildTower(0);
    GameObject* ball = BuildBall({0.0f, 5.0f, 0.0f});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 3.0f;
        tower->transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
        glm::vec3 p = ball->transform().position();
        if (p.y < -kSpacing * kPlatforms) ball->transform().SetPosition({0.0f, 5.0f, 0.0f});
        // Straight down the axis, inside the inner radius less the ball: close to every platform.
        ball->transform().SetPosition({0.55f, ball->transform().position().y, 0.0f});
        rb->velocity = {0.0f, -60.0f, 0.0f};
        Physics::Step(1.0f / 120.0f);
    }
    World::Get().Reset();
}
BENCHMARK(BM_PhysicsStepFallingThroughTurningTower)->Unit(benchmark::kMicrosecond);

// A whole frame as the game runs it: the tower turns in Update, the ball bounces by its pending
// velocity in LateUpdate, two fixed steps of physics with their reports.
void BM_FrameBallBouncingInTurningTower(benchmark::State& state) {
    Begin();
    Physics::Install();
    Time::SetFixedDeltaTime(1.0f / 120.0f);
    int platforms = int(state.range(0));
    GameObject* tower = BuildTower(3, platforms);
    tower->AddComponent<Turner>();
    GameObject* ball = BuildBall({2.0f, 5.0f, 0.3f});
    auto* bouncer = ball->AddComponent<Bouncer>();
    bouncer->bottom = -kSpacing * float(platforms);
    Physics::gravity = {0.0f, -60.0f, 0.0f};
    double real = 0.0;
    for (auto _ : state) {
        real += 1.0 / 60.0;
        Time::BeginFrame(1.0f / 60.0f, real);
        World::Get().Frame();
    }
    state.counters["landings"] = double(bouncer->landings);
    Physics::Uninstall();
    World::Get().Reset();
    Physics::Reset();
}
BENCHMARK(BM_FrameBallBouncingInTurningTower)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);

// The same frame with the tower alone: what the physics phase costs when nothing comes near.
void BM_FrameTurningTowerOnly(benchmark::State& state) {
    Begin();
    Physics::Install();
    GameObject* tower = BuildTower(3, int(state.range(0)));
    tower->AddComponent<Turner>();
    double real = 0.0;
    for (auto _ : state) {
        real += 1.0 / 60.0;
        Time::BeginFrame(1.0f / 60.0f, real);
        World::Get().Frame();
    }
    Physics::Uninstall();
    World::Get().Reset();
}
BENCHMARK(BM_FrameTurningTowerOnly)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
