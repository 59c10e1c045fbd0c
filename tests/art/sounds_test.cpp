// The synthesized sounds: every clip the game plays is made, short, shared and with headroom, and a
// sound the game does not make still comes from the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "art/SoundArt.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/storage/resources.h"

using namespace game;

namespace {

struct LogCapture {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    LogCapture() {
        engine::Log::SetSink(
            [this](engine::LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
};

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioClip::SetMaker([](const std::string& n) { return SoundRecipe(n); });
    }
    void TearDown() override { engine::AudioClip::SetMaker(nullptr); }
};

TEST_F(Sounds, EveryGameSoundIsMadeShortSharedAndWithHeadroom) {
    LogCapture log;
    for (const char* name : {"pass", "splash", "gbreak", "sbreak", "gold", "diamond", "crown", "openg",
                             "death", "click", "fireworks"}) {
        auto clip = engine::AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip, engine::AudioClip::Load(name)) << name;
        EXPECT_EQ(clip->frequency(), 22050) << name;
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GT(clip->length(), 0.03f) << name;
        EXPECT_LT(clip->length(), 1.5f) << name;
        // Quiet enough to leave headroom when a few sounds overlap, loud enough to be heard.
        int peak = 0;
        for (int16_t s : clip->pcm().samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LE(peak / 32767.0, 0.801) << name;
        EXPECT_GE(peak / 32767.0, 0.4) << name;
        // Faded in: the first sample does not click.
        EXPECT_EQ(clip->pcm().samples.front(), 0) << name;
    }
    EXPECT_EQ(SoundCatalogue().size(), 11u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Sounds, ASoundTheGameDoesNotMakeIsReadFromTheDataFolder) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "ringfall-sounds";
    std::filesystem::create_directories(dir / "sounds");
    engine::PcmSound beep;
    beep.channels = 1;
    beep.sampleRate = 8000;
    beep.samples.assign(800, 1000);
    std::ofstream(dir / "sounds" / "beep.wav", std::ios::binary) << engine::Wav::Encode(beep);
    engine::Resources::SetDataDir(dir.string());
    auto clip = engine::AudioClip::Load("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_FALSE(SoundRecipe("beep"));
    std::filesystem::remove_all(dir);
}

}  // namespace
