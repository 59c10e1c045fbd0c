// Animation clips: curves keyed on properties of an object or of a child found by path, plus events
// at set times. A clip is shared, read-only data; the players (Animation, Animator) own the time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/anim/property.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    // Called with the object that plays the clip (so that copies of that object each get their own
    // call); absent callbacks are skipped.
    using Callback = std::function<void(GameObject& target, const AnimationEvent& event)>;
    Callback callback;
};

class AnimationClip {
public:
    struct Track {
        std::string path;      // child path from the animated object, "" for the object itself
        std::string property;  // registered property name, "localPosition.x"
        AnimationCurve curve;
    };

    explicit AnimationClip(std::string name = "clip");

    std::string name;
    WrapMode wrapMode = WrapMode::Default;  // Default plays once

    // Adds or replaces the curve for (path, property). Unknown properties are kept (a module may
    // register them later) and skipped when sampled.
    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName, AnimationEvent::Callback callback = {});

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

    // Seconds: the last key or event time, unless set explicitly (a clip may hold its last pose).
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    // Applies the clip's pose at time (seconds, not wrapped) to root and its children.
    void SampleAnimation(GameObject& root, float time) const;

private:
    std::vector<Track> tracks_;
    std::vector<AnimationEvent> events_;
    float length_ = -1.0f;
    // Changes with every edit of the tracks, so that bindings made before an edit are redone.
    uint64_t stamp_;
    friend class ClipBinding;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// Resolved tracks of one clip on one object: the targets found by path and the property groups,
// looked up once and written group by group. Unresolved targets are retried on each sample, so a
// child created after the first sample is animated from then on.
class ClipBinding {
public:
    ClipBinding() = default;
    // A copy (Instantiate) resolves again against its own object.
    ClipBinding(const ClipBinding&) {}
    ClipBinding& operator=(const ClipBinding&) {
        Reset();
        return *this;
    }

    void Sample(const AnimationClip& clip, GameObject& root, float time);
    void Reset() {
        bound_ = nullptr;
        targets_.clear();
        pending_.clear();
        pendingWarned_.clear();
    }

private:
    // The tracks of one property group on one object, written together.
    struct Target {
        std::string path;
        Ref<GameObject> object;
        const AnimProperty::Group* group = nullptr;
        std::vector<std::pair<int, int>> components;  // (component index, track index)
        bool warned = false;
    };
    void Bind(const AnimationClip& clip, GameObject& root);
    void ResolvePending(const AnimationClip& clip);
    GameObject* Resolve(Target& target, GameObject& root);

    const AnimationClip* bound_ = nullptr;
    uint64_t stamp_ = 0;
    Ref<GameObject> root_;
    std::vector<Target> targets_;
    std::vector<int> pending_;          // tracks whose property is not registered (yet)
    std::vector<bool> pendingWarned_;
};

// Calls the clip's events whose time lies in (from, to], with from and to in unwrapped seconds of a
// clip that wraps with mode; a play that starts at 0 passes a from just below 0 so events at 0 fire.
// Bounded: at most a few cycles of a looping clip are replayed in one step.
void FireClipEvents(const AnimationClip& clip, GameObject& target, float from, float to, WrapMode mode);

}  // namespace engine
