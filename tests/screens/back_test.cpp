// The player's back (a phone's back gesture, Escape) in the real game, headless, through the main
// loop: it closes the box on top as a tap on that box's close button does, leaves a question that
// needs an answer open, and changes nothing where no box is open, on the menu or in a run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/UnAdsManager.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/app/app.h"
#include "platform/core/clock.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/rect_transform.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/UI.h"
#include "tower/Base.h"

using namespace game;
namespace Settings = engine::Settings;

namespace {

// A memory store that keeps the order of its writes, so that two ways of closing a box can be seen
// to save the same things.
class RecordingStore : public engine::SettingsBackend {
public:
    explicit RecordingStore(std::vector<std::string>& log) : log_(log) {}
    std::optional<Value> Get(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool Put(const std::string& key, const Value& v) override {
        values_[key] = v;
        log_.push_back(key + "=" + std::to_string(v.i) + "/" + std::to_string(v.f) + "/" + v.s);
        return true;
    }
    bool Delete(const std::string& key) override {
        values_.erase(key);
        log_.push_back("-" + key);
        return true;
    }
    bool DeleteAll() override {
        values_.clear();
        log_.push_back("-*");
        return true;
    }

private:
    std::map<std::string, Value> values_;
    std::vector<std::string>& log_;
};

class Back : public ::testing::Test {
protected:
    void TearDown() override { Quit(); }

    // A fresh launch of the game on its own profile, at the same moment every time.
    void Launch(const char* ads = "none") {
        engine::World::Get().Reset();
        engine::Time::Reset();
        saves.clear();
        Settings::SetBackend(std::make_unique<RecordingStore>(saves));
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        Config::Reset();
        BaseProfile::ResetFields();
        Debug::Clear();
        mc::ResetRunState();
        LanguageLocalizationManager::SetLanguageOverride("en");
        engine::AppOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        options.ads = ads;
        options.clock = "2027-01-03T09:00";
        options.seed = 5;
        ASSERT_TRUE(app().Open(options));
        RegisterScenes();
        engine::SceneManager::LoadSceneNow("game");
        Steps(3);
    }
    void Quit() {
        app().Close();
        engine::World::Get().Reset();
        engine::Ads::Set(nullptr);
        engine::Clock::UseSystem();
        mc::stat = WAITTING;
    }
    static engine::App& app() { return engine::App::Get(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app().Step(1.0f / 60.0f);
    }
    static engine::GameObject* Anywhere(const std::string& name) {
        for (const auto& root : engine::World::Get().roots())
            if (engine::GameObject* g = root->name == name ? root.get() : root->FindDeep(name)) return g;
        return nullptr;
    }
    static bool On(const std::string& name) {
        engine::GameObject* g = Anywhere(name);
        return g && g->activeInHierarchy();
    }
    void Tap(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->activeInHierarchy()) << target->name;
        const glm::vec2 at = target->GetComponent<engine::RectTransform>()->screenRect().center();
        app().headless()->SetPointer(true, at);
        Steps(1);
        app().headless()->SetPointer(false, at);
        Steps(2);
    }
    void Tap(const std::string& name) { Tap(Anywhere(name)); }
    // Back, and the frames a tap takes; whether anything took it.
    bool GoBack() {
        app().headless()->Back();
        Steps(1);
        const bool used = engine::Input::BackUsed();
        Steps(2);
        return used;
    }
    // What the player sees of the screens: every active object under the canvas.
    static std::vector<std::string> Screen() {
        std::vector<std::string> shown;
        std::function<void(const engine::GameObject*, const std::string&)> walk = [&](const engine::GameObject* g,
                                                                                       const std::string& path) {
            if (!g->activeSelf()) return;
            shown.push_back(path);
            for (const auto& c : g->children()) walk(c.get(), path + "/" + c->name);
        };
        if (engine::GameObject* canvas = Anywhere("Canvas")) walk(canvas, "Canvas");
        return shown;
    }

