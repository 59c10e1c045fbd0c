#include "platform/audio/audio.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/backend.h"
#include "platform/core/log.h"

namespace engine::Audio {
namespace {
// A few sounds overlap at most in play (a pass, a pickup, a splash, a break, a button), but a Boost
// breaks five platforms in under a second and each break sounds; 32 voices leave plenty of room and
// stay well inside what OpenAL Soft (256) and the browser give.
constexpr int kVoices = 32;

struct Voice {
    uint32_t generation = 1;
    std::shared_ptr<const AudioClip> clip;  // keeps the buffer alive while it sounds
    uint64_t startedAt = 0;                 // start order, for taking over the oldest voice
    VoiceParams params;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    Output output = Output::Null;
    std::vector<Voice> voices;
    uint64_t starts = 0;
    float master = 1.0f;
};

// Never destroyed: sources and cached clips may outlive any other static at exit.
State& S() {
    static State* state = new State;
    return *state;
}

// Ends a voice: its id reads as stopped from now on.
void Retire(Voice& v) {
    ++v.generation;
    v.clip.reset();
}

// Lets go of the backend. Loops still sounding are kept with their ids when keepLoops is set, to
// go on from their start on the next backend (the music that began before the sound device
// opened); every other voice ends.
void Release(bool keepLoops) {
    State& s = S();
    for (size_t i = 0; i < s.voices.size(); ++i) {
        Voice& v = s.voices[i];
        if (!(keepLoops && s.backend && v.clip && v.params.loop && s.backend->Playing(int(i)))) Retire(v);
    }
    s.backend.reset();
    s.output = Output::Null;
}

void Install(std::unique_ptr<AudioBackend> backend, Output output) {
    State& s = S();
    s.backend = std::move(backend);
    s.output = output;
    for (size_t i = size_t(s.backend->voiceCount()); i < s.voices.size(); ++i) Retire(s.voices[i]);
    s.voices.resize(size_t(s.backend->voiceCount()));
    s.backend->SetMasterGain(s.master);
    for (size_t i = 0; i < s.voices.size(); ++i)
        if (s.voices[i].clip) s.backend->Start(int(i), *s.voices[i].clip, s.voices[i].params);
}

AudioBackend& Backend() {
    State& s = S();
    if (!s.backend) Install(CreateNullBackend(kVoices), Output::Null);
    return *s.backend;
}

Voice* Live(VoiceId id) {
    State& s = S();
    if (!s.backend || id.index < 0 || size_t(id.index) >= s.voices.size()) return nullptr;
    Voice& v = s.voices[size_t(id.index)];
    return v.generation == id.generation ? &v : nullptr;
}
}  // namespace

bool Open(Output wanted) {
    Release(true);
    if (wanted == Output::OpenAL) {
        std::string why;
        if (auto backend = CreateOpenALBackend(kVoices, why)) {
            Install(std::move(backend), Output::OpenAL);
            return true;
        }
        Log::Warning("audio: OpenAL is not available on this platform (" + why + "); sounds play silently");
    }
    Install(CreateNullBackend(kVoices), Output::Null);
    return wanted == Output::Null;
}

void Close() {
    Release(false);
    S().voices.clear();
}

Output output() {
    Backend();
    return S().output;
}
const char* outputName() { return Backend().name(); }

void SetMasterVolume(float volume) {
    State& s = S();
    s.master = std::clamp(volume, 0.0f, 1.0f);
    if (s.backend) s.backend->SetMasterGain(s.master);
}
float masterVolume() { return S().master; }

int voiceCount() { return Backend().voiceCount(); }
int playingVoices() {
    AudioBackend& b = Backend();
    int n = 0;
    for (int i = 0; i < b.voiceCount(); ++i) n += b.Playing(i) ? 1 : 0;
    return n;
}

VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip || clip->samples() == 0) return {};
    AudioBackend& b = Backend();
    State& s = S();
    int pick = -1;
    for (int i = 0; i < int(s.voices.size()) && pick < 0; ++i)
        if (!b.Playing(i)) pick = i;
    if (pick < 0) {
        // All busy: the oldest one-shot has had the most of its sound heard; a loop goes only when
        // nothing else can.
        for (int i = 0; i < int(s.voices.size()); ++i) {
            const Voice& v = s.voices[size_t(i)];
            if (pick < 0) {
                pick = i;
                continue;
            }
            const Voice& best = s.voices[size_t(pick)];
            if (std::pair(v.params.loop, v.startedAt) < std::pair(best.params.loop, best.startedAt)) pick = i;
        }
    }
    if (pick < 0) return {};
    Voice& v = s.voices[size_t(pick)];
    ++v.generation;
    v.clip = std::move(clip);
    v.startedAt = ++s.starts;
    v.params = params;
    b.Start(pick, *v.clip, params);
    return {pick, v.generation};
}

bool VoicePlaying(VoiceId id) { return Live(id) && S().backend->Playing(id.index); }

void SetVoice(VoiceId id, const VoiceParams& params) {
    if (Voice* v = Live(id)) {
        v->params = params;
        S().backend->Set(id.index, params);
    }
}

void StopVoice(VoiceId id) {
    if (Voice* v = Live(id)) {
        S().backend->Stop(id.index);
        Retire(*v);
    }
}

void ClipGone(uint64_t serial) {
    // Voices hold their clips, so no voice can still be sounding this one.
    State& s = S();
    if (s.backend) s.backend->ForgetClip(serial);
}

}  // namespace engine::Audio
