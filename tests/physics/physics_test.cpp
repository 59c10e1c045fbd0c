// The physics module as the game uses it: a ball against turning ring segments, bounces, contact and
// trigger reports, switches (disabled, kinematic), drag, the fixed-step clock and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// A ring sector prism: angles in degrees, faces wound outwards.
void RingSector(float fromDeg, float toDeg, float inner, float outer, float y0, float y1, int arcs,
                std::vector<glm::vec3>& v, std::vector<uint32_t>& idx) {
    auto at = [](float r, float deg, float y) {
        float a = deg * kPi / 180.0f;
        return glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    glm::vec3 mid = at(0.5f * (inner + outer), 0.5f * (fromDeg + toDeg), 0.5f * (y0 + y1));
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        uint32_t base = uint32_t(v.size());
        v.insert(v.end(), {a, b, c, d});
        glm::vec3 n = glm::cross(b - a, c - a);
        glm::vec3 out = 0.25f * (a + b + c + d) - mid;
        if (glm::dot(n, out) >= 0.0f)
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    for (int i = 0; i < arcs; ++i) {
        float a0 = fromDeg + (toDeg - fromDeg) * float(i) / float(arcs);
        float a1 = fromDeg + (toDeg - fromDeg) * float(i + 1) / float(arcs);
        quad(at(inner, a0, y1), at(outer, a0, y1), at(outer, a1, y1), at(inner, a1, y1));  // top
        quad(at(inner, a0, y0), at(inner, a1, y0), at(outer, a1, y0), at(outer, a0, y0));  // bottom
        quad(at(outer, a0, y0), at(outer, a1, y0), at(outer, a1, y1), at(outer, a0, y1));  // outside
        quad(at(inner, a0, y0), at(inner, a0, y1), at(inner, a1, y1), at(inner, a1, y0));  // inside
    }
    quad(at(inner, fromDeg, y0), at(outer, fromDeg, y0), at(outer, fromDeg, y1), at(inner, fromDeg, y1));
    quad(at(inner, toDeg, y0), at(inner, toDeg, y1), at(outer, toDeg, y1), at(outer, toDeg, y0));
}

struct Spinner : Component {
    ENGINE_COMPONENT(Spinner)
    float revsPerSecond = 0.0f;
    float angle = 0.0f;
    void Update() override {
        angle += revsPerSecond * 360.0f * Time::deltaTime();
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

// Every report, as "receiver<-other", readable after the receiver is gone.
std::vector<std::string> g_reports;

struct Recorder : Component {
    ENGINE_COMPONENT(Recorder)
    struct Hit {
        std::string other;
        std::string tag;
        glm::vec3 normal;
        glm::vec3 relativeVelocity;
    };
    std::vector<Hit> hits;
    std::vector<std::string> triggers;
    bool destroyOtherNow = false;
    Ref<GameObject> destroyOnEnter;
    std::vector<Ref<GameObject>> switchOffOnEnter;  // their colliders go off at the first touch
    void OnCollisionEnter(const Collision& c) override {
        hits.push_back({c.gameObject->name, c.gameObject->tag, c.GetContact(0).normal, c.relativeVelocity});
        g_reports.push_back(name() + "<-" + c.gameObject->name);
        if (destroyOtherNow) DestroyImmediate(c.gameObject);
        if (destroyOnEnter) DestroyImmediate(destroyOnEnter.get());
        for (const Ref<GameObject>& o : switchOffOnEnter) o->GetComponent<Collider>()->set_enabled(false);
    }
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject()->name);
        g_reports.push_back(name() + "<-" + other.gameObject()->name);
        if (destroyOtherNow) DestroyImmediate(other.gameObject());
        if (destroyOnEnter) DestroyImmediate(destroyOnEnter.get());
    }
};

class Physics_ : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        Physics::Reset();
        Physics::Install();
        g_reports.clear();
    }
    void TearDown() override {
        World::Get().Reset();
        Physics::Uninstall();
        Physics::Reset();
    }
    void Frame(float dt = 1.0f / 60.0f) {
        real_ += dt;
        Time::BeginFrame(dt, real_);
        World::Get().Frame();
    }

    struct Ball {
        GameObject* go;
        Rigidbody* rb;
        SphereCollider* col;
        Recorder* rec;
    };
    Ball MakeBall(glm::vec3 pos, float radius, glm::vec3 velocity, bool gravity = true) {
        GameObject* g = GameObject::Create("ball");
        g->transform().SetPosition(pos);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->velocity = velocity;
        rb->useGravity = gravity;
        SphereCollider* c = g->AddComponent<SphereCollider>();
        c->radius = radius;
        return {g, rb, c, g->AddComponent<Recorder>()};
    }
    GameObject* MakeBox(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition(pos);
        BoxCollider* b = g->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        g->AddComponent<Recorder>();
        return g;
    }
    // A tower with one platform of segments of `span` degrees every `pitch` degrees, a top at y.
    GameObject* MakeRing(float y, float thickness, int segments, float span, float pitch, float revs) {
        GameObject* tower = GameObject::Create("tower");
        tower->AddComponent<Spinner>()->revsPerSecond = revs;
        GameObject* platform = GameObject::Create("platform", tower);
        platform->transform().SetLocalPosition({0, y, 0});
        for (int i = 0; i < segments; ++i) {
            GameObject* seg = GameObject::Create("segment" + std::to_string(i), platform);
            seg->transform().SetLocalEulerAngles({0, -pitch * float(i), 0});
            std::vector<glm::vec3> v;
            std::vector<uint32_t> idx;
            RingSector(0.0f, span, 1.0f, 3.0f, -thickness, 0.0f, 4, v, idx);
            seg->AddComponent<MeshCollider>()->SetMesh(v, idx);
        }
        return tower;
    }
    float MinClearance(const Ball& b, GameObject* tower) {
        float least = INFINITY;
        glm::vec3 c = b.go->transform().position();
        for (auto* m : tower->GetComponentsInChildren<MeshCollider>())
            least = std::min(least, glm::length(m->ClosestPoint(c) - c) - b.col->radius);
        return least;
    }

    double real_ = 0.0;
};

