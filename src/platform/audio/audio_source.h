// A sound source on a game object: a clip played with its own volume and pitch, plus one-shots that
// overlap it. Pitch and volume changes reach what the source is playing at once; a source that is
// disabled, deactivated or destroyed falls silent.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice.h"
#include "platform/core/component.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // The new clip is heard from the next Play on.
    void set_clip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void set_volume(float volume);  // 0..1
    // 1 is the clip as recorded; above plays faster and higher. Kept within 0..3.
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    // A muted source goes on playing, unheard.
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    // Plays the clip when the source becomes enabled and active.
    bool playOnAwake = false;

    // Plays the clip from the start, restarting it when it already plays.
    void Play();
    // Plays clip once over whatever the source plays; volumeScale multiplies the source's volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or any of its one-shots still sounds.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Shot {
        Audio::VoiceId voice;
        float scale = 1.0f;
    };
    // Voices belong to this source alone: a copy made by Instantiate starts silent.
    struct Voices {
        Voices() = default;
        Voices(const Voices&) {}
        Voices& operator=(const Voices&) { return *this; }
        Audio::VoiceId main;
        std::vector<Shot> shots;
    };
    Audio::VoiceParams Params(float scale) const;
    void Refresh();
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    Voices voices_;
};

}  // namespace engine
