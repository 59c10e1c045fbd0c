// The bot plays a few levels against a network that fills half the time, answers late and whose
// viewer closes half the videos early, dying once on every level and taking every video offer:
// each video watched to the end is granted once, a skipped one grants nothing, and no control is
// left waiting on a video that is there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "ads/UnAdsManager.h"
#include "bot/Bot.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/UI.h"
#include "tower/Base.h"

namespace {

std::filesystem::path Profile() {
    return std::filesystem::temp_directory_path() / ("ringfall-videos-" + std::to_string(::getpid()));
}

// The headless game with a fresh profile and the given ad network.
bool Open(const char* ads) {
    std::filesystem::remove_all(Profile());
    engine::Log::SetConsoleEnabled(false);
    engine::AppOptions options;
    options.headless = true;
    options.profileDir = Profile().string();
    options.dataDir = RINGFALL_SOURCE_DATA;
    options.seed = 11;
    options.lang = "en";
    options.ads = ads;
    return game::OpenGame("ringfall", options);
}

void Close() {
    engine::App::Get().Close();
    engine::Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(Profile());
}

TEST(BotVideos, EveryWatchedVideoIsGrantedOnceAndNoControlWaits) {
    ASSERT_TRUE(Open("sim:fill=0.5,latency=2,skip=0.5,seed=4"));
    const game::RewardedCounts before = game::RewardedAds::counts;
    bot::Bot player(bot::Bot::Mode::Clumsy);

    int deaths = 0, waitingFrames = 0, adBoxFrames = 0, longestAdBox = 0;
    bool wasDead = false;
    for (int frame = 0; frame < 60 * 60 * 10 && game::Base::currentLevel < 8; ++frame) {
        engine::App::Get().Step(1.0f / 60.0f);
        const bool dead = game::mc::stat == game::DEAD;
        deaths += dead && !wasDead;
        wasDead = dead;
        game::UI* ui = game::UI::Instance();
        game::mc* ball = game::mc::Instance();
        game::UnAdsManager* ads = game::UnAdsManager::instance.get();
        if (!ui || !ball || !ads) continue;
        // A video is ready while the death screen shows: its controls must be on.
        if (ball->restartMenu && ball->restartMenu->activeInHierarchy() && ads->getStateLoadedReward() &&
            !(ui->btnRevive->interactable && ball->restartADBTN->interactable))
            ++waitingFrames;
        adBoxFrames = ui->ADBox->activeInHierarchy() ? adBoxFrames + 1 : 0;
        longestAdBox = std::max(longestAdBox, adBoxFrames);
    }
    const game::RewardedCounts& now = game::RewardedAds::counts;
    const int shown = now.shown - before.shown, completed = now.completed - before.completed;
    const int skipped = now.skipped - before.skipped, failed = now.failed - before.failed;
    EXPECT_EQ(game::Base::currentLevel, 8) << "the bot last did: " << player.lastAction;
    EXPECT_GE(deaths, 8);
    EXPECT_GT(completed, 0);
    EXPECT_GT(skipped, 0) << shown << " shown, " << completed << " watched, " << failed << " failed";
    EXPECT_EQ(now.granted - before.granted, completed) << "one reward for each video watched to the end";
    EXPECT_LE(shown - completed - skipped - failed, 1) << "every video shown ended (one may still play)";
    EXPECT_EQ(waitingFrames, 0);
    EXPECT_LE(longestAdBox, int((game::UI::kAdWaitSeconds + 1.0f) * 60.0f));
    Close();
}

// The game's own ads (the window's network) show a card between runs that only its Close takes away:
// the bot closes it as a player does and plays on.
TEST(BotVideos, PlaysOnPastTheHouseAdsCards) {
    ASSERT_TRUE(Open("house"));
    bot::Bot player;
    for (int frame = 0; frame < 60 * 60 * 5 && game::Base::currentLevel < 7; ++frame)
        engine::App::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(game::Base::currentLevel, 7) << "the bot last did: " << player.lastAction;
    Close();
}

}  // namespace
