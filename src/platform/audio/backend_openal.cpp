// The OpenAL backend: one AL source per voice and one AL buffer per clip, made when the clip first
// plays. Only core AL 1.1 and ALC calls are used, so the same code runs on OpenAL Soft and on the
// browser's OpenAL of the web build.
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/backend.h"
#include "platform/core/log.h"

namespace engine::Audio {
namespace {

class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenALBackend() override {
        for (ALuint s : sources_) alSourceStop(s);
        if (!sources_.empty()) alDeleteSources(ALsizei(sources_.size()), sources_.data());
        for (auto& [serial, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    // Makes up to wanted sources; a device that gives fewer leaves a smaller pool.
    bool MakeSources(int wanted) {
        alGetError();
        for (int i = 0; i < wanted; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) break;
            // Every game sound is heard flat, without distance or direction.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
            sources_.push_back(s);
        }
        bufferOf_.assign(sources_.size(), 0);
        return !sources_.empty();
    }

    const char* name() const override { return "OpenAL"; }
    int voiceCount() const override { return int(sources_.size()); }

    void Start(int voice, const AudioClip& clip, const VoiceParams& params) override {
        ALuint s = sources_[size_t(voice)];
        ALuint buffer = BufferFor(clip);
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, ALint(buffer));
        bufferOf_[size_t(voice)] = clip.serial();
        Set(voice, params);
        if (buffer) alSourcePlay(s);
        Check("playing " + clip.name());
    }
    void Set(int voice, const VoiceParams& params) override {
        ALuint s = sources_[size_t(voice)];
        alSourcef(s, AL_GAIN, params.gain);
        alSourcef(s, AL_PITCH, params.pitch);
        alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }
    void Stop(int voice) override { alSourceStop(sources_[size_t(voice)]); }
    bool Playing(int voice) override {
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[size_t(voice)], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

    void ForgetClip(uint64_t serial) override {
        auto it = buffers_.find(serial);
        if (it == buffers_.end()) return;
        // A buffer still attached to a source, even a stopped one, cannot be deleted.
        for (size_t i = 0; i < sources_.size(); ++i) {
            if (bufferOf_[i] != serial) continue;
            alSourceStop(sources_[i]);
            alSourcei(sources_[i], AL_BUFFER, 0);
            bufferOf_[i] = 0;
        }
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
        Check("freeing a clip");
    }

private:
    ALuint BufferFor(const AudioClip& clip) {
        if (auto it = buffers_.find(clip.serial()); it != buffers_.end()) return it->second;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const PcmSound& pcm = clip.pcm();
        alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     ALsizei(pcm.samples.size() * sizeof(int16_t)), ALsizei(pcm.sampleRate));
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: OpenAL refused the sound data of " + clip.name());
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        // A refused clip is remembered as 0 so that it is not offered again at every play.
        buffers_[clip.serial()] = buffer;
        return buffer;
    }
    void Check(const std::string& what) {
        ALenum e = alGetError();
        if (e == AL_NO_ERROR || reported_) return;
        reported_ = true;  // one line is enough; the same fault would repeat every frame
        Log::Error("audio: OpenAL error " + std::to_string(e) + " while " + what);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> sources_;
    std::vector<uint64_t> bufferOf_;  // clip serial attached to each source, 0 for none
    std::unordered_map<uint64_t, ALuint> buffers_;
    bool reported_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenALBackend(int voices, std::string& whyNot) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        whyNot = "no output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        whyNot = "no context could be made on the output device";
        return nullptr;
    }
    auto backend = std::make_unique<OpenALBackend>(device, context);
    if (!backend->MakeSources(voices)) {
        whyNot = "the device gave no sources";
        return nullptr;
    }
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info("audio: OpenAL on " + std::string(deviceName ? deviceName : "the default device") + ", " +
              std::to_string(backend->voiceCount()) + " voices");
    return backend;
}

}  // namespace engine::Audio
