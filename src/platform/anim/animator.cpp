#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

// ---- controller -----------------------------------------------------------------------------------

bool AnimatorState::loop() const {
    return motion && (motion->wrapMode == WrapMode::Loop || motion->wrapMode == WrapMode::PingPong);
}

float AnimatorState::length() const {
    float len = motion ? motion->length() : 0.0f;
    return len > 0.0f ? len : 1.0f;
}

AnimatorControllerLayer& AnimatorController::Layer(std::string_view layerName) {
    for (auto& l : layers)
        if (l.name == layerName) return l;
    auto& l = layers.emplace_back();
    l.name = std::string(layerName);
    return l;
}

AnimatorState& AnimatorController::AddState(std::string stateName, ClipPtr motion, std::string_view layerName) {
    auto& layer = Layer(layerName);
    for (auto& s : layer.states)
        if (s.name == stateName) {
            s.motion = std::move(motion);
            return s;
        }
    auto& s = layer.states.emplace_back();
    s.name = std::move(stateName);
    s.motion = std::move(motion);
    return s;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to, float exitTime,
                                       std::string_view layerName, std::string trigger) {
    auto& layer = Layer(layerName);
    AnimatorState* source = nullptr;
    bool hasDestination = false;
    for (auto& s : layer.states) {
        if (s.name == from) source = &s;
        if (s.name == to) hasDestination = true;
    }
    if (!source || !hasDestination) return false;
    AnimatorTransition t;
    t.destination = std::string(to);
    t.exitTime = exitTime;
    t.hasExitTime = exitTime >= 0.0f;  // a negative exit time: the trigger alone decides
    t.trigger = std::move(trigger);
    if (!t.hasExitTime && t.trigger.empty()) return false;
    source->transitions.push_back(std::move(t));
    return true;
}

const AnimatorState* AnimatorController::FindState(std::string_view name, int layer, int* layerOut,
                                                   int* stateOut) const {
    for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        const auto& l = layers[static_cast<size_t>(li)];
        std::string_view shortName = name;
        // "Layer.state" names the layer too; a prefix of another layer rules this one out.
        if (name.size() > l.name.size() && name.substr(0, l.name.size()) == l.name && name[l.name.size()] == '.')
            shortName = name.substr(l.name.size() + 1);
        for (int si = 0; si < static_cast<int>(l.states.size()); ++si)
            if (l.states[static_cast<size_t>(si)].name == shortName) {
                if (layerOut) *layerOut = li;
                if (stateOut) *stateOut = si;
                return &l.states[static_cast<size_t>(si)];
            }
    }
    return nullptr;
}

// ---- state info -----------------------------------------------------------------------------------

int Animator::StringToHash(std::string_view text) {
    // FNV-1a: stable across runs and builds, so hashes may be kept in tables.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
}

// ---- animator -------------------------------------------------------------------------------------

void Animator::EnsureLayers() {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (c == builtFor_ && layers_.size() == (c ? c->layers.size() : 0)) return;
    builtFor_ = c;
    layers_.clear();
    layers_.resize(c ? c->layers.size() : 0);
}

int Animator::layerCount() const {
    return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->layers.size()) : 0;
}

const AnimatorState* Animator::StateOf(int layer) const {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return nullptr;
    const auto& l = c->layers[static_cast<size_t>(layer)];
    int state = -1;
    if (c == builtFor_ && layer < static_cast<int>(layers_.size())) state = layers_[static_cast<size_t>(layer)].state;
    if (state < 0) state = 0;
    if (state < 0 || state >= static_cast<int>(l.states.size())) return nullptr;
    return &l.states[static_cast<size_t>(state)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(layer);
    if (!s) return info;
    const auto& l = runtimeAnimatorController->layers[static_cast<size_t>(layer)];
    info.shortNameHash = StringToHash(s->name);
    info.fullPathHash = StringToHash(l.name + "." + s->name);
    info.length = s->length();
    info.speed = s->speed * speed;
    info.loop = s->loop();
    bool running = runtimeAnimatorController.get() == builtFor_ && layer < static_cast<int>(layers_.size()) &&
                   layers_[static_cast<size_t>(layer)].state >= 0;
    info.normalizedTime = running ? layers_[static_cast<size_t>(layer)].time / info.length : 0.0f;
    return info;
}

void Animator::Enter(int layer, int state, float time) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    run.state = state;
    run.time = time;
    // Events at the very start of the new state fire with its first step.
    run.eventsFrom = time > 0.0f ? time : -1e-6f;
}

void Animator::SampleLayer(int layer) {
    const AnimatorState* s = StateOf(layer);
    if (!s || !s->motion || !gameObject()) return;
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    float t = WrapTime(run.time, s->motion->length(), s->loop() ? s->motion->wrapMode : WrapMode::ClampForever);
    run.binding.Sample(*s->motion, *gameObject(), t);
}

