// The clip player: named clips on one object, played by name, each with its own time, speed and wrap
// mode, advanced once a frame. Screens read a clip's normalized time to learn when it has finished
// (a clip that plays once rewinds to 0 and stops at its end; one that clamps forever stays at 1).
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/anim/clip.h"
#include "platform/core/component.h"

namespace engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const ClipPtr& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    // Seconds since the state started, not wrapped: a looping clip in its third round reads more
    // than twice its length.
    float time = 0.0f;
    float normalizedTime() const;

    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Default;  // Default: the player's, then the clip's, then once
    bool enabled = false;                   // playing
    int layer = 0;

private:
    friend class Animation;
    std::string name_;
    ClipPtr clip_;
    ClipBinding binding_;
    float eventsFrom_ = 0.0f;  // events up to this time have fired
    long playOrder_ = 0;       // later plays are sampled last, so they win
};

enum class PlayMode { StopSameLayer, StopAll };

class Animation : public Component {
    ENGINE_COMPONENT(Animation)

    ClipPtr clip;                           // played by Play() and automatically
    bool playAutomatically = true;          // when the component starts
    WrapMode wrapMode = WrapMode::Default;  // for states that leave theirs at Default
    bool useUnscaledTime = false;           // advance with real frame time (menus while paused)

    // Adds a clip under its own name, or under name; replaces a state of the same name.
    AnimationState* AddClip(ClipPtr clip, std::string name = "");
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // Starts the state and stops the others of its layer (or all). A state that is already playing
    // goes on from where it is; Rewind or Stop first to start it over. False when no such clip.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Stopping rewinds to 0; the pose stays where it was.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // The most recently started state that is still playing, else null.
    AnimationState* currentState();

    // Applies the pose of every playing state at its current time.
    void Sample();
    // One step of dt seconds; Update calls it with the frame time.
    void Advance(float dt);

    void Start() override;
    void Update() override;

private:
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void StopState(AnimationState& s);
    void SampleState(AnimationState& s);
    std::deque<AnimationState> states_;
    long playCounter_ = 0;
};

}  // namespace engine