// ---- Tunnelling --------------------------------------------------------------------------------------

struct TunnelCase {
    float speed;  // units per second, straight down
    float revs;   // turns of the tower per second
};

class Tunnelling : public Physics_, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(Tunnelling, AFallingBallNeverPassesThroughATurningThinRing) {
    TunnelCase c = GetParam();
    // A closed ring 0.1 thick, thinner than the ball, so any missed touch lets it through.
    GameObject* tower = MakeRing(0.0f, 0.1f, 12, 30.0f, 30.0f, c.revs);
    Ball ball = MakeBall({2.0f, 3.0f, 0.0f}, 0.25f, {0, -c.speed, 0}, false);
    float worst = INFINITY;
    World::Get().SetHook(World::Phase::Physics, "zz-measure", [&] { worst = std::min(worst, MinClearance(ball, tower)); });
    for (int i = 0; i < 90; ++i) {
        Frame();
        ASSERT_GT(ball.go->transform().position().y, 0.0f) << "frame " << i << ": the ball got through";
    }
    World::Get().SetHook(World::Phase::Physics, "zz-measure", nullptr);
    EXPECT_GT(worst, -0.01f) << "the ball sank into a segment";
    EXPECT_GE(ball.rec->hits.size(), 1u);
    EXPECT_NEAR(ball.go->transform().position().y, 0.25f, 0.05f) << "the ball rests on the top face";
}

