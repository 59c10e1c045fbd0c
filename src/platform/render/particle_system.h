// Particle effects (splashes, pickup bursts, glows, fireworks): bursts and continuous emission from a
// simple shape, start values drawn from ranges, colour and size over each particle's life, gravity,
// and simulation in world or local space. The simulation runs in LateUpdate with scaled frame time,
// also in headless runs, so game code can rely on IsAlive and particleCount; the renderer draws the
// particles as camera-facing quads. A system with playOnAwake starts in the LateUpdate after its
// object becomes active.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

// A constant, or a random value between two constants (both included).
struct MinMax {
    float min = 0.0f, max = 0.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

// Colour keys over 0..1 of a particle's life, blended linearly; no keys reads white.
struct Gradient {
    std::vector<std::pair<float, glm::vec4>> keys;
    glm::vec4 Evaluate(float t) const;
};

// Value keys over 0..1, blended linearly; no keys reads 1.
struct Curve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
    static Curve Linear(float from, float to) { return {{{0.0f, from}, {1.0f, to}}}; }
};

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
    ENGINE_KIND_LIST(ParticleSystem)
    enum class SimulationSpace { Local, World };
    enum class Shape { Point, Sphere, Hemisphere, Cone, Circle, Box };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        MinMax count = 10.0f;
        int cycles = 1;     // how many times, interval apart (0: every interval while it plays)
        float interval = 0.01f;
    };

    struct Particle {
        glm::vec3 position{0.0f};  // in the simulation space
        glm::vec3 velocity{0.0f};
        float age = 0.0f, lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;  // degrees about the view axis
        glm::vec4 color{1.0f};
        float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
    };

    // ---- main ----
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMax startDelay = 0.0f;
    MinMax startLifetime = 5.0f;
    MinMax startSpeed = 5.0f;
    MinMax startSize = 1.0f;
    MinMax startRotation = 0.0f;  // degrees
    glm::vec4 startColorMin{1.0f}, startColorMax{1.0f};  // random blend between the two
    float gravityModifier = 0.0f;                         // times the particle gravity
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // ---- emission ----
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    // ---- shape (in the object's space: the cone opens along +Z, the circle lies in xy) ----
    Shape shape = Shape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half angle, degrees
    glm::vec3 boxSize{1.0f};
    // ---- over lifetime ----
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;  // multiplies the start colour
    bool sizeOverLifetimeEnabled = false;
    Curve sizeOverLifetime;      // multiplies the start size
    float damping = 0.0f;        // fraction of the speed lost per second
    // ---- drawing ----
    std::shared_ptr<Material> material;  // null: the built-in soft round particle, alpha blended
    int sortingOrder = 0;
    // ---- randomness: 0 draws a seed of its own when the system first plays ----
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, whether or not the system plays.
    void Emit(int count);
    // Advances the simulation by seconds (LateUpdate calls it with the frame time).
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Still emitting or with live particles (here or, withChildren, in a child system).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    enum class State { Stopped, Playing };
    void ForSelfAndChildren(bool withChildren, void (ParticleSystem::*fn)());
    void PlaySelf();
    void ClearSelf() { particles_.clear(); }
    void EmitOne();
    float Rand();  // [0, 1]
    float Draw(const MinMax& r) { return r.min + (r.max - r.min) * Rand(); }
    void RunEmission(float from, float to);

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool autoPlayPending_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    // A copy (Instantiate) draws a seed of its own instead of repeating the original's particles.
    struct Rng {
        uint32_t state = 0;
        Rng() = default;
        Rng(const Rng&) {}
        Rng& operator=(const Rng&) { return *this; }
    } rng_;
    std::vector<Particle> particles_;
};

}  // namespace engine
