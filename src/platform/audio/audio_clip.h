// Sound clips: 16-bit PCM sounds by name, kept in a cache so that every source naming "pass" shares
// one clip and one device buffer. A clip comes from the game's own maker (made from its recipe only
// when first needed, or in the frames after the game has shown itself) or from sounds/NAME.wav.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wav.h"

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // How to make one sound.
    using Recipe = std::function<PcmSound()>;
    // The recipe for a name, or an empty one for a name the maker does not know.
    using Maker = std::function<Recipe(const std::string& name)>;

    // The clip "pass" comes from the maker when one is set and knows the name, else from
    // sounds/pass.wav under the data folder. Null, with one log line, when neither has it or the
    // file is not 16-bit PCM; later calls with that name stay quiet. A clip from the maker is
    // returned at once and made later (see MakeNextWaiting).
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    static void SetMaker(Maker maker);
    // A clip from the bytes of a WAVE file (logged and null when they are not readable).
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);
    static std::shared_ptr<AudioClip> Create(std::string name, PcmSound sound);
    // Forgets the cache; clips still held elsewhere live on.
    static void ClearCache();

    // Makes the clip that has waited longest (clips asked for with Prepare first): the app calls
    // this once a frame after the first one has been shown, so that no start waits for sounds to
    // be synthesized. False when no clip waits.
    static bool MakeNextWaiting();
    // True once the clip's samples exist; reading any of them makes the clip first.
    bool made() const { return !recipe_; }
    // Puts the clip ahead of every other waiting one (music that should start soon).
    void Prepare();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return pcm().channels; }
    int frequency() const { return pcm().sampleRate; }
    size_t samples() const { return pcm().frames(); }  // per channel
    float length() const { return float(pcm().seconds()); }
    const PcmSound& pcm() const {
        if (recipe_) Make();
        return sound_;
    }
    // Names the clip to the backend, which keeps its device buffer under this number.
    uint64_t serial() const { return serial_; }

private:
    AudioClip(std::string name, PcmSound sound, Recipe recipe);
    void Make() const;
    std::string name_;
    mutable PcmSound sound_;
    mutable Recipe recipe_;  // empty once made
    uint64_t serial_;
};

}  // namespace engine