TEST_P(Tunnelling, ATurningSegmentSweepsABallAsideInsteadOfPassingIt) {
    TunnelCase c = GetParam();
    if (c.revs == 0.0f) GTEST_SKIP() << "a ring that does not turn sweeps nothing";
    // Six segments and six gaps; the ball floats in a gap at the ring's height until a side face
    // reaches it and pushes it round (and, sliding out along the face, off the rim). Seen from the
    // tower, a ball inside the ring must stay in its own gap: a segment that jumped over it, or
    // popped it over its top, would move it to another gap or off its height.
    GameObject* tower = MakeRing(0.25f, 0.5f, 6, 30.0f, 60.0f, c.revs);
    Transform& platform = tower->GetChild(0)->transform();
    Ball ball = MakeBall({2.0f * std::cos(0.785f), 0.0f, 2.0f * std::sin(0.785f)}, 0.2f, {c.speed * 0.02f, 0, 0}, false);
    auto gapOf = [&] {
        glm::vec3 local = platform.InverseTransformPoint(ball.go->transform().position());
        float deg = std::atan2(local.z, local.x) * 180.0f / kPi;
        return int(std::floor((deg + 360.0f) / 60.0f)) % 6;
    };
    int gap = gapOf();
    float worst = INFINITY, highest = 0.0f;
    int wrongGap = 0;
    World::Get().SetHook(World::Phase::Physics, "zz-measure", [&] {
        // Right after the physics phase: the tower turns again in Update, for the next one.
        worst = std::min(worst, MinClearance(ball, tower));
        glm::vec3 p = ball.go->transform().position();
        highest = std::max(highest, std::abs(p.y));
        float rho = glm::length(glm::vec2(p.x, p.z));
        if (rho > 0.8f && rho < 3.2f && gapOf() != gap) ++wrongGap;
    });
    for (int i = 0; i < 30; ++i) Frame();
    World::Get().SetHook(World::Phase::Physics, "zz-measure", nullptr);
    EXPECT_GT(worst, -0.01f) << "a segment swept into the ball";
    EXPECT_EQ(wrongGap, 0) << "a segment passed the ball";
    EXPECT_LT(highest, 0.01f) << "the ball was pushed over or under a segment";
    EXPECT_GE(ball.rec->hits.size(), 1u);
    EXPECT_GT(glm::length(ball.go->transform().position()), 3.2f) << "it was flung off the rim";
}

TEST_P(Tunnelling, ABallOnItsOwnColumnNeverPassesThroughATurningThinRing) {
    TunnelCase c = GetParam();
    GameObject* tower = MakeRing(0.0f, 0.1f, 12, 30.0f, 30.0f, c.revs);
    Ball ball = MakeBall({2.0f, 3.0f, 0.0f}, 0.25f, {0, -c.speed, 0}, false);
    ball.rb->freezePosition = glm::bvec3(true, false, true);
    float worst = INFINITY;
    World::Get().SetHook(World::Phase::Physics, "zz-measure", [&] { worst = std::min(worst, MinClearance(ball, tower)); });
    for (int i = 0; i < 90; ++i) {
        Frame();
        glm::vec3 p = ball.go->transform().position();
        ASSERT_GT(p.y, 0.0f) << "frame " << i << ": the ball got through";
        ASSERT_EQ(p.x, 2.0f) << "frame " << i;
        ASSERT_EQ(p.z, 0.0f) << "frame " << i;
    }
    World::Get().SetHook(World::Phase::Physics, "zz-measure", nullptr);
    EXPECT_GT(worst, -0.01f) << "the ball sank into a segment";
    EXPECT_NEAR(ball.go->transform().position().y, 0.25f, 0.05f) << "the ball rests on the top face";
}

INSTANTIATE_TEST_SUITE_P(Speeds, Tunnelling,
                         ::testing::Values(TunnelCase{5, 0}, TunnelCase{5, 2}, TunnelCase{5, 6}, TunnelCase{30, 0},
                                           TunnelCase{30, 2}, TunnelCase{30, 6}, TunnelCase{60, 0},
                                           TunnelCase{60, 2}, TunnelCase{60, 6}, TunnelCase{120, 0},
                                           TunnelCase{120, 2}, TunnelCase{120, 6}),
                         [](const auto& info) {
                             return "v" + std::to_string(int(info.param.speed)) + "_rev" +
                                    std::to_string(int(info.param.revs));
                         });

// ---- A body on its own column -----------------------------------------------------------------------
// The ball only rises and falls; the tower turns round it. A segment that turns into it must neither
// shove it round nor carry it along.

struct ColumnCase {
    float y;     // the ball's centre; the ring's top is at 0 and its bottom at -1
    float revs;  // turns of the ring per second
    bool lifted;  // true: onto the top, false: out below
};

