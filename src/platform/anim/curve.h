// Animation curves: keyframes with in and out tangents, evaluated with cubic Hermite segments, with
// wrap modes before the first and after the last key. Clips animate properties with them and the game
// uses them directly as tuning values (the flying reward icon's progress over time).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// How a time outside a range is brought back into it. Once and Clamp are the same thing under two
// names, as game editors show them; ClampForever only differs for clip playback (it never stops).
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key. An infinite out tangent holds the
    // key's value until the next key (a step), which is how editors store "constant" keys.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    Keyframe() = default;
    Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); equal times give a constant.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Starts and ends at rest: flat tangents on both keys.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Keys stay sorted by time. AddKey returns the new key's index, or -1 when a key already sits at
    // that time (the curve is unchanged then).
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key index and re-sorts; returns its new index (-1 when index is out of range or the
    // time collides with another key).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }
    const Keyframe& operator[](size_t i) const { return keys_[i]; }

    // Sets both tangents of key index to the slope through its neighbours (one-sided at the ends),
    // scaled by (1 - weight): weight 0 is the smooth slope, 1 a flat key.
    void SmoothTangents(int index, float weight = 0.0f);
    void SmoothAllTangents();

    float firstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> keys_;
};

// Brings time into [0, length] by mode (Default and the clamps clamp). Shared by curves and clips.
float WrapTime(float time, float length, WrapMode mode);

}  // namespace engine