    std::vector<std::string> saves;
};

// Each box, opened from the menu by its button; back leaves the screens and the saves exactly as the
// box's close button does.
TEST_F(Back, ClosesTheOpenBoxAsItsCloseButtonDoes) {
    struct Case {
        const char* entry;
        const char* box;
        const char* close;
    };
    const Case cases[] = {
        {"shopEntry", "shop", "close"},
        {"settingsButton", "settingBox", "close"},
        {"dailyButton", "7day", "close"},
        {"rankButton", "leaderboardBox", "close"},
        // Hell mode is for later levels: a first-level player is told so in a plain message.
        {"hellButton", "messagebox", "messageClose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        struct Ending {
            std::vector<std::string> screen, saves;
        } byButton, byBack;
        for (bool back : {false, true}) {
            Launch();
            Tap(c.entry);
            ASSERT_TRUE(On(c.box));
            const size_t before = saves.size();
            if (back) {
                EXPECT_TRUE(GoBack());
            } else {
                Tap(Anywhere(c.box)->FindDeep(c.close));
            }
            EXPECT_FALSE(On(c.box));
            Ending& e = back ? byBack : byButton;
            e.screen = Screen();
            e.saves.assign(saves.begin() + long(before), saves.end());
            Quit();
        }
        EXPECT_EQ(byBack.screen, byButton.screen);
        EXPECT_EQ(byBack.saves, byButton.saves);
    }
}

// Back closes only the box on top: a plain message over the shop first, then the shop; a question
// over the shop has no close button and needs its answer, and the shop under it stays too.
TEST_F(Back, ClosesOnlyTheTopBoxAndNeverAQuestion) {
    Launch();
    UI& ui = *UI::Instance();
    Tap("shopEntry");
    ASSERT_TRUE(On("shop"));

    int closed = 0;
    ui.MessageBox("hello", "", [&] { ++closed; });
    Steps(1);
    EXPECT_TRUE(GoBack());
    EXPECT_FALSE(ui.messagebox->activeInHierarchy());
    EXPECT_EQ(closed, 1) << "the message's close action ran, as its OK runs it";
    EXPECT_TRUE(On("shop"));

    int yes = 0, no = 0;
    ui.MessageBoxYes_No("sure?", "", [&] { ++yes; ui.CloseMessageBox(0); }, [&] { ++no; ui.CloseMessageBox(0); }, 0);
    Steps(1);
    EXPECT_FALSE(GoBack());
    EXPECT_TRUE(ui.messagebox->activeInHierarchy());
    EXPECT_TRUE(On("shop"));
    EXPECT_EQ(yes + no, 0);

    Tap(ui.messageNo.get());
    EXPECT_EQ(no, 1);
    EXPECT_TRUE(GoBack());
    EXPECT_FALSE(On("shop"));
    EXPECT_TRUE(On("shopEntry"));
}

// With no box open, back is nobody's: the menu and the run go on as they were, with no pause and no
// save, and the back is left unused (the page then says that a second one leaves).
TEST_F(Back, ChangesNothingWhereNoBoxIsOpen) {
    Launch();
    const std::vector<std::string> menu = Screen();
    size_t before = saves.size();
    EXPECT_FALSE(GoBack());
    EXPECT_EQ(Screen(), menu);
    EXPECT_EQ(saves.size(), before);

    Tap("tapToStart");
    for (int i = 0; i < 300 && mc::stat != PLAYING; ++i) Steps(1);
    ASSERT_EQ(mc::stat, PLAYING);
    const double played = engine::Time::time();
    const std::vector<std::string> run = Screen();
    before = saves.size();
    EXPECT_FALSE(GoBack());
    EXPECT_EQ(mc::stat, PLAYING);
    EXPECT_EQ(Screen(), run);
    EXPECT_EQ(saves.size(), before);
    EXPECT_GT(engine::Time::time(), played) << "the run's time goes on";
}

// The game's own video card: back does not skip a video (a back made by mistake would throw a revive
// away); once the video has been seen to the end, back closes the card and the reward comes once.
TEST_F(Back, LeavesAVideoPlayingAndClosesItsCardOnceSeen) {
    Launch("house");
    UnAdsManager* ads = UnAdsManager::instance.get();
    ASSERT_NE(ads, nullptr);
    ads->loadRewardedAds();
    for (int i = 0; i < 600 && !ads->getStateLoadedReward(); ++i) Steps(1);
    ASSERT_TRUE(ads->getStateLoadedReward());
    int rewards = 0;
    ads->showRewardedAds([&] { ++rewards; });
    Steps(2);
    const engine::Ads::Showing* ad = engine::Ads::Get().showing();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(ad->rewarded);
    EXPECT_FALSE(GoBack());
    EXPECT_NE(engine::Ads::Get().showing(), nullptr) << "the video plays on";
    for (int i = 0; i < 60 * 60; ++i) {
        const engine::Ads::Showing* now = engine::Ads::Get().showing();
        if (!now || now->elapsed >= now->length) break;
        Steps(1);
    }
    EXPECT_TRUE(GoBack());
    EXPECT_EQ(engine::Ads::Get().showing(), nullptr);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