TEST_F(Physics_, ASegmentTurningIntoABallOnItsColumnLiftsItOrLetsItDropButNeverMovesItAside) {
    const ColumnCase cases[] = {
        {0.1f, 2, true},     // over the top edge
        {-0.3f, 2, true},    // the upper half of the side face
        {-0.3f, 6, true},
        {-0.7f, 2, false},   // the lower half
        {-0.7f, 6, false},
        {-1.1f, 2, false},   // under the bottom edge
    };
    for (const ColumnCase& c : cases) {
        World::Get().Reset();
        Physics::Reset();
        // Six segments and six gaps; the ball floats in the middle of a gap.
        GameObject* tower = MakeRing(0.0f, 1.0f, 6, 30.0f, 60.0f, c.revs);
        const glm::vec3 start(2.0f * std::cos(-0.785f), c.y, 2.0f * std::sin(-0.785f));
        Ball ball = MakeBall(start, 0.2f, {0, 0, 0}, false);
        ball.rb->freezePosition = glm::bvec3(true, false, true);
        float worst = INFINITY;
        World::Get().SetHook(World::Phase::Physics, "zz-measure", [&] { worst = std::min(worst, MinClearance(ball, tower)); });
        for (int i = 0; i < 40; ++i) {
            Frame();
            glm::vec3 p = ball.go->transform().position();
            ASSERT_EQ(p.x, start.x) << c.y << " at " << c.revs << " turns, frame " << i;
            ASSERT_EQ(p.z, start.z) << c.y << " at " << c.revs << " turns, frame " << i;
        }
        World::Get().SetHook(World::Phase::Physics, "zz-measure", nullptr);
        const float y = ball.go->transform().position().y;
        EXPECT_GT(worst, -0.02f) << c.y << ": a segment stayed inside the ball";
        ASSERT_FALSE(ball.rec->hits.empty()) << c.y;
        if (c.lifted) {
            EXPECT_NEAR(y, 0.2f, 0.03f) << c.y << ": the ball lies on the segments' top";
            EXPECT_NEAR(ball.rec->hits[0].normal.y, 1.0f, 1e-4f) << c.y;
        } else {
            EXPECT_LE(y, -1.2f) << c.y << ": the ball is out below the ring";
            EXPECT_NEAR(ball.rec->hits[0].normal.y, -1.0f, 1e-4f) << c.y;
        }
    }
}

TEST_F(Physics_, ABallOnItsColumnFallsThroughTheGapThatATurnBringsUnderIt) {
    // The game's strong gravity, a ring of eight segments and one gap, half a turn a second: the
    // ball lands, lies on the segments turning under it, and drops through the gap once it comes.
    Physics::gravity = {0.0f, -200.0f, 0.0f};
    MakeRing(0.0f, 0.5f, 8, 40.0f, 40.0f, 0.5f)->GetChild(0)->GetChild(0)->SetActive(false);
    const glm::vec3 start(2.0f * std::cos(2.0f), 1.0f, 2.0f * std::sin(2.0f));
    Ball ball = MakeBall(start, 0.25f, {0, 0, 0});
    ball.rb->freezePosition = glm::bvec3(true, false, true);
    int frames = 0;
    for (; frames < 150 && ball.go->transform().position().y > -1.0f; ++frames) {
        Frame();
        ASSERT_EQ(ball.go->transform().position().x, start.x) << "frame " << frames;
        ASSERT_EQ(ball.go->transform().position().z, start.z) << "frame " << frames;
    }
    EXPECT_LT(frames, 150) << "one turn of the ring did not bring the ball through its gap";
    EXPECT_FALSE(ball.rec->hits.empty()) << "the ball lay on the ring first";
}

// ---- Bounce ------------------------------------------------------------------------------------------

struct BounceCase {
    float ball;
    PhysicMaterialCombine ballMode;
    float floor;
    PhysicMaterialCombine floorMode;
    float expected;
};

// ---- Moves that change heights ---------------------------------------------------------------------

// A shape far below the ball is brought under it in one frame, by each kind of change that can move a
// subtree up or down, while the tower above it turns; the ball must land on it wherever it was before.
struct BroughtUnder {
    const char* name;
    void (*prepare)(GameObject* holder, GameObject* box);
    void (*change)(GameObject* holder, GameObject* box, GameObject* other);
};

void PrintTo(const BroughtUnder& b, std::ostream* os) { *os << b.name; }

class HeightChanges : public Physics_, public ::testing::WithParamInterface<BroughtUnder> {};

TEST_P(HeightChanges, AShapeBroughtUnderTheBallCatchesIt) {
    GameObject* tower = GameObject::Create("tower");
    tower->AddComponent<Spinner>()->revsPerSecond = 0.5f;
    GameObject* holder = GameObject::Create("holder", tower);
    holder->transform().SetLocalPosition({0, -100, 0});
    GameObject* box = GameObject::Create("box", holder);
    box->transform().SetLocalPosition({0, 2, 0});
    box->AddComponent<BoxCollider>()->size = {4, 1, 4};
    GameObject* other = GameObject::Create("other");
    if (GetParam().prepare) GetParam().prepare(holder, box);
    Ball ball = MakeBall({0, 5, 0}, 0.5f, {0, 0, 0});
    for (int i = 0; i < 5; ++i) Frame();
    GetParam().change(holder, box, other);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_GT(ball.go->transform().position().y, box->transform().position().y);
    ASSERT_FALSE(ball.rec->hits.empty());
    EXPECT_EQ(ball.rec->hits.front().other, "box");
}

