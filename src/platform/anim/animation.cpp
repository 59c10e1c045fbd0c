#include "platform/anim/animation.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

float AnimationState::normalizedTime() const {
    float len = length();
    if (len > 0.0f) return time / len;
    return time > 0.0f ? 1.0f : 0.0f;
}

AnimationState* Animation::AddClip(ClipPtr c, std::string name) {
    if (!c) return nullptr;
    if (name.empty()) name = c->name;
    AnimationState* s = GetState(name);
    if (!s) {
        s = &states_.emplace_back();
        s->name_ = name;
    }
    s->clip_ = std::move(c);
    s->binding_.Reset();
    s->enabled = false;
    s->time = 0.0f;
    return s;
}

void Animation::RemoveClip(std::string_view name) {
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [&](const AnimationState& s) { return s.name_ == name; }),
                  states_.end());
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s.name_ == name) return &s;
    return nullptr;
}
const AnimationState* Animation::GetState(std::string_view name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

bool Animation::Play(PlayMode mode) {
    if (!clip) return false;
    AnimationState* s = GetState(clip->name);
    if (!s || s->clip_ != clip) s = AddClip(clip, clip->name);
    return Play(s->name_, mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Warning("Animation: \"" + gameObject()->name + "\" has no clip \"" + std::string(name) + "\"");
        return false;
    }
    for (auto& other : states_)
        if (&other != s && (mode == PlayMode::StopAll || other.layer == s->layer)) StopState(other);
    if (!s->enabled) {
        s->enabled = true;
        // Events at the very start fire with the first step.
        s->eventsFrom_ = s->time > 0.0f ? s->time : -1e-6f;
    }
    s->playOrder_ = ++playCounter_;
    SampleState(*s);
    return true;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(s);
}
void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}
void Animation::Rewind() {
    for (auto& s : states_) s.time = 0.0f, s.eventsFrom_ = -1e-6f;
}
void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->time = 0.0f, s->eventsFrom_ = -1e-6f;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}
bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

AnimationState* Animation::currentState() {
    AnimationState* best = nullptr;
    for (auto& s : states_)
        if (s.enabled && (!best || s.playOrder_ > best->playOrder_)) best = &s;
    return best;
}

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (s.clip_ && s.clip_->wrapMode != WrapMode::Default) return s.clip_->wrapMode;
    return WrapMode::Once;
}

void Animation::SampleState(AnimationState& s) {
    if (!s.clip_ || !gameObject()) return;
    s.binding_.Sample(*s.clip_, *gameObject(), WrapTime(s.time, s.length(), EffectiveWrap(s)));
}

void Animation::Sample() {
    std::vector<AnimationState*> order;
    for (auto& s : states_)
        if (s.enabled) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->playOrder_ < b->playOrder_; });
    for (AnimationState* s : order) SampleState(*s);
}

void Animation::Advance(float dt) {
    std::vector<AnimationState*> order;
    for (auto& s : states_)
        if (s.enabled) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->playOrder_ < b->playOrder_; });
    // Events run after every state has stepped: a callback may play, stop or remove clips.
    struct Due {
        ClipPtr clip;
        float from, to;
        WrapMode mode;
    };
    std::vector<Due> due;
    for (AnimationState* s : order) {
        if (!s->clip_) continue;
        WrapMode mode = EffectiveWrap(*s);
        float len = s->length();
        s->time += dt * s->speed;
        SampleState(*s);
        if (s->time > s->eventsFrom_ && !s->clip_->events().empty())
            due.push_back({s->clip_, s->eventsFrom_, s->time, mode});
        s->eventsFrom_ = s->time;
        if (mode == WrapMode::Once && (s->speed >= 0.0f ? s->time >= len : s->time <= 0.0f)) StopState(*s);
    }
    for (auto& d : due) FireClipEvents(*d.clip, *gameObject(), d.from, d.to, d.mode);
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine

