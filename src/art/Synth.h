// The synthesizer's parts shared by the sounds and the music: a track of float samples at 22.05 kHz,
// a seeded noise generator, filters, envelopes, tones with harmonics, FM bells and noise bursts, and
// the step that turns a track into 16-bit samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/wav.h"

namespace game::synth {

inline constexpr int kRate = 22050;
inline constexpr double kTau = 6.283185307179586;

using Track = std::vector<float>;

inline Track Make(double seconds) { return Track(size_t(seconds * kRate), 0.0f); }
inline double At(size_t i) { return double(i) / kRate; }

// Our own generator, so the noise (and so every sound) does not depend on the standard library.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(double(state) / 2147483648.0 - 1.0);
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }
};

// A second-order filter (the usual audio-cookbook forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    enum Kind { Low, High, Band };
    Biquad(Kind kind, double freq, double q) { Tune(kind, freq, q); }
    void Tune(Kind kind, double freq, double q) {
        double w = kTau * std::min(freq, kRate * 0.45) / kRate;
        double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        if (kind == Low) {
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        } else if (kind == High) {
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        } else {
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Attack then exponential decay; zero before the start.
inline double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}
// Where an Env has died away below a 16-bit sample's last step: sounds stop there, not at the end
// of their track.
inline size_t EnvEnd(const Track& track, double start, double attack, double decay) {
    return std::min(track.size(), size_t((start + attack + 9.3 * decay) * kRate) + 1);
}

// A tone whose frequency glides exponentially from f0 towards f1, with a few harmonics.
struct Tone {
    double start = 0, f0 = 440, f1 = 440, glide = 0.05;
    double attack = 0.003, decay = 0.1, amp = 0.5;
    std::vector<double> harmonics{1.0};
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
};
inline void Add(Track& track, const Tone& tone) {
    double phase = 0;
    const size_t end = EnvEnd(track, tone.start, tone.attack, tone.decay);
    for (size_t i = size_t(tone.start * kRate); i < end; ++i) {
        double t = At(i) - tone.start;
        double f = tone.f1 + (tone.f0 - tone.f1) * std::exp(-t / tone.glide);
        f *= 1 + tone.vibratoDepth * std::sin(kTau * tone.vibratoHz * t);
        phase += kTau * f / kRate;
        double v = 0;
        for (size_t h = 0; h < tone.harmonics.size(); ++h)
            if (f * double(h + 1) < kRate * 0.45) v += tone.harmonics[h] * std::sin(phase * double(h + 1));
        track[i] += float(tone.amp * Env(t, tone.attack, tone.decay) * v);
    }
}

// An FM bell: a modulator at ratio × f whose depth dies away faster than the tone.
inline void Bell(Track& track, double start, double f, double amp, double decay, double ratio = 1.4,
          double index = 2.0) {
    const size_t first = size_t(start * kRate), end = EnvEnd(track, start, 0.002, decay);
    if (first >= end) return;
    // The modulator turns at a fixed rate and both envelopes fall by a fixed factor a sample, so
    // only the carrier takes a sine a sample.
    const double t0 = At(first) - start, step = kTau * f * ratio / kRate;
    const double turnC = std::cos(step), turnS = std::sin(step);
    double modC = std::cos(kTau * f * ratio * t0), modS = std::sin(kTau * f * ratio * t0);
    double depth = index * std::exp(-t0 / (decay * 0.4));
    const double depthFall = std::exp(-1.0 / (decay * 0.4 * kRate)), fall = std::exp(-1.0 / (decay * kRate));
    double env = 0;
    bool decaying = false;
    for (size_t i = first; i < end; ++i) {
        const double t = At(i) - start;
        if (decaying) {
            env *= fall;
        } else {
            env = Env(t, 0.002, decay);
            decaying = t >= 0.002;
        }
        track[i] += float(amp * env * std::sin(kTau * f * t + depth * modS));
        const double c = modC * turnC - modS * turnS;
        modS = modS * turnC + modC * turnS, modC = c;
        depth *= depthFall;
    }
}

// Filtered noise with an attack-decay envelope.
inline void NoiseBurst(Track& track, Noise& noise, double start, double attack, double decay, double amp,
                Biquad filter) {
    for (size_t i = size_t(start * kRate); i < track.size(); ++i) {
        double t = At(i) - start;
        double e = Env(t, attack, decay);
        if (t > attack && e < 1e-4) break;
        track[i] += float(amp * e * filter(noise.Next()));
    }
}

// Scales the sound to the given peak and fades its ends: a millisecond in, so it starts without a
// click, and the last fifth out, so a ringing tail dies away rather than being cut.
inline engine::PcmSound Finish(Track track, double peak) {
    float top = 0;
    for (float v : track) top = std::max(top, std::abs(v));
    double gain = top > 0 ? peak / top : 0;
    size_t fadeIn = kRate / 1000, fadeOut = std::max<size_t>(kRate / 100, track.size() / 5);
    engine::PcmSound out;
    out.channels = 1;
    out.sampleRate = kRate;
    out.samples.resize(track.size());
    for (size_t i = 0; i < track.size(); ++i) {
        double g = gain;
        if (i < fadeIn) g *= double(i) / fadeIn;
        if (i + fadeOut > track.size()) {
            double u = double(track.size() - i) / fadeOut;
            g *= u * u;
        }
        out.samples[i] = int16_t(std::lround(std::clamp(track[i] * g, -1.0, 1.0) * 32767));
    }
    return out;
}

}  // namespace game::synth