INSTANTIATE_TEST_SUITE_P(
    Physics, HeightChanges,
    ::testing::Values(
        BroughtUnder{"moved", nullptr,
                     [](GameObject* h, GameObject*, GameObject*) { h->transform().SetLocalPosition({0, 0, 0}); }},
        BroughtUnder{"reparented", nullptr, [](GameObject*, GameObject* b, GameObject* o) { b->SetParent(o); }},
        BroughtUnder{"scaled", nullptr,
                     [](GameObject*, GameObject* b, GameObject*) { b->transform().SetLocalScale({1, 200, 1}); }},
        // Held 10 units out along z, a quarter turn about x brings the box 10 units under the ball.
        BroughtUnder{"tilted",
                     [](GameObject* h, GameObject* b) {
                         h->transform().SetLocalPosition({0, 0, 0});
                         b->transform().SetLocalPosition({0, 0, 10});
                     },
                     [](GameObject* h, GameObject*, GameObject*) {
                         h->transform().SetLocalRotation(EulerDegrees({90, 0, 0}));
                     }}),
    [](const ::testing::TestParamInfo<BroughtUnder>& info) { return std::string(info.param.name); });

TEST_F(Physics_, BounceKeepsTheCombinedShareOfTheApproachSpeed) {
    using M = PhysicMaterialCombine;
    const BounceCase cases[] = {
        {0.9f, M::Average, 0.0f, M::Average, 0.45f}, {0.9f, M::Maximum, 0.0f, M::Average, 0.9f},
        {0.9f, M::Average, 0.5f, M::Multiply, 0.45f}, {0.9f, M::Minimum, 0.5f, M::Average, 0.5f},
        {0.0f, M::Average, 0.0f, M::Average, 0.0f},  // the game's "no bounce" ball
    };
    for (const BounceCase& c : cases) {
        World::Get().Reset();
        Physics::Reset();
        GameObject* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
        auto fm = std::make_shared<PhysicMaterial>();
        fm->bounciness = c.floor;
        fm->bounceCombine = c.floorMode;
        floor->GetComponent<BoxCollider>()->material = fm;
        Ball ball = MakeBall({0, 2, 0}, 0.5f, {0, -10, 0}, false);
        auto bm = std::make_shared<PhysicMaterial>();
        bm->bounciness = c.ball;
        bm->bounceCombine = c.ballMode;
        ball.col->material = bm;
        for (int i = 0; i < 12 && ball.rec->hits.empty(); ++i) Frame();
        ASSERT_EQ(ball.rec->hits.size(), 1u);
        EXPECT_NEAR(ball.rb->velocity.y, 10.0f * c.expected, 1e-3f) << c.ball << " against " << c.floor;
        EXPECT_NEAR(ball.rec->hits[0].relativeVelocity.y, 10.0f, 1e-3f) << "the floor comes up at the ball";
        EXPECT_NEAR(ball.rec->hits[0].normal.y, 1.0f, 1e-4f);
        EXPECT_GE(ball.go->transform().position().y, 0.5f) << "never below the surface";
    }
    // The ball controller changes its shared material in place; the next bounce follows it.
    World::Get().Reset();
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    Ball ball = MakeBall({0, 2, 0}, 0.5f, {0, -10, 0}, false);
    auto shared = std::make_shared<PhysicMaterial>();
    shared->bounciness = 0.9f;
    shared->bounceCombine = PhysicMaterialCombine::Maximum;
    ball.col->material = shared;
    for (int i = 0; i < 12 && ball.rec->hits.empty(); ++i) Frame();
    EXPECT_NEAR(ball.rb->velocity.y, 9.0f, 1e-3f);
    shared->bounciness = 0.0f;
    ball.go->transform().SetPosition({0, 2, 0});
    ball.rb->velocity = {0, -10, 0};
    for (int i = 0; i < 12 && ball.rec->hits.size() < 2; ++i) Frame();
    ASSERT_EQ(ball.rec->hits.size(), 2u);
    EXPECT_EQ(ball.rb->velocity.y, 0.0f);
}

