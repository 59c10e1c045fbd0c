#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace {
uint64_t NextStamp() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

AnimationClip::AnimationClip(std::string n) : name(std::move(n)), stamp_(NextStamp()) {}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    stamp_ = NextStamp();
    for (auto& t : tracks_)
        if (t.path == path && t.property == property) {
            t.curve = std::move(curve);
            return;
        }
    tracks_.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::AddEvent(float time, std::string functionName, AnimationEvent::Callback callback) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.callback = std::move(callback);
    AddEvent(std::move(e));
}

float AnimationClip::length() const {
    if (length_ >= 0.0f) return length_;
    float end = 0.0f;
    for (auto& t : tracks_) end = std::max(end, t.curve.lastTime());
    for (auto& e : events_) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    ClipBinding binding;
    binding.Sample(*this, root, time);
}

// ---- binding --------------------------------------------------------------------------------------

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
    Reset();
    bound_ = &clip;
    stamp_ = clip.stamp_;
    root_ = &root;
    pending_.resize(clip.tracks().size());
    for (size_t i = 0; i < pending_.size(); ++i) pending_[i] = static_cast<int>(i);
    pendingWarned_.assign(pending_.size(), false);
    ResolvePending(clip);
}

void ClipBinding::ResolvePending(const AnimationClip& clip) {
    size_t keep = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        int index = pending_[i];
        const auto& track = clip.tracks()[static_cast<size_t>(index)];
        int component = 0;
        const AnimProperty::Group* group = AnimProperty::Find(track.property, &component);
        if (!group) {
            if (!pendingWarned_[i])
                Log::Warning("Animation: clip \"" + clip.name + "\" animates unknown property \"" +
                             track.property + "\"");
            pendingWarned_[keep] = true;
            pending_[keep++] = index;
            continue;
        }
        auto target = std::find_if(targets_.begin(), targets_.end(),
                                   [&](const Target& t) { return t.path == track.path && t.group == group; });
        if (target == targets_.end()) {
            targets_.push_back({track.path, nullptr, group, {}, false});
            target = targets_.end() - 1;
        }
        target->components.emplace_back(component, index);
    }
    pending_.resize(keep);
    pendingWarned_.resize(keep);
}

GameObject* ClipBinding::Resolve(Target& target, GameObject& root) {
    if (GameObject* o = target.object.get()) return o;
    GameObject* o = target.path.empty() ? &root : root.FindChild(target.path);
    target.object = o;
    if (!o && !target.warned) {
        target.warned = true;
        Log::Warning("Animation: no child \"" + target.path + "\" under \"" + root.name + "\"");
    }
    return o;
}

void ClipBinding::Sample(const AnimationClip& clip, GameObject& root, float time) {
    if (bound_ != &clip || stamp_ != clip.stamp_ || root_.get() != &root) Bind(clip, root);
    if (!pending_.empty()) ResolvePending(clip);
    const auto& tracks = clip.tracks();
    for (Target& target : targets_) {
        GameObject* object = Resolve(target, root);
        if (!object) continue;
        float values[AnimProperty::kMaxComponents] = {};
        if (!target.group->get(*object, values)) {
            if (!target.warned) {
                target.warned = true;
                Log::Warning("Animation: \"" + object->name + "\" has nothing to animate for \"" +
                             target.group->name + "\"");
            }
            continue;
        }
        for (auto [component, track] : target.components)
            values[component] = tracks[static_cast<size_t>(track)].curve.Evaluate(time);
        target.group->set(*object, values);
    }
}

// ---- events ---------------------------------------------------------------------------------------

void FireClipEvents(const AnimationClip& clip, GameObject& target, float from, float to, WrapMode mode) {
    const auto& events = clip.events();
    if (events.empty() || !(to > from)) return;
    Ref<GameObject> alive = &target;
    auto fire = [&](const AnimationEvent& e) {
        if (e.callback && alive) e.callback(target, e);
    };
    float length = clip.length();
    bool cycles = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0.0f;
    if (!cycles) {
        to = std::min(to, length);
        for (const auto& e : events)
            if (e.time > from && e.time <= to) fire(e);
        return;
    }
    // A huge step over a short looping clip replays at most a few of its cycles.
    constexpr long kMaxCycles = 4;
    long first = static_cast<long>(std::floor(from / length));
    long last = static_cast<long>(std::floor(to / length));
    first = std::max({first, last - kMaxCycles + 1, 0L});
    for (long k = first; k <= last; ++k) {
        float base = static_cast<float>(k) * length;
        bool backwards = mode == WrapMode::PingPong && (k % 2 != 0);
        auto visit = [&](const AnimationEvent& e) {
            // At a turn the end key belongs to the forward round only, or it would fire twice.
            if (backwards && (e.time <= 0.0f || e.time >= length)) return;
            float at = base + (backwards ? length - e.time : e.time);
            if (at > from && at <= to) fire(e);
        };
        if (backwards)
            for (auto it = events.rbegin(); it != events.rend(); ++it) visit(*it);
        else
            for (const auto& e : events) visit(e);
    }
}

}  // namespace engine
