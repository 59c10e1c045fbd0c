// Object lifetime, copies, scene loads and routines on the engine core.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace engine;

namespace {

// Shared by every Probe in the process, so SetUp empties it. Tests compare the whole list, which
// makes an extra hook fail as surely as a missing one.
std::vector<std::string> g_events;

// Each hook writes the label as it stands at that moment. A label assigned after AddComponent
// returns is therefore too late for Awake and OnEnable on an active object, and first shows in
// Start.
struct Probe : Component {
    ENGINE_COMPONENT(Probe)
    std::string label = "probe";
    Ref<GameObject> target;
    Ref<Probe> buddy;
    int updates = 0;
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

struct Waiter : Component {
    ENGINE_COMPONENT(Waiter)
    std::vector<std::string> log;
    // The wait is in scaled game time, unlike the real-time wait in Main, so a time scale of zero
    // would hold it up.
    Routine Sub() {
        log.push_back("sub-start");
        co_await WaitForSeconds(0.05f);
        log.push_back("sub-end");
    }
    Routine Main() {
        log.push_back("main-start");
        co_await NextFrame();
        log.push_back("frame");
        // Main resumes in the same frame in which Sub ends: "sub-end" and "after-sub" are written
        // without a frame between them.
        co_await Sub();
        log.push_back("after-sub");
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("realtime");
    }
};

// Routines awaiting routines that end at once or wait themselves, three deep, so the scheduler's
// hand-overs between a routine and its child are all taken in one frame and in order.
struct Nester : Component {
    ENGINE_COMPONENT(Nester)
    std::vector<std::string> log;
    Routine Leaf(std::string name, bool wait) {
        log.push_back(name + "+");
        // With wait false the body never suspends, so the awaiting routine has to carry on within
        // the same call; with wait true it resumes one frame later.
        if (wait) co_await NextFrame();
        log.push_back(name + "-");
    }
    Routine Middle() {
        co_await Leaf("a", false);
        co_await Leaf("b", true);
        co_await Leaf("c", false);
    }
    Routine Main() {
        co_await Leaf("start", false);
        co_await Middle();
        log.push_back("done");
    }
};

// A probe that also takes clicks: the interface sits past the probe in the object, so a type test must
// also find where it lies.
struct Clickable {
    virtual ~Clickable() = default;
    virtual int Click() = 0;
};
struct ClickProbe : Probe, Clickable {
    ENGINE_COMPONENT(ClickProbe)
    int clicks = 0;
    int Click() override { return ++clicks; }
};

// A plain global that no reset touches, standing for state that belongs to a class and not to an
// object in a scene.
int g_classWide = 0;

class World_ : public ::testing::Test {
protected:
    // The world, the clock and the event list are process-wide, so whatever an earlier test left
    // there would leak into this one.
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        g_events.clear();
        real_ = 0;
    }
    void TearDown() override { World::Get().Reset(); }
    // The clock must move before the world runs, because waits and delayed destroys are measured
    // against it. Real time adds up dt unscaled, so it keeps running when the time scale is zero.
    void Frame(float dt = 1.0f / 60.0f) {
        real_ += dt;
        Time::BeginFrame(dt, real_);
        World::Get().Frame();
    }
    double real_ = 0;
};

TEST_F(World_, RefReadsAbsentOnceTheObjectIsDestroyed) {
    GameObject* g = GameObject::Create("a");
    Probe* p = g->AddComponent<Probe>();
    Ref<GameObject> rg = g;
    Ref<Probe> rp = p;
    Destroy(g);
    EXPECT_TRUE(rg) << "a destroy takes effect at the end of the frame";
    Frame();
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rp);
    // A new object reusing the slot is not the old one.
    GameObject* h = GameObject::Create("b");
    EXPECT_FALSE(rg);
    EXPECT_EQ(Ref<GameObject>(h).get(), h);
}

TEST_F(World_, DelayedAndImmediateDestruction) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Ref<GameObject> ra = a, rb = b;
    Destroy(a, 0.5f);
    // Unlike Destroy, this takes effect before it returns, so the reference reads absent with no
    // frame run.
    DestroyImmediate(b);
    EXPECT_FALSE(rb);
    // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay; the 10 after them bring it to 0.6
    // s. Both checks stay well clear of the limit, so rounding cannot tip them.
    for (int i = 0; i < 20; ++i) Frame(0.02f);
    EXPECT_TRUE(ra) << "0.4 s have passed";
    for (int i = 0; i < 10; ++i) Frame(0.02f);
    EXPECT_FALSE(ra);
}