TEST_F(Physics_, SlowTouchesDoNotBounce) {
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    Ball ball = MakeBall({0, 0.52f, 0}, 0.5f, {0, -1.0f, 0}, false);
    auto m = std::make_shared<PhysicMaterial>();
    m->bounciness = 1.0f;
    m->bounceCombine = PhysicMaterialCombine::Maximum;
    ball.col->material = m;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ball.rb->velocity.y, 0.0f) << "below the bounce threshold the ball stops";
}

// ---- Reports -----------------------------------------------------------------------------------------

TEST_F(Physics_, ContactIsReportedOnceToBothSidesAndAgainAfterSeparating) {
    GameObject* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->tag = "Fail";
    Ball ball = MakeBall({0, 1.0f, 0}, 0.5f, {0, 0, 0});
    for (int i = 0; i < 120; ++i) Frame();  // lands, then lies there
    ASSERT_EQ(ball.rec->hits.size(), 1u);
    EXPECT_EQ(ball.rec->hits[0].other, "floor");
    EXPECT_EQ(ball.rec->hits[0].tag, "Fail");
    Recorder* floorRec = floor->GetComponent<Recorder>();
    ASSERT_EQ(floorRec->hits.size(), 1u);
    EXPECT_EQ(floorRec->hits[0].other, "ball");
    EXPECT_NEAR(floorRec->hits[0].normal.y, -1.0f, 1e-4f) << "each side's normal points at itself";
    EXPECT_NEAR(ball.go->transform().position().y, 0.5f, 0.03f);

    // The game's bounce: a velocity set after the frame's work lifts the ball off; it comes back.
    ball.rb->velocity = {0, 5, 0};
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(ball.rec->hits.size(), 2u);
    EXPECT_EQ(floorRec->hits.size(), 2u);
}

TEST_F(Physics_, TriggersReportOnceWhenEnteredEvenWhenCrossedWithinOneStep) {
    GameObject* slow = MakeBox("coin", {0, 0, 0}, {2, 2, 2}, true);
    slow->tag = "coin";
    Ball ball = MakeBall({0, 3, 0}, 0.3f, {0, -2, 0}, false);
    for (int i = 0; i < 150; ++i) Frame();  // 2.5 s inside the trigger and out the other side
    EXPECT_EQ(ball.rec->triggers, std::vector<std::string>{"coin"});
    EXPECT_EQ(slow->GetComponent<Recorder>()->triggers, std::vector<std::string>{"ball"});
    EXPECT_TRUE(ball.rec->hits.empty()) << "a trigger does not block or collide";
    EXPECT_LT(ball.go->transform().position().y, -1.5f);

    // A tiny pickup crossed in a fraction of one step at 120 units per second.
    GameObject* fast = GameObject::Create("diamond");
    fast->transform().SetPosition({0, -10, 0});
    auto* s = fast->AddComponent<SphereCollider>();
    s->radius = 0.05f;
    s->isTrigger = true;
    ball.go->transform().SetPosition({0, -8, 0});
    ball.rb->velocity = {0, -120, 0};
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ball.rec->triggers, (std::vector<std::string>{"coin", "diamond"}));
}

TEST_F(Physics_, DisabledCollidersAndInactiveObjectsAreIgnored) {
    GameObject* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* pickup = MakeBox("pickup", {0, -3, 0}, {1, 1, 1}, true);
    floor->GetComponent<BoxCollider>()->set_enabled(false);
    pickup->SetActive(false);
    Ball ball = MakeBall({0, 1, 0}, 0.5f, {0, 0, 0});
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_LT(ball.go->transform().position().y, -3.0f);
    EXPECT_TRUE(ball.rec->hits.empty());
    EXPECT_TRUE(ball.rec->triggers.empty());

    // Switched on again under a falling ball, the floor holds.
    floor->transform().SetPosition({0, -20, 0});
    floor->GetComponent<BoxCollider>()->set_enabled(true);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(ball.go->transform().position().y, -19.0f, 0.05f);
    EXPECT_EQ(ball.rec->hits.size(), 1u);

    // A touch ends with the collider switched off; switched on again it is a new touch.
    floor->GetComponent<BoxCollider>()->set_enabled(false);
    Frame();
    floor->GetComponent<BoxCollider>()->set_enabled(true);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ball.rec->hits.size(), 2u);
}

