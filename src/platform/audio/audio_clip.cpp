/*
 * Hands out shared clips by name and delays making their samples. Load tries the cache, then the
 * maker's recipe, then a WAV file. A clip with a recipe joins a queue that MakeNextWaiting works
 * through, one clip per call; reading its samples sooner makes it on the spot, and its queue entry
 * is skipped later. Cache, maker and queue are shared by the whole process without a lock.
 */
#include "platform/audio/audio_clip.h"

#include <atomic>
#include <deque>
#include <unordered_map>

#include "platform/audio/backend.h"
#include "platform/core/log.h"
#include "platform/storage/resources.h"

namespace engine {
namespace {
// Pre-incremented for each clip, so serials start at 1 and 0 stays free to mean "no clip" in the
// OpenAL backend.
std::atomic<uint64_t> g_serials{0};

// Null entries remember names that failed, so a missing sound is reported once, not at every play.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<AudioClip>>;
    return *cache;
}

AudioClip::Maker& TheMaker() {
    static auto* maker = new AudioClip::Maker;
    return *maker;
}

// Clips from recipes not made yet, oldest first; a clip gone before its turn is skipped.
std::deque<std::weak_ptr<AudioClip>>& Waiting() {
    static auto* waiting = new std::deque<std::weak_ptr<AudioClip>>;
    return *waiting;
}
}  // namespace

AudioClip::AudioClip(std::string name, PcmSound sound, Recipe recipe)
    : name_(std::move(name)), sound_(std::move(sound)), recipe_(std::move(recipe)), serial_(++g_serials) {}

AudioClip::~AudioClip() { Audio::ClipGone(serial_); }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, PcmSound sound) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(sound), {}));
}

void AudioClip::Make() const {
    Recipe recipe = std::move(recipe_);
    // Cleared before the recipe runs: made() is already true by then, and a recipe that reads this
    // clip gets the empty sound instead of recursing.
    recipe_ = nullptr;
    sound_ = recipe();
}

void AudioClip::Prepare() {
    auto& waiting = Waiting();
    if (made() || (!waiting.empty() && waiting.front().lock().get() == this)) return;
    // An older entry for the same clip may stay further back; MakeNextWaiting drops it once the
    // clip is made.
    waiting.push_front(weak_from_this());
}

bool AudioClip::MakeNextWaiting() {
    auto& waiting = Waiting();
    while (!waiting.empty()) {
        std::shared_ptr<AudioClip> clip = waiting.front().lock();
        waiting.pop_front();
        if (clip && !clip->made()) {
            clip->Make();
            return true;
        }
    }
    return false;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes) {
    std::string problem;
    std::optional<PcmSound> sound = Wav::Decode(bytes, problem);
    if (!sound) {
        Log::Error("audio: sound " + name + " cannot be read: " + problem);
        return nullptr;
    }
    if (!problem.empty()) Log::Warning("audio: sound " + name + ": " + problem);
    return Create(std::move(name), std::move(*sound));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // "pass" and "pass.wav" both lead to sounds/pass.wav, but each spelling has its own cache
    // entry.
    std::string file = name.size() > 4 && name.ends_with(".wav") ? name : name + ".wav";
    std::shared_ptr<AudioClip> clip;
    Recipe recipe;
    if (TheMaker()) recipe = TheMaker()(name);
    if (recipe) {
        clip = std::shared_ptr<AudioClip>(new AudioClip(name, {}, std::move(recipe)));
        // Held weakly, so the queue alone does not keep a clip alive after the cache is cleared.
        Waiting().push_back(clip);
    } else if (std::optional<std::string> bytes = Resources::LoadBytes("sounds/" + file))
        clip = FromWav(name, *bytes);
    else
        Log::Error("audio: no sound named " + name + " (sounds/" + file + " is missing)");
    cache[name] = clip;
    return clip;
}

void AudioClip::SetMaker(Maker maker) {
    TheMaker() = std::move(maker);
    Cache().clear();  // names that failed before may be made now
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
