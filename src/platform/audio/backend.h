// Inside the audio module: the backend interface that OpenAL and the silent output implement, and
// the shared voice pool that sources play through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/voice.h"

namespace engine {
class AudioClip;
}

namespace engine::Audio {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual int voiceCount() const = 0;
    // Starts clip from its beginning on a voice, replacing whatever it played.
    virtual void Start(int voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Set(int voice, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool Playing(int voice) = 0;
    virtual void SetMasterGain(float gain) = 0;
    // The clip is gone: free what the backend kept for it, detaching it from voices that still hold it.
    virtual void ForgetClip(uint64_t serial) = 0;
};

// The silent backend keeps time with realtimeSinceStartup, which headless runs advance frame by frame.
std::unique_ptr<AudioBackend> CreateNullBackend(int voices);
// Null, with the reason in whyNot, when no device or context can be opened.
std::unique_ptr<AudioBackend> CreateOpenALBackend(int voices, std::string& whyNot);

// Takes a free voice, or the one that has sounded longest (looping voices last) when all are busy.
VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
bool VoicePlaying(VoiceId voice);
void SetVoice(VoiceId voice, const VoiceParams& params);
void StopVoice(VoiceId voice);
// Called by a clip's destructor.
void ClipGone(uint64_t serial);

}  // namespace engine::Audio