TEST_F(Physics_, KinematicBodiesStayPutAndStillCarryShapes) {
    Ball dead = MakeBall({5, 1, 0}, 0.5f, {0, -3, 0});
    dead.rb->isKinematic = true;
    GameObject* lift = GameObject::Create("lift");
    lift->transform().SetPosition({0, -0.5f, 0});
    lift->AddComponent<Rigidbody>()->isKinematic = true;
    lift->AddComponent<BoxCollider>()->size = {4, 1, 4};
    Ball ball = MakeBall({0, 2, 0}, 0.5f, {0, 0, 0});
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(dead.go->transform().position(), glm::vec3(5, 1, 0)) << "neither gravity nor velocity moves it";
    EXPECT_EQ(dead.rb->velocity, glm::vec3(0, -3, 0));
    EXPECT_NEAR(ball.go->transform().position().y, 0.5f, 0.03f) << "the ball lands on the kinematic box";
    // Raised by game code, the kinematic box carries the ball up with it.
    for (int i = 0; i < 30; ++i) {
        lift->transform().SetPosition({0, -0.5f + 0.05f * float(i + 1), 0});
        Frame();
        EXPECT_GT(ball.go->transform().position().y, lift->transform().position().y + 0.95f);
    }
    // Made dynamic again (a revive), the body falls.
    dead.rb->isKinematic = false;
    Frame();
    EXPECT_LT(dead.go->transform().position().y, 1.0f);
}

TEST_F(Physics_, DragSlowsTheBodyByOneOverOnePlusDragTimesTheStep) {
    Ball ball = MakeBall({0, 0, 0}, 0.5f, {10, 0, 0}, false);
    ball.rb->drag = 2.0f;
    for (int i = 0; i < 60; ++i) Frame();  // 120 steps of 1/120 s
    float expected = 10.0f * std::pow(1.0f / (1.0f + 2.0f / 120.0f), 120.0f);
    EXPECT_NEAR(ball.rb->velocity.x, expected, 1e-3f);
    // The ball controller's drag can come out negative; it must not speed the ball up.
    ball.rb->drag = -1.0f;
    float before = ball.rb->velocity.x;
    Frame();
    EXPECT_FLOAT_EQ(ball.rb->velocity.x, before);
}

