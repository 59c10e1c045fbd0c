/*
 * Plays one main clip and overlapping one-shots through voices borrowed from the shared pool. Play
 * and PlayOneShot store the voice ids they get, and each setter saves its value and lets Refresh
 * send it to those voices. The pool may give a voice to another sound at any time; an outdated id
 * is then ignored by SetVoice and StopVoice, so ids are kept here without checking.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/backend.h"
#include "platform/core/log.h"

namespace engine {

// The pool holds the clip itself, so a looping voice would sound on after its source is gone.
AudioSource::~AudioSource() { Stop(); }

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Refresh();
}
void AudioSource::set_pitch(float pitch) {
    // OpenAL takes no negative pitch and browsers cap the playback rate; above 3 a sound is a squeak.
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
    Refresh();
}
void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    Refresh();
}
void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    Refresh();
}

Audio::VoiceParams AudioSource::Params(float scale) const {
    Audio::VoiceParams p;
    // Volume 0.5 with a one-shot scale of 0.5 gives gain 0.25. Muting only zeroes the gain, so the
    // voice keeps its place in the clip.
    p.gain = mute_ ? 0.0f : volume_ * scale;
    p.pitch = pitch_;
    return p;
}

void AudioSource::Refresh() {
    Audio::VoiceParams main = Params(1.0f);
    main.loop = loop_;
    Audio::SetVoice(voices_.main, main);
    for (const Shot& shot : voices_.shots) Audio::SetVoice(shot.voice, Params(shot.scale));
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("audio: ") + what + " on the disabled sound source of " + name() + " is ignored");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // Frees the old voice first, so a restart does not take a second one. With no clip set,
    // StartVoice returns an empty id and the source is left silent.
    Audio::StopVoice(voices_.main);
    Audio::VoiceParams p = Params(1.0f);
    p.loop = loop_;
    voices_.main = Audio::StartVoice(clip_, p);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    auto& shots = voices_.shots;
    // Finished one-shots are dropped here, so a source fired every frame keeps a short list.
    shots.erase(std::remove_if(shots.begin(), shots.end(),
                               [](const Shot& s) { return !Audio::VoicePlaying(s.voice); }),
                shots.end());
    // Negative scales become 0; there is no upper limit, so a scale of 2 doubles the source's
    // volume.
    float scale = std::max(0.0f, volumeScale);
    Audio::VoiceId voice = Audio::StartVoice(clip, Params(scale));
    // The index is -1 when the clip is null or has no samples.
    if (voice.index >= 0) shots.push_back({voice, scale});
}

void AudioSource::Stop() {
    Audio::StopVoice(voices_.main);
    voices_.main = {};
    for (const Shot& shot : voices_.shots) Audio::StopVoice(shot.voice);
    voices_.shots.clear();
}

bool AudioSource::isPlaying() const {
    if (Audio::VoicePlaying(voices_.main)) return true;
    return std::any_of(voices_.shots.begin(), voices_.shots.end(),
                       [](const Shot& s) { return Audio::VoicePlaying(s.voice); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
