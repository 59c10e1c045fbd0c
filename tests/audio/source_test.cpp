// Sound sources on the silent backend: a sound plays for its clip's length over its pitch, pitch and
// loop changes reach it while it plays, one-shots share the voice pool, and a source that goes away
// falls silent. Headless runs and the game's logic rely on this timing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Silence(double seconds, int rate = 22050) {
    PcmSound s;
    s.sampleRate = rate;
    s.samples.assign(size_t(seconds * rate), 0);
    return AudioClip::Create("test", std::move(s));
}

class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        Audio::Open(Audio::Output::Null);
        Log::SetSink([this](LogLevel, std::string_view t) { log_.emplace_back(t); });
        clip_ = Silence(0.5);
    }
    void TearDown() override {
        World::Get().Reset();
        Audio::Close();
        Log::SetSink({});
    }
    AudioSource* Source(const std::string& name = "source") {
        return GameObject::Create(name)->AddComponent<AudioSource>(clip_);
    }
    // Real time is what sounds follow; headless frames advance it.
    void At(double seconds) { Time::BeginFrame(0.0f, seconds); }

    std::shared_ptr<AudioClip> clip_;
    std::vector<std::string> log_;
};

TEST_F(Sources, ASoundLastsItsLengthOverItsPitch) {
    for (float pitch : {1.0f, 1.4f, 2.0f, 0.5f, 3.0f}) {
        At(10.0);
        AudioSource* s = Source();
        s->set_pitch(pitch);
        EXPECT_FALSE(s->isPlaying());
        s->Play();
        double end = 10.0 + 0.5 / pitch;
        At(end - 0.01);
        EXPECT_TRUE(s->isPlaying()) << pitch;
        At(end + 0.01);
        EXPECT_FALSE(s->isPlaying()) << pitch;
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(Sources, PitchIsKeptInItsRange) {
    AudioSource* s = Source();
    s->set_pitch(7.0f);
    EXPECT_EQ(s->pitch(), 3.0f);
    s->set_pitch(-1.0f);
    EXPECT_EQ(s->pitch(), 0.0f);
    s->set_volume(1.5f);
    EXPECT_EQ(s->volume(), 1.0f);
}

TEST_F(Sources, APitchChangeBendsOnlyWhatIsStillToPlay) {
    AudioSource* s = Source();
    s->Play();
    At(0.25);  // half the clip heard at pitch 1
    s->set_pitch(2.0f);
    At(0.37);
    EXPECT_TRUE(s->isPlaying());
    At(0.38);  // the other half took 0.125 s
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, PlayRestartsAndStopSilences) {
    AudioSource* s = Source();
    s->Play();
    At(0.4);
    s->Play();
    At(0.85);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    At(0.86);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, ALoopPlaysUntilItIsLetGo) {
    AudioSource* s = Source();
    s->set_loop(true);
    s->Play();
    At(5.1);  // 10.2 times round
    EXPECT_TRUE(s->isPlaying());
    s->set_loop(false);  // the round under way finishes
    At(5.49);
    EXPECT_TRUE(s->isPlaying());
    At(5.51);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, OneShotsOverlapTheClipAndStopWithIt) {
    AudioSource* s = Source();
    auto shortClip = Silence(0.1);
    s->Play();
    s->PlayOneShot(shortClip);
    s->PlayOneShot(shortClip);
    EXPECT_EQ(Audio::playingVoices(), 3);
    At(0.2);
    EXPECT_EQ(Audio::playingVoices(), 1);
    s->Stop();
    s->PlayOneShot(clip_);
    EXPECT_TRUE(s->isPlaying());  // a one-shot alone keeps the source playing
    s->PlayOneShot(nullptr);      // nothing to play, nothing breaks
    s->Stop();
    EXPECT_EQ(Audio::playingVoices(), 0);
}

TEST_F(Sources, AFullPoolGivesUpTheOldestOneShotAndKeepsLoops) {
    AudioSource* music = Source("music");
    music->set_loop(true);
    music->Play();
    std::vector<AudioSource*> shots;
    int n = Audio::voiceCount() + 8;
    for (int i = 0; i < n; ++i) {
        At(0.001 * i);
        shots.push_back(Source("shot" + std::to_string(i)));
        shots.back()->Play();
        EXPECT_TRUE(shots.back()->isPlaying()) << i;  // the newest sound is always heard
    }
    EXPECT_EQ(Audio::playingVoices(), Audio::voiceCount());
    EXPECT_TRUE(music->isPlaying());
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(shots[size_t(i)]->isPlaying()) << i;
    for (int i = 9; i < n; ++i) EXPECT_TRUE(shots[size_t(i)]->isPlaying()) << i;
}

TEST_F(Sources, ASourceThatGoesAwayFallsSilent) {
    AudioSource* a = Source("a");
    AudioSource* b = Source("b");
    AudioSource* c = Source("c");
    a->Play();
    b->Play();
    c->PlayOneShot(clip_);
    a->set_enabled(false);
    EXPECT_FALSE(a->isPlaying());
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->isPlaying());
    DestroyImmediate(c->gameObject());
    EXPECT_EQ(Audio::playingVoices(), 0);

    // A disabled source does not start, and says why.
    a->Play();
    EXPECT_FALSE(a->isPlaying());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "audio: Play on the disabled sound source of a is ignored");
}

