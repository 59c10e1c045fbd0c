// The synthesized music: a loop for each group of themes, of whole bars, with headroom under the
// sounds, that runs from its end into its start without a click; and the player that follows the
// theme in play, switches only when the theme's group changes and carries on across a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "art/MusicArt.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "profile/Profile.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/ThemeMusic.h"

using namespace game;

namespace {

TEST(Music, EachGroupLoopsSeamlesslyWithHeadroom) {
    EXPECT_FALSE(MusicRecipe("music_none"));
    EXPECT_FALSE(MusicRecipe("pass")) << "sounds are not music";
    for (MusicGroup group : {MusicGroup::Glass, MusicGroup::Sweet, MusicGroup::Night, MusicGroup::Stone}) {
        const std::string name = MusicClipName(group);
        SCOPED_TRACE(name);
        const auto recipe = MusicRecipe(name);
        ASSERT_TRUE(recipe);
        const engine::PcmSound loop = recipe();
        EXPECT_GE(loop.seconds(), 7.0);
        EXPECT_LE(loop.seconds(), 13.0);
        int peak = 0, jump = 0;
        const auto& s = loop.samples;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            jump = std::max(jump, std::abs(int(s[i]) - int(s[i == 0 ? s.size() - 1 : i - 1])));
        }
        EXPECT_GT(peak, 32767 * 0.3);
        EXPECT_LT(peak, 32767 * 0.5) << "a bed under the sounds";
        // The step from the last sample to the first is no larger than any step inside the loop.
        const int wrap = std::abs(int(s.front()) - int(s.back()));
        EXPECT_LE(wrap, jump);
        EXPECT_LT(wrap, 32767 / 8);
    }
}

TEST(Music, FollowsTheThemeGroupAndRunsOnAcrossAReload) {
    engine::World::Get().Reset();
    engine::Time::Reset();
    engine::Physics::Reset();
    engine::Physics::Install();
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    BaseProfile::ResetFields();
    mc::stat = WAITTING;
    mc::go2Next = false;
    double now = 0;
    auto frame = [&] {
        engine::AudioClip::MakeNextWaiting();  // as the app does between frames
        now += 1.0 / 60.0;
        engine::Time::BeginFrame(1.0f / 60.0f, now);
        engine::World::Get().Frame();
    };
    engine::Settings::SetInt("currentLevel", 0);  // row 1: a glass theme
    RegisterScenes();
    engine::SceneManager::LoadSceneNow("game");
    frame();
    frame();
    auto* music = engine::FindObjectOfType<ThemeMusic>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->playing(), MusicClipName(MusicGroup::Glass));
    EXPECT_TRUE(music->source->isPlaying());
    EXPECT_TRUE(music->source->loop());

    // Another glass theme keeps the loop; the city changes it.
    auto* themes = engine::Find("colorScheme")->GetComponent<ChangeThemes>();
    themes->change(0, 2);
    frame();
    EXPECT_EQ(music->playing(), MusicClipName(MusicGroup::Glass));
    themes->change(0, 10);
    frame();
    EXPECT_EQ(music->playing(), MusicClipName(MusicGroup::Glass)) << "until the night loop is made";
    frame();
    EXPECT_EQ(music->playing(), MusicClipName(MusicGroup::Night));

    // A reload (a restart) keeps the same player, which finds the new scene's themes.
    engine::SceneManager::LoadScene("game");
    frame();
    frame();
    EXPECT_EQ(engine::FindObjectOfType<ThemeMusic>(), music);
    EXPECT_EQ(engine::FindObjectsOfType<ThemeMusic>().size(), 1u);
    EXPECT_EQ(music->playing(), MusicClipName(MusicGroup::Glass)) << "the reloaded level's theme";
    engine::World::Get().Reset();
    engine::Physics::Reset();
}

}  // namespace
