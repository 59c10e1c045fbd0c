#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {
namespace {
// What particles fall with, times their gravityModifier.
const glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
uint32_t g_seedCounter = 0x9E3779B9u;

template <class T, class Lerp>
T EvaluateKeys(const std::vector<std::pair<float, T>>& keys, float t, T none, Lerp lerp) {
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float f = span > 0.0f ? (t - keys[i - 1].first) / span : 1.0f;
            return lerp(keys[i - 1].second, keys[i].second, f);
        }
    }
    return keys.back().second;
}
}  // namespace

glm::vec4 Gradient::Evaluate(float t) const {
    return EvaluateKeys(keys, t, glm::vec4(1.0f), [](glm::vec4 a, glm::vec4 b, float f) { return glm::mix(a, b, f); });
}

float Curve::Evaluate(float t) const {
    return EvaluateKeys(keys, t, 1.0f, [](float a, float b, float f) { return a + (b - a) * f; });
}

float ParticleSystem::Rand() {
    uint32_t& s = rng_.state;
    if (s == 0) {
        // Seeds come from our own counter: effects must not shift the game's seeded random draws.
        s = randomSeed != 0 ? randomSeed : (g_seedCounter = g_seedCounter * 747796405u + 2891336453u);
        if (s == 0) s = 1;
    }
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s >> 8) / float(0xFFFFFF);
}

void ParticleSystem::ForSelfAndChildren(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren || !gameObject()) {
        (this->*fn)();
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) (ps->*fn)();
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    delayLeft_ = std::max(0.0f, Draw(startDelay));
}

void ParticleSystem::Play(bool withChildren) { ForSelfAndChildren(withChildren, &ParticleSystem::PlaySelf); }
void ParticleSystem::Clear(bool withChildren) { ForSelfAndChildren(withChildren, &ParticleSystem::ClearSelf); }

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    bool clear = behavior == StopBehavior::StopEmittingAndClear;
    auto stop = [clear](ParticleSystem* ps) {
        ps->autoPlayPending_ = false;
        ps->state_ = State::Stopped;
        ps->emitting_ = false;
        if (clear) ps->particles_.clear();
    };
    if (!withChildren || !gameObject()) {
        stop(this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) stop(ps);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem* ps) { return !ps->particles_.empty() || ps->isEmitting(); };
    if (alive(this)) return true;
    if (!withChildren || !gameObject()) return false;
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(ps)) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= std::max(maxParticles, 0)) return;
    constexpr float kPi = 3.14159265358979f;
    auto randomUnit = [&] {
        float z = Rand() * 2.0f - 1.0f, a = Rand() * 2.0f * kPi, r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case Shape::Point:
            dir = randomUnit();
            break;
        case Shape::Sphere:
        case Shape::Hemisphere: {
            dir = randomUnit();
            if (shape == Shape::Hemisphere) dir.z = std::fabs(dir.z);
            pos = dir * radius * std::cbrt(Rand());
            break;
        }
        case Shape::Cone: {
            float a = Rand() * 2.0f * kPi, r = std::sqrt(Rand());
            glm::vec2 q(r * std::cos(a), r * std::sin(a));
            pos = glm::vec3(q * radius, 0.0f);
            float half = glm::radians(std::clamp(angle, 0.0f, 90.0f));
            dir = glm::normalize(glm::vec3(q * std::sin(half), std::cos(half)));
            break;
        }
        case Shape::Circle: {
            float a = Rand() * 2.0f * kPi;
            glm::vec3 d(std::cos(a), std::sin(a), 0.0f);
            pos = d * radius * std::sqrt(Rand());
            dir = d;
            break;
        }
        case Shape::Box:
            pos = (glm::vec3(Rand(), Rand(), Rand()) - 0.5f) * boxSize;
            break;
    }
    Particle p;
    float speed = Draw(startSpeed);
    if (simulationSpace == SimulationSpace::World && gameObject()) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.lifetime = std::max(Draw(startLifetime), 1e-4f);
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.color = glm::mix(startColorMin, startColorMax, Rand());
    particles_.push_back(p);
}

void ParticleSystem::RunEmission(float from, float to) {
    if (!emissionEnabled || to <= from) return;
    emitCarry_ += std::max(rateOverTime, 0.0f) * (to - from);
    int n = int(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
    for (const Burst& b : bursts) {
        float interval = std::max(b.interval, 1e-3f);
        for (int k = 0; b.cycles <= 0 || k < b.cycles; ++k) {
            float t = b.time + float(k) * interval;
            if (t >= to || t >= duration) break;
            if (t >= from) Emit(int(std::lround(Draw(b.count))));
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;

    // Existing particles first: age, drop the dead, then gravity, damping and motion.
    glm::vec3 g = kGravity * gravityModifier;
    if (simulationSpace == SimulationSpace::Local && gameObject())
        g = glm::vec3(transform().worldToLocalMatrix() * glm::vec4(g, 0.0f));
    float keep = std::max(0.0f, 1.0f - damping * dt);
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    if (state_ == State::Playing && emitting_) {
        float step = dt;
        if (delayLeft_ > 0.0f) {
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        // A frame longer than many short cycles emits a bounded number of them.
        for (int cycles = 0; step > 0.0f && emitting_ && cycles < 64; ++cycles) {
            float end = time_ + step;
            if (end < duration) {
                RunEmission(time_, end);
                time_ = end;
                step = 0.0f;
            } else {
                RunEmission(time_, duration);
                step = end - duration;
                if (looping && duration > 0.0f) {
                    time_ = 0.0f;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    // A finished one-shot system stops once its last particle is gone.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

// Playing on awake waits for the frame's LateUpdate, so code that adds a system and then switches
// playOnAwake off (or stops it) in the same frame gets a system that stays quiet.
void ParticleSystem::OnEnable() { autoPlayPending_ = true; }

void ParticleSystem::LateUpdate() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake) Play(false);
    }
    Simulate(Time::deltaTime());
}

}  // namespace engine