TEST_F(World_, HookOrderAndDeactivation) {
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Probe>()->label = "p";
    // Awake and OnEnable run as the component is added to an active object (outside a batch).
    EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    g_events.clear();
    // Start runs once, ahead of the first update, while Update runs in both frames, hence one
    // event and a count of 2.
    Frame();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Start"}));
    EXPECT_EQ(g->GetComponent<Probe>()->updates, 2);
    g_events.clear();
    g->SetActive(false);
    Frame();
    EXPECT_EQ(g->GetComponent<Probe>()->updates, 2) << "inactive objects get no hooks";
    // Reactivation repeats OnEnable but neither Awake nor Start. The destroy at the end of the
    // frame then disables the component first, which gives the second OnDisable before OnDestroy.
    g->SetActive(true);
    Destroy(g);
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

// Updates and late updates come from lists kept as components are enabled, disabled and destroyed;
// the walk keeps creation order and sees switches made by the components walked before.
struct Walker : Component {
    ENGINE_COMPONENT(Walker)
    std::string label;
    // Borrowed from the test and used without a null check, so it must be set before the first
    // frame that reaches this component.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        log->push_back(label);
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { log->push_back(label + "'"); }
};

TEST_F(World_, UpdatesFollowEnablingDisablingAndDestroyingInCreationOrder) {
    std::vector<std::string> log;
    auto make = [&](const char* label) {
        auto* w = GameObject::Create(label)->AddComponent<Walker>();
        w->label = label;
        w->log = &log;
        return w;
    };
    Walker* a = make("a");
    Walker* b = make("b");
    Walker* c = make("c");
    auto frame = [&] {
        log.clear();
        Frame();
        return log;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(frame(), (L{"a", "b", "c", "a'", "b'", "c'"}));
    // The two ways of switching off, the component itself or its whole object, must both take it
    // out of the update and the late update walk.
    b->set_enabled(false);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(frame(), (L{"a", "a'"}));
    // c comes back before b on purpose: lists that merely appended would now give a, c, b.
    c->gameObject()->SetActive(true);
    b->set_enabled(true);
    EXPECT_EQ(frame(), (L{"a", "b", "c", "a'", "b'", "c'"})) << "back in creation order";
    // b is on at this point, so the toggle turns it off and then destroys c in the middle of the
    // walk. Neither may be visited afterwards, not even for its late update. From here on the
    // pointer c is dangling, so this callback must be replaced before the next frame.
    a->onUpdate = [&] {
        b->set_enabled(!b->enabled());
        if (!b->enabled()) DestroyImmediate(c->gameObject());
    };
    EXPECT_EQ(frame(), (L{"a", "a'"})) << "switched off by one walked before";
    a->onUpdate = [&] { b->set_enabled(true); };
    EXPECT_EQ(frame(), (L{"a", "b", "a'", "b'"})) << "switched on by one walked before";
    // The component is added while the walk is under way, and its first Update and LateUpdate are
    // both held back to the next frame.
    a->onUpdate = [&] { make("d"); };
    EXPECT_EQ(frame(), (L{"a", "b", "a'", "b'"})) << "a new component starts next frame";
    // Without this, every further frame would create another "d".
    a->onUpdate = nullptr;
    EXPECT_EQ(frame(), (L{"a", "b", "d", "a'", "b'", "d'"}));
}

TEST_F(World_, InstantiateRedirectsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("outside");
    auto tmpl = GameObject::CreateDetached("template");
    GameObject* child = GameObject::Create("child", tmpl.get());
    Probe* rootProbe = tmpl->AddComponent<Probe>();
    Probe* childProbe = child->AddComponent<Probe>();
    // The four references cover both directions inside the template, root to child and child to
    // root, plus one that leaves it. Only those pointing inside may change in the copy.
    rootProbe->target = child;
    rootProbe->buddy = childProbe;
    childProbe->target = outside;
    childProbe->buddy = rootProbe;
    EXPECT_TRUE(g_events.empty()) << "templates outside the world get no hooks";

    GameObject* copy = Instantiate(*tmpl);
    GameObject* copyChild = copy->FindChild("child");
    ASSERT_NE(copyChild, nullptr);
    Probe* cp = copy->GetComponent<Probe>();
    Probe* ccp = copyChild->GetComponent<Probe>();
    EXPECT_EQ(cp->target.get(), copyChild);
    EXPECT_EQ(cp->buddy.get(), ccp);
    EXPECT_EQ(ccp->buddy.get(), cp);
    EXPECT_EQ(ccp->target.get(), outside);
    EXPECT_EQ(rootProbe->target.get(), child) << "the original is untouched";
    // The copy was complete before its first hook: both Awakes ran after the whole copy existed.
    EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Awake", "probe.OnEnable"}));
    // An inactive template gives an inactive copy.
    tmpl->SetActive(false);
    GameObject* dormant = Instantiate(*tmpl, outside);
    EXPECT_FALSE(dormant->activeSelf());
    EXPECT_EQ(dormant->parent(), outside);
}

TEST_F(World_, InstantiateLeavesOutTheChildrenKeepRefuses) {
    auto tmpl = GameObject::CreateDetached("template");
    GameObject* kept = GameObject::Create("kept", tmpl.get());
    GameObject* dropped = GameObject::Create("dropped", tmpl.get());
    GameObject::Create("under dropped", dropped)->AddComponent<Probe>()->label = "under";
    Probe* rootProbe = tmpl->AddComponent<Probe>();
    rootProbe->target = kept;
    // Finds the probe on "under dropped", which lies one level below the child that will be
    // refused.
    rootProbe->buddy = dropped->GetComponentInChildren<Probe>(true);
    // Counted once the template is complete, so the difference measured later is the copy alone.
    const size_t before = detail::LiveObjectCount();

    // The test on the name refuses only "dropped" itself, yet "under dropped", whose name would
    // pass, is left out too: refusing an object refuses everything below it.
    GameObject* copy = Instantiate(*tmpl, nullptr, false, [](const GameObject& g) { return g.name != "dropped"; });
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->GetChild(0)->name, "kept");
    Probe* cp = copy->GetComponent<Probe>();
    EXPECT_EQ(cp->target.get(), copy->GetChild(0)) << "a reference into what was copied follows the copy";
    EXPECT_EQ(cp->buddy.get(), rootProbe->buddy.get()) << "one into what was left out is kept as it was";
    EXPECT_EQ(detail::LiveObjectCount(), before + 3) << "the root, its probe and the kept child";
    EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
}

TEST_F(World_, SceneLoadKeepsMarkedObjectsAndClassWideState) {
    int builds = 0;
    SceneManager::Register("level", [&] {
        ++builds;
        GameObject::Create("scenery")->AddComponent<Probe>();
    });
    SceneManager::LoadSceneNow("level");
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    // Held as a Ref because the object is freed by the load; a raw pointer could not be asked
    // afterwards whether it is still there.
    Ref<GameObject> oldScenery = Find("scenery");
    ASSERT_TRUE(oldScenery);
    g_classWide = 42;
    SceneManager::LoadScene("level");
    EXPECT_TRUE(oldScenery) << "the load waits for the end of the frame";
    Frame();
    EXPECT_FALSE(oldScenery);
    // The old reference is absent while the name is found again, so this is a new object made by
    // the second run of the builder.
    EXPECT_NE(Find("scenery"), nullptr);
    EXPECT_EQ(Find("kept"), kept);
    EXPECT_EQ(g_classWide, 42);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "level");
}

