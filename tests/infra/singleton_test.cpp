// Scene singletons across reloads, self-creating global objects, dynamic singletons, the keep-alive
// component, the privacy link and the message-box callback type.
#include <thread>

#include "infra/KeepObjToNextScene.h"
#include "infra/MulticastCallback.h"
#include "infra/SingletonDynamic.h"
#include "infra/Singletons.h"
#include "infra_fixture.h"
#include "platform/services/open_url.h"

using namespace game;
using infra_test::InfraTest;

namespace game {
// Shaped like the game's own scene singletons.
class Base : public SingletonManager<Base> {
    ENGINE_COMPONENT(Base)
    int level = 0;
};

// Counts its Awake calls and asks for the instance from inside Awake, while GetInstance is still
// creating it. The statics let a test read both results afterwards.
class GameService : public GlobalObject<GameService> {
    ENGINE_COMPONENT(GameService)
    static inline int awakes = 0;
    static inline GameService* seenInAwake = nullptr;
    void Awake() override {
        ++awakes;
        seenInAwake = GetInstance();  // must find itself, not build a second copy
    }
};

class NoTemplateService : public GlobalObject<NoTemplateService> {
    ENGINE_COMPONENT(NoTemplateService)
};
}  // namespace game

namespace {

// OnInitialize notes whether both lookups, the typed Singleton() and the by-name Registered(),
// already return this object at that moment. It returns true, and the test then expects
// isInitialized() to hold.
class Downloader : public ravutil::SingletonDynamicManager<Downloader> {
    ENGINE_COMPONENT(Downloader)
    static inline int initializations = 0;
    static inline bool registeredBeforeInit = false;
    bool OnInitialize() override {
        ++initializations;
        registeredBeforeInit = Singleton() == this && Registered("Downloader") == this;
        return true;
    }
};

class Missing : public ravutil::SingletonDynamicManager<Missing> {
    ENGINE_COMPONENT(Missing)
};

class Singletons : public InfraTest {
protected:
    void SetUp() override {
        InfraTest::SetUp();
        // Statics outlive a single test in the same process, so the counts start from zero here.
        GameService::awakes = 0;
        GameService::seenInAwake = nullptr;
        Downloader::initializations = 0;
        // The builder runs at each load, so each load brings a new tower and a new keeper.
        engine::SceneManager::Register("game", [] {
            engine::GameObject::Create("tower")->AddComponent<Base>();
            engine::GameObject::Create("keeper")->AddComponent<KeepObjToNextScene>();
        });
    }
    // LoadScene just asks for the change, which takes place at the end of the next frame; without
    // Frame the old scene would still be there. LoadSceneNow, used for the first load, needs no
    // frame.
    void Reload() {
        engine::SceneManager::LoadScene("game");
        Frame();
    }
};

}  // namespace

TEST_F(Singletons, ASceneSingletonIsTheCurrentScenesComponent) {
    EXPECT_EQ(Base::Instance(), nullptr) << "no scene loaded";
    engine::SceneManager::LoadSceneNow("game");
    Base* first = Base::Instance();
    ASSERT_NE(first, nullptr);
    // The level marks the old component. After the reload a 0 shows a new object, which comparing
    // addresses could not, since memory may be used again; first must not be dereferenced any more
    // by then.
    first->level = 7;
    EXPECT_EQ(Base::Instance(), first);

    Reload();
    Base* second = Base::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->level, 0) << "a fresh component of the new scene";
    EXPECT_EQ(engine::FindObjectOfType<Base>(), second);

    // A copy made through ENGINE_COMPONENT's Clone is a Base as well.
    engine::GameObject* copy = engine::Instantiate(*second->gameObject());
    EXPECT_NE(copy->GetComponent<Base>(), nullptr);
}

TEST_F(Singletons, AGlobalObjectIsCreatedOnceUnderTheKeptRoot) {
    engine::Resources::RegisterTemplate("GameService",
                                        [](engine::GameObject& root) { root.AddComponent<GameService>(); });
    engine::SceneManager::LoadSceneNow("game");
    GameService* a = GameService::GetInstance();
    GameService* b = GameService::GetInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    engine::GameObject* root = engine::Find("GameManagers");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_EQ(a->gameObject()->parent(), root);
    EXPECT_EQ(GameService::awakes, 1);
    // The nested GetInstance in Awake got the same pointer as the outer caller, so the object can
    // already be found before its creation has finished.
    EXPECT_EQ(GameService::seenInAwake, a);

    Reload();
    EXPECT_EQ(GameService::GetInstance(), a) << "it survives scene loads";
    EXPECT_EQ(engine::Find("GameManagers")->childCount(), 1u);
}