bool Animator::PlayResolved(int layer, int state, float normalizedTime) {
    EnsureLayers();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const AnimatorState& s = runtimeAnimatorController->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (run.state != state) Enter(layer, state, 0.0f);
    } else {
        Enter(layer, state, normalizedTime * s.length());
    }
    SampleLayer(layer);
    return true;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int li = -1, si = -1;
    if (!runtimeAnimatorController ||
        !runtimeAnimatorController->FindState(stateName, layer, &li, &si)) {
        Log::Warning("Animator: \"" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "\" has no state \"" + std::string(stateName) + "\"");
        return;
    }
    PlayResolved(li, si, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    const AnimatorController* c = runtimeAnimatorController.get();
    for (int li = 0; c && li < static_cast<int>(c->layers.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        const auto& l = c->layers[static_cast<size_t>(li)];
        for (int si = 0; si < static_cast<int>(l.states.size()); ++si) {
            const auto& name = l.states[static_cast<size_t>(si)].name;
            if (StringToHash(name) == stateNameHash || StringToHash(l.name + "." + name) == stateNameHash) {
                PlayResolved(li, si, normalizedTime);
                return;
            }
        }
    }
    Log::Warning("Animator: no state with hash " + std::to_string(stateNameHash));
}

bool Animator::HasState(int layer, int stateHash) const {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return false;
    const auto& l = c->layers[static_cast<size_t>(layer)];
    for (const auto& s : l.states)
        if (StringToHash(s.name) == stateHash || StringToHash(l.name + "." + s.name) == stateHash) return true;
    return false;
}

void Animator::SetTrigger(std::string_view name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
}
void Animator::ResetTrigger(std::string_view name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

void Animator::Advance(float dt) {
    EnsureLayers();
    const ControllerPtr controller = runtimeAnimatorController;  // kept alive through events
    if (!controller) return;
    struct Due {
        ClipPtr clip;
        float from, to;
        WrapMode mode;
    };
    std::vector<Due> due;
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        const auto& layer = controller->layers[static_cast<size_t>(li)];
        if (layer.states.empty()) continue;
        LayerRun& run = layers_[static_cast<size_t>(li)];
        if (run.state < 0 || run.state >= static_cast<int>(layer.states.size()))
            Enter(li, 0, 0.0f);
        const AnimatorState* s = &layer.states[static_cast<size_t>(run.state)];
        float len = s->length();
        float before = run.time / len;
        run.time += dt * speed * s->speed;
        float now = run.time / len;
        // At most one transition a step; the time past the exit point carries into the next state.
        for (const auto& t : s->transitions) {
            bool reached = true;
            float overshoot = 0.0f;
            if (t.hasExitTime) {
                float crossing = t.exitTime;
                if (s->loop() && t.exitTime < 1.0f) {
                    // Every round passes the exit point once.
                    reached = std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
                    crossing = std::floor(now - t.exitTime) + t.exitTime;
                } else {
                    reached = before < t.exitTime && now >= t.exitTime;
                }
                overshoot = (now - crossing) * len;
            }
            auto trig = std::find(triggers_.begin(), triggers_.end(), t.trigger);
            if (!t.trigger.empty()) reached = reached && trig != triggers_.end();
            if (!reached) continue;
            int li2 = -1, si = -1;
            if (!controller->FindState(t.destination, li, &li2, &si)) continue;
            if (!t.trigger.empty()) triggers_.erase(trig);
            // The events of the old state up to its exit point still fire.
            if (s->motion && !s->motion->events().empty()) {
                float exitAt = run.time - overshoot;
                if (exitAt > run.eventsFrom)
                    due.push_back({s->motion, run.eventsFrom, exitAt, s->loop() ? s->motion->wrapMode : WrapMode::Once});
            }
            const AnimatorState& next = layer.states[static_cast<size_t>(si)];
            Enter(li, si, overshoot * next.speed / std::max(s->speed, 1e-6f));
            run.eventsFrom = -1e-6f;
            s = &next;
            break;
        }
        SampleLayer(li);
        if (s->motion && !s->motion->events().empty() && run.time > run.eventsFrom)
            due.push_back({s->motion, run.eventsFrom, run.time, s->loop() ? s->motion->wrapMode : WrapMode::Once});
        run.eventsFrom = run.time;
    }
    for (auto& d : due) FireClipEvents(*d.clip, *gameObject(), d.from, d.to, d.mode);
}

void Animator::Rebind() {
    builtFor_ = nullptr;
    layers_.clear();
    EnsureLayers();
}

void Animator::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::OnDisable() {
    if (!keepAnimatorStateOnDisable) {
        Rebind();
        triggers_.clear();
    }
}

}  // namespace engine
