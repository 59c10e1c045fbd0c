// Sound clips: decoded 16-bit PCM sounds, loaded by name from the data folder's sounds/ and kept in a
// cache, so that every source naming "pass" shares one clip and one device buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wav.h"

namespace engine {

class AudioClip {
public:
    // The clip "pass" comes from the maker when one is set and knows the name, else from
    // sounds/pass.wav under the data folder. Null, with one log line, when neither has it or the
    // file is not 16-bit PCM; later calls with that name stay quiet.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    // Sounds made by the program rather than read from files (the game synthesizes its own).
    using Maker = std::function<std::optional<PcmSound>(const std::string& name)>;
    static void SetMaker(Maker maker);
    // A clip from the bytes of a WAVE file (logged and null when they are not readable).
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);
    static std::shared_ptr<AudioClip> Create(std::string name, PcmSound sound);
    // Forgets the cache; clips still held elsewhere live on.
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return sound_.channels; }
    int frequency() const { return sound_.sampleRate; }
    size_t samples() const { return sound_.frames(); }  // per channel
    float length() const { return float(sound_.seconds()); }
    const PcmSound& pcm() const { return sound_; }
    // Names the clip to the backend, which keeps its device buffer under this number.
    uint64_t serial() const { return serial_; }

private:
    AudioClip(std::string name, PcmSound sound);
    std::string name_;
    PcmSound sound_;
    uint64_t serial_;
};

}  // namespace engine