// The frame that builds a scene is not drawn: its objects have not started yet. The next one is.
TEST_F(World_, TheFrameThatBuildsASceneIsNotDrawn) {
    int draws = 0;
    World::Get().SetHook(World::Phase::Render, "test", [&] { ++draws; });
    SceneManager::Register("level", [] { GameObject::Create("scenery"); });
    Frame();
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(World::Get().drewFrame());
    SceneManager::LoadScene("level");
    // The pending load is carried out within this frame, so the render hook is skipped and the
    // count stays at 1.
    Frame();
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(World::Get().drewFrame());
    Frame();
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(World::Get().drewFrame());
    // The hook holds a reference to the local draw count, so it must not outlive this test.
    World::Get().SetHook(World::Phase::Render, "test", nullptr);
}

TEST_F(World_, LookUps) {
    GameObject* ui = GameObject::Create("UI");
    GameObject* revive = GameObject::Create("revive2", ui);
    GameObject* ad = GameObject::Create("ADLOAD", revive);
    ad->tag = "Fail";
    GameObject* hidden = GameObject::Create("hidden", ui);
    hidden->SetActive(false);
    // The only Probe in the world sits on an inactive object, so the last two checks differ only
    // by the flag that includes inactive ones.
    hidden->AddComponent<Probe>();
    EXPECT_EQ(ui->FindChild("revive2/ADLOAD"), ad);
    EXPECT_EQ(Find("UI/revive2/ADLOAD"), ad);
    // A bare name is found at any depth, here two levels below the root, while a name with slashes
    // is followed as a path.
    EXPECT_EQ(Find("ADLOAD"), ad);
    EXPECT_EQ(Find("hidden"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(ui->FindChild("hidden"), hidden) << "child paths see inactive ones";
    EXPECT_EQ(FindWithTag("Fail"), ad);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(World_, TypeTestsSeeDerivedClassesAndInterfaces) {
    // Twice over: the first object's tests work the answers out, the second's read them back.
    for (int round = 0; round < 2; ++round) {
        // Objects of the first round stay in the world, which is why the search at the end finds 1
        // and then 2 clickables.
        GameObject* g = GameObject::Create("g");
        Waiter* waiter = g->AddComponent<Waiter>();
        ClickProbe* clicker = g->AddComponent<ClickProbe>();
        Probe* probe = g->AddComponent<Probe>();
        EXPECT_EQ(g->GetComponent<Probe>(), clicker) << "a derived class is a Probe, and it came first";
        EXPECT_EQ(g->GetComponents<Probe>(), (std::vector<Probe*>{clicker, probe}));
        EXPECT_EQ(g->GetComponent<Waiter>(), waiter);
        EXPECT_EQ(g->GetComponent<Nester>(), nullptr);
        Clickable* click = g->GetComponent<Clickable>();
        // The cast shifts the pointer to the Clickable part of the object. A lookup that returned
        // the component's own address would fail here, and calling Click through it would go
        // wrong.
        ASSERT_EQ(click, static_cast<Clickable*>(clicker));
        EXPECT_EQ(click->Click(), 1);
        EXPECT_EQ(KindCast<Clickable>(probe), nullptr);
        EXPECT_EQ(FindObjectsOfType<Clickable>().size(), size_t(round + 1));
    }
}

TEST_F(World_, NestedRoutinesHandOverInOrderWithinAFrame) {
    Nester* n = GameObject::Create("n")->AddComponent<Nester>();
    n->StartCoroutine(n->Main());
    // "start" and "a" end without waiting, so starting Main runs straight through them and stops
    // inside "b".
    EXPECT_EQ(n->log, (std::vector<std::string>{"start+", "start-", "a+", "a-", "b+"}));
    Frame();
    EXPECT_EQ(n->log, (std::vector<std::string>{"start+", "start-", "a+", "a-", "b+", "b-", "c+", "c-", "done"}));
    // A finished routine is not resumed, so the log keeps its 9 entries.
    Frame();
    EXPECT_EQ(n->log.size(), 9u);
}

TEST_F(World_, RoutinesWaitNestAndStopWithTheirObject) {
    GameObject* g = GameObject::Create("g");
    Waiter* w = g->AddComponent<Waiter>();
    w->StartCoroutine(w->Main());
    EXPECT_EQ(w->log, (std::vector<std::string>{"main-start"}));
    // This frame ends the wait for the next frame and starts Sub, whose 0.05 s count from here:
    // two more frames give 0.04 s, the third 0.06 s.
    Frame(0.02f);
    EXPECT_EQ(w->log.back(), "sub-start");
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_EQ(w->log.back(), "sub-start") << "0.04 s of 0.05";
    Frame(0.02f);
    EXPECT_EQ(w->log.back(), "after-sub");
    Time::SetTimeScale(0.0f);
    // 60 frames of 0.02 s add 1.2 s of real time, past the 1 s wait, while game time stands still.
    for (int i = 0; i < 60; ++i) Frame(0.02f);
    EXPECT_EQ(w->log.back(), "realtime") << "real-time waits ignore the time scale";
    Time::SetTimeScale(1.0f);

    Waiter* w2 = g->AddComponent<Waiter>();
    w2->StartCoroutine(w2->Main());
    // Only "main-start" has been written. Turning the object off drops the waiting routine, and
    // turning it on again does not bring it back.
    g->SetActive(false);
    g->SetActive(true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(w2->log.size(), 1u) << "deactivation stops routines";
    w2->StartCoroutine(w2->Main());
    Destroy(g);
    Frame();
    for (int i = 0; i < 5; ++i) Frame();  // nothing resumes on a freed component
}

}  // namespace
