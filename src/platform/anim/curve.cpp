#include "platform/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WrapTime(float time, float length, WrapMode mode) {
    if (!(length > 0.0f)) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            float t = std::fmod(time, length);
            return t < 0.0f ? t + length : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time, 2.0f * length);
            if (t < 0.0f) t += 2.0f * length;
            return t > length ? 2.0f * length - t : t;
        }
        default:
            return std::clamp(time, 0.0f, length);
    }
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Two keys at one time would make a zero-length segment; the later one wins, as when typed in.
    for (size_t i = 1; i < keys_.size();) {
        if (keys_[i].time == keys_[i - 1].time)
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i - 1));
        else
            ++i;
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    float first = keys_.front().time, last = keys_.back().time, span = last - first;
    if (time < first) {
        if (preWrapMode == WrapMode::Loop || preWrapMode == WrapMode::PingPong)
            return EvaluateInside(first + WrapTime(time - first, span, preWrapMode));
        return keys_.front().value;
    }
    if (time > last) {
        if (postWrapMode == WrapMode::Loop || postWrapMode == WrapMode::PingPong)
            return EvaluateInside(first + WrapTime(time - first, span, postWrapMode));
        return keys_.back().value;
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // The segment whose start is the last key at or before time.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    if (it == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float dt = b.time - a.time;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= static_cast<int>(keys_.size())) return -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (static_cast<int>(i) != index && keys_[i].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < static_cast<int>(keys_.size())) keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    int n = static_cast<int>(keys_.size());
    if (index < 0 || index >= n) return;
    float slope = 0.0f;
    if (n >= 2) {
        const Keyframe& prev = keys_[std::max(index - 1, 0)];
        const Keyframe& next = keys_[std::min(index + 1, n - 1)];
        slope = (next.value - prev.value) / (next.time - prev.time);
    }
    slope *= 1.0f - weight;
    keys_[index].inTangent = keys_[index].outTangent = slope;
}

void AnimationCurve::SmoothAllTangents() {
    for (int i = 0; i < static_cast<int>(keys_.size()); ++i) SmoothTangents(i);
}

}  // namespace engine
