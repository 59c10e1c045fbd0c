// The silent backend: no device, but every voice sounds for exactly as long as it would be heard,
// so game logic that waits on a sound behaves the same in headless runs and tests.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/backend.h"
#include "platform/core/time.h"

namespace engine::Audio {
namespace {

class NullBackend final : public AudioBackend {
public:
    explicit NullBackend(int voices) : voices_(size_t(voices)) {}
    const char* name() const override { return "null"; }
    int voiceCount() const override { return int(voices_.size()); }

    void Start(int index, const AudioClip& clip, const VoiceParams& params) override {
        Voice& v = voices_[size_t(index)];
        v.playing = true;
        v.frames = double(clip.samples());
        v.rate = clip.frequency();
        v.position = 0.0;
        v.since = Now();
        v.pitch = params.pitch;
        v.loop = params.loop;
    }
    void Set(int index, const VoiceParams& params) override {
        Voice& v = voices_[size_t(index)];
        // A pitch change only bends what is still to come: bank what has been played so far.
        Advance(v);
        v.pitch = params.pitch;
        v.loop = params.loop;
    }
    void Stop(int index) override { voices_[size_t(index)].playing = false; }
    bool Playing(int index) override {
        Voice& v = voices_[size_t(index)];
        Advance(v);
        return v.playing;
    }
    void SetMasterGain(float) override {}
    void ForgetClip(uint64_t) override {}

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        double frames = 0, position = 0;  // in frames of the clip
        double since = 0;                 // when position was last brought up to date
        int rate = 1;
        float pitch = 1;
    };
    static double Now() { return Time::realtimeSinceStartup(); }
    static void Advance(Voice& v) {
        double now = Now();
        if (!v.playing) return;
        v.position += std::max(0.0, now - v.since) * v.rate * v.pitch;
        v.since = now;
        if (v.loop) {
            if (v.frames > 0) v.position = std::fmod(v.position, v.frames);
        } else if (v.position >= v.frames) {
            v.playing = false;
        }
    }
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateNullBackend(int voices) { return std::make_unique<NullBackend>(voices); }

}  // namespace engine::Audio
