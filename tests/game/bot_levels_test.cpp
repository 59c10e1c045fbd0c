// The whole game, headless, played by the bot through the pointer: it wins the first ten levels one
// after the other through the scene reloads, then a run in which it steers into a hazard dies, and
// the profile holds what those runs leave behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "bot/Bot.h"
#include "config/Config.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "tower/Base.h"

namespace {

namespace Settings = engine::Settings;

class BotPlays : public ::testing::Test {
protected:
    void SetUp() override {
        profile_ = std::filesystem::temp_directory_path() / ("ringfall-bot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(profile_);
        engine::Log::SetConsoleEnabled(false);
        engine::AppOptions options;
        options.headless = true;
        options.profileDir = profile_.string();
        options.dataDir = RINGFALL_SOURCE_DATA;
        options.seed = 11;
        options.lang = "en";
        // Skins 6 and 7 owned: no pumpkins, whose stamina prize would go past the cap the wins
        // below are checked against.
        ASSERT_TRUE(game::OpenGame("ringfall", options, [] { Settings::SetString("strSkin", "10000011000000000000"); }));
    }
    void TearDown() override {
        engine::App::Get().Close();
        engine::Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(profile_);
    }
    // Runs frames until done() holds or the limit passes; false on the limit.
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            engine::App::Get().Step(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }
    std::filesystem::path profile_;
};

TEST_F(BotPlays, WinsTheFirstTenLevelsThenDiesWhenItSteersIntoAHazard) {
    bot::Bot player(bot::Bot::Mode::Play);
    const int spiritMax = game::Config::Instance().value(game::Config::SpiritMax);
    const int reward = game::Config::Instance().value(game::Config::FinishGiveSpirit);
    int wins = 0;
    int staminaBefore = -1;
    for (int level = 0; level < 10; ++level) {
        // Each level: the run starts (a tap on the first, straight into play after a win), the ball
        // falls to the finish, and the level-complete screen's continue reloads the scene.
        ASSERT_TRUE(RunUntil([] { return game::mc::stat == game::PLAYING; }, 60 * 20))
            << "level " << level + 1 << " never started; the bot last did: " << player.lastAction;
        if (staminaBefore < 0) staminaBefore = game::Base::currentSpirit;
        ASSERT_TRUE(RunUntil([&] { return game::Base::currentLevel == level + 1; }, 60 * 120))
            << "level " << level + 1 << " was not won; state " << int(game::mc::stat) << ", the bot last did: "
            << player.lastAction;
        ++wins;
    }
    EXPECT_EQ(wins, 10);
    EXPECT_EQ(Settings::GetInt("currentLevel"), 10);
    EXPECT_EQ(game::Base::currentSpirit, std::min(staminaBefore + 10 * reward, std::max(spiritMax, staminaBefore)))
        << "every win gives the capped stamina reward";
    const int score = game::mc::score;
    EXPECT_GT(score, 0);

    // Level 11: the bot turns a hazard under the ball.
    ASSERT_TRUE(RunUntil([] { return game::mc::stat == game::PLAYING; }, 60 * 20));
    player.SetMode(bot::Bot::Mode::Die);
    ASSERT_TRUE(RunUntil([] { return game::mc::stat == game::DEAD; }, 60 * 60)) << player.lastAction;
    EXPECT_EQ(Settings::GetInt("FailCount"), 1);
    EXPECT_GE(Settings::GetInt("bestScore"), score) << "the score of the ten levels is the best so far";
    EXPECT_EQ(game::Base::currentLevel, 10);

    // The restart control charges stamina, counts a session and reloads the level with score 0.
    const int stamina = game::Base::currentSpirit;
    const int charge = game::Config::Instance().value(game::Config::EnterUseSpirit);
    player.SetMode(bot::Bot::Mode::Play);
    ASSERT_TRUE(RunUntil([] { return game::mc::stat == game::WAITTING; }, 60 * 10)) << player.lastAction;
    EXPECT_EQ(Settings::GetInt("sessionsCount"), 1);
    EXPECT_EQ(game::Base::currentSpirit, std::max(0, stamina - charge));
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(game::mc::score, 0);
}

}  // namespace