TEST_F(Sources, ACopyTakesTheSettingsButNotTheSound) {
    AudioSource* s = Source();
    s->set_pitch(1.4f);
    s->set_volume(0.5f);
    s->Play();
    AudioSource* copy = Instantiate(*s);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->pitch(), 1.4f);
    EXPECT_EQ(copy->volume(), 0.5f);
    EXPECT_EQ(copy->clip(), clip_);
    copy->Stop();  // stopping the copy leaves the original alone
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Sources, PlayOnAwakeStartsWithTheObject) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>(clip_);
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Sources, MutedAndSilencedSoundsStillKeepTime) {
    Audio::SetMasterVolume(0.0f);
    AudioSource* s = Source();
    s->set_mute(true);
    s->Play();
    At(0.49);
    EXPECT_TRUE(s->isPlaying());
    At(0.51);
    EXPECT_FALSE(s->isPlaying());
    Audio::SetMasterVolume(2.0f);
    EXPECT_EQ(Audio::masterVolume(), 1.0f);
}

TEST_F(Sources, ReopeningTheOutputSilencesOldVoicesAndKeepsTheVolume) {
    Audio::SetMasterVolume(0.25f);
    AudioSource* s = Source();
    s->Play();
    Audio::Close();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::masterVolume(), 0.25f);
    s->Play();  // the silent output opens by itself
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::output(), Audio::Output::Null);
    Audio::SetMasterVolume(1.0f);
}

TEST_F(Sources, OpeningTheOutputAgainCarriesSoundingLoopsOverAndEndsTheRest) {
    // The game starts silent and opens its device a frame later: the music runs on through it.
    AudioSource* music = Source("music");
    music->set_loop(true);
    music->set_volume(0.4f);
    music->Play();
    AudioSource* shot = Source("shot");
    shot->Play();
    AudioSource* ended = Source("ended");
    ended->set_loop(true);
    ended->Play();
    ended->Stop();
    At(0.2);
    Audio::Open(Audio::Output::Null);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_FALSE(ended->isPlaying());
    // Its id still reaches the voice: the source controls it as before.
    At(10.0);
    EXPECT_TRUE(music->isPlaying());
    music->set_loop(false);
    At(10.6);
    EXPECT_FALSE(music->isPlaying());
    // Closing ends everything.
    music->set_loop(true);
    music->Play();
    Audio::Close();
    EXPECT_FALSE(music->isPlaying());
}

TEST(AudioOutput, AHeadlessRunHasTheSilentOutput) {
    AppOptions options;
    options.headless = true;
    App::Get().Open(options);
    EXPECT_EQ(Audio::output(), Audio::Output::Null);
    EXPECT_STREQ(Audio::outputName(), "null");
    App::Get().Close();
}

}  // namespace