TEST_F(Physics_, HandlersMayDestroyObjectsDuringDelivery) {
    // The ball's handler destroys the floor at once: the floor's own handler is not called.
    GameObject* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    Ref<GameObject> floorRef = floor;
    Ball ball = MakeBall({0, 0.6f, 0}, 0.5f, {0, -5, 0});
    ball.rec->destroyOtherNow = true;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(floorRef);
    EXPECT_EQ(g_reports, std::vector<std::string>{"ball<-floor"});

    // Two pickups entered in the same step; the ball's first report destroys pickup b, so b hears
    // nothing, whichever of the two came first.
    World::Get().Reset();
    g_reports.clear();
    GameObject* a = MakeBox("a", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* b = MakeBox("b", {0, 0, 0.2f}, {1, 1, 1}, true);
    Ball picker = MakeBall({0, 1.2f, 0.1f}, 0.3f, {0, -30, 0}, false);
    picker.rec->destroyOnEnter = b;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(std::count(g_reports.begin(), g_reports.end(), "b<-ball"), 0);
    EXPECT_EQ(std::count(g_reports.begin(), g_reports.end(), "a<-ball"), 1);
    EXPECT_EQ(std::count(g_reports.begin(), g_reports.end(), "ball<-a"), 1);

    // A pickup's handler destroys the ball: nothing more is delivered to it, and frames go on.
    World::Get().Reset();
    g_reports.clear();
    a = MakeBox("a", {0, 0, 0}, {1, 1, 1}, true);
    b = MakeBox("b", {0, 0, 0.2f}, {1, 1, 1}, true);
    a->GetComponent<Recorder>()->destroyOtherNow = true;
    b->GetComponent<Recorder>()->destroyOtherNow = true;
    Ball doomed = MakeBall({0, 1.2f, 0.1f}, 0.3f, {0, -30, 0}, false);
    Ref<GameObject> doomedRef = doomed.go;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(doomedRef);
    ASSERT_EQ(g_reports.size(), 2u) << "the ball and the first pickup; the second pickup's report is dropped";
    EXPECT_EQ(g_reports[0].substr(0, 6), "ball<-");
    EXPECT_EQ(g_reports[1].substr(1), "<-ball");

    // The ball lands on the seam of two floor pieces in one step, and its first report switches both
    // pieces' colliders off (a platform breaking): the other piece's touch is not reported to it.
    World::Get().Reset();
    g_reports.clear();
    GameObject* left = MakeBox("left", {-0.5f, -0.5f, 0}, {1, 1, 2});
    GameObject* right = MakeBox("right", {0.5f, -0.5f, 0}, {1, 1, 2});
    Ball breaker = MakeBall({0, 0.6f, 0}, 0.5f, {0, -5, 0});
    breaker.rec->switchOffOnEnter = {left, right};
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(breaker.rec->hits.size(), 1u);
}

// ---- Shapes follow their objects -----------------------------------------------------------------------

TEST_F(Physics_, MeshCollidersFollowTheirObjectAndCopiesKeepTheirTriangles) {
    std::vector<glm::vec3> v{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    std::vector<uint32_t> idx{0, 2, 1, 0, 3, 2};
    auto tmpl = GameObject::CreateDetached("plate");
    tmpl->AddComponent<MeshCollider>()->SetMesh(v, idx);
    v[0] = {100, 100, 100};  // the collider kept its own copy
    GameObject* copy = Instantiate(*tmpl);
    copy->transform().SetPosition({10, -5, 0});
    copy->transform().SetLocalScale({2, 1, 2});
    Ball ball = MakeBall({13, 0, 3}, 0.5f, {0, 0, 0});  // over the scaled plate, off the unscaled one
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(ball.go->transform().position().y, -4.5f, 0.03f);
    EXPECT_EQ(tmpl->GetComponent<MeshCollider>()->triangleCount(), 2u);
}

TEST_F(Physics_, BadMeshIndicesAreSkippedWithAWarning) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view s) { lines.emplace_back(s); });
    GameObject* g = GameObject::Create("broken");
    auto* m = g->AddComponent<MeshCollider>();
    m->SetMesh(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<int>{0, 1, 2, 0, 1, 7, 0, 0, 1, -1, 1, 2});
    Log::SetSink({});
    EXPECT_EQ(m->triangleCount(), 1u);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("3 degenerate or out-of-range"), std::string::npos) << lines.back();
}

// ---- Clock and determinism -------------------------------------------------------------------------------

TEST_F(Physics_, FixedStepsComeFromAnAccumulatorWithACap) {
    Time::SetFixedDeltaTime(1.0f / 120.0f);
    Physics::Simulate(1.0f / 60.0f);
    EXPECT_EQ(Physics::stepsLastFrame(), 2);
    Physics::Simulate(0.005f);
    EXPECT_EQ(Physics::stepsLastFrame(), 0);
    Physics::Simulate(0.005f);
    EXPECT_EQ(Physics::stepsLastFrame(), 1);
    Physics::Simulate(1.0f);
    EXPECT_EQ(Physics::stepsLastFrame(), Physics::settings().maxStepsPerFrame);
    Physics::Simulate(0.0f);
    EXPECT_EQ(Physics::stepsLastFrame(), 0) << "the time past the cap is dropped, not owed";
}

TEST_F(Physics_, TheSameInputGivesTheSameRun) {
    auto run = [&] {
        World::Get().Reset();
        Physics::Reset();
        Time::Reset();
        real_ = 0.0;
        MakeRing(0.0f, 0.3f, 9, 30.0f, 40.0f, 1.5f);
        MakeRing(-6.0f, 0.3f, 12, 30.0f, 30.0f, 1.5f)->name = "lower";
        Ball ball = MakeBall({2.0f, 3.0f, 0.5f}, 0.3f, {0.5f, 0, 0});
        auto m = std::make_shared<PhysicMaterial>();
        m->bounciness = 0.8f;
        ball.col->material = m;
        std::vector<float> trace;
        for (int i = 0; i < 240; ++i) {
            Frame();
            glm::vec3 p = ball.go->transform().position();
            trace.insert(trace.end(), {p.x, p.y, p.z});
        }
        trace.push_back(float(ball.rec->hits.size()));
        return trace;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "bit for bit";
    EXPECT_GT(first.back(), 1.0f) << "the run bounced on the rings";
}

}  // namespace