TEST_F(Singletons, AGlobalObjectWithoutTemplateLogsEachAttemptAndReadsAbsent) {
    EXPECT_EQ(NoTemplateService::GetInstance(), nullptr);
    EXPECT_EQ(NoTemplateService::GetInstance(), nullptr);
    int errors = 0;
    // A line counts if it starts with "[Error] " and names the class. Two calls give two such
    // lines, so a failed attempt is not remembered and each call tries again.
    for (const auto& line : Debug::lines())
        if (line.rfind("[Error] ", 0) == 0 && line.find("NoTemplateService") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(engine::Find("GameManagers"), nullptr);
}

TEST_F(Singletons, ADynamicSingletonIsRegisteredAndInitialisedBeforeItsCreationHook) {
    engine::Resources::RegisterTemplate("Downloader",
                                        [](engine::GameObject& root) { root.AddComponent<Downloader>(); });
    EXPECT_EQ(Downloader::Singleton(), nullptr) << "Singleton never creates";
    Downloader* d = Downloader::SingletonAndCreate();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Downloader::SingletonAndCreate(), d);
    EXPECT_EQ(Downloader::initializations, 1);
    EXPECT_TRUE(Downloader::registeredBeforeInit);
    EXPECT_TRUE(d->isInitialized());
    EXPECT_TRUE(engine::Resources::LoadTemplate("Downloader")->activeSelf()) << "the template is restored";
    EXPECT_TRUE(d->gameObject()->activeInHierarchy());
    EXPECT_EQ(d->gameObject()->parent(), engine::Find("SingletonManager"));

    // It is a queue driver: it pumps every frame and survives scene loads.
    engine::SceneManager::LoadSceneNow("game");
    int ran = 0;
    SyncEventHandler<SyncEventArgs> h("count", [&](void*, const SyncEventArgs&) { ++ran; });
    // The entry comes from a worker because on the main thread it would run inside the call, and
    // the test would say nothing about the pump. join() makes sure it is queued before the frame
    // in Reload, whose one pump runs it.
    std::thread([&] {
        d->manager()->SyncCallHandler(std::make_shared<SyncHandler>(h, SyncEventArgs{}, 0));
    }).join();
    Reload();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Downloader::Singleton(), d);
}

TEST_F(Singletons, ADynamicSingletonWithoutTemplateNamesTheClass) {
    EXPECT_EQ(Missing::SingletonAndCreate(), nullptr);
    ASSERT_FALSE(Debug::lines().empty());
    const std::string& line = Debug::lines().back();
    EXPECT_EQ(line.rfind("[Error] [SingletonDynamicManager] Error : ", 0), 0u) << line;
    EXPECT_NE(line.find("Missing"), std::string::npos) << line;
    EXPECT_EQ(ravutil::SingletonDynamicBase::Registered("Missing"), nullptr);
}

TEST_F(Singletons, OnlyTheFirstKeptObjectSurvivesReloads) {
    engine::SceneManager::LoadSceneNow("game");
    KeepObjToNextScene* first = KeepObjToNextScene::Instance();
    ASSERT_NE(first, nullptr);
    engine::Ref<engine::GameObject> firstObject = first->gameObject();
    Frame();

    engine::SceneManager::LoadScene("game");
    Frame();  // the reload happens at the end of this frame and brings a second keeper
    std::vector<KeepObjToNextScene*> keepers = engine::FindObjectsOfType<KeepObjToNextScene>();
    EXPECT_EQ(keepers.size(), 2u) << "the duplicate lives until the end of its first frame";
    // The second keeper came in at the end of the previous frame, so this is the first one it
    // takes part in, and it is gone when the frame ends.
    Frame();
    keepers = engine::FindObjectsOfType<KeepObjToNextScene>();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first);
    EXPECT_TRUE(firstObject);
    EXPECT_EQ(KeepObjToNextScene::Instance(), first);
}

TEST_F(Singletons, ThePrivacyLinkOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    engine::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* link = engine::GameObject::Create("privacy")->AddComponent<openurl>();
    openurl::SetPrivacyUrl("https://games.example.net/ringfall/privacy?lang=de");
    EXPECT_TRUE(link->openprivacy());

    // Whatever the setting holds, nothing but an http(s) address reaches the launcher.
    for (const char* bad : {"", "-n", "--help https://x.org", "file:///etc/passwd", "javascript:alert(1)",
                            "https://", "https://a b", "https://a\nb", "http:/x"}) {
        // The cases include words that read like command options, other schemes, a missing host, a
        // space or a line break inside, and a single slash after the scheme.
        openurl::SetPrivacyUrl(bad);
        EXPECT_FALSE(link->openprivacy()) << bad;
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://games.example.net/ringfall/privacy?lang=de"});
    // The opener refers to the local vector opened, so it has to be taken out before the test
    // returns. The privacy address is static and would carry over to later tests.
    engine::SetUrlOpener({});
    openurl::SetPrivacyUrl("");
}

TEST_F(Singletons, AClickCallbackCallsEveryTargetInOrder) {
    std::vector<int> calls;
    UI_Callback::Click none;
    EXPECT_TRUE(none.empty());
    none();  // calling an empty callback does nothing

    UI_Callback::Click click = [&] { calls.push_back(1); };
    // Add returns the id that Remove needs. The id is good for one removal, so the second Remove
    // reports false.
    auto second = click.Add([&] { calls.push_back(2); });
    click += [&] { calls.push_back(3); };
    click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

    calls.clear();
    EXPECT_TRUE(click.Remove(second));
    EXPECT_FALSE(click.Remove(second));
    // A target that removes itself while the callback runs does not disturb that call.
    UI_Callback::Click self;
    // id is declared first and captured by reference, because Add returns it only after the lambda
    // has been built; a copy would hold 0.
    UI_Callback::Click::Id id = 0;
    id = self.Add([&] {
        calls.push_back(9);
        self.Remove(id);
    });
    // It sits behind the target that removes itself, so a call that skipped an element after the
    // removal would miss the 10. First call: 9, 10; second call: 10.
    self.Add([&] { calls.push_back(10); });
    self();
    self();
    EXPECT_EQ(calls, (std::vector<int>{9, 10, 10}));
}
