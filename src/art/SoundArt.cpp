// The game's eleven sounds, made with the synthesizer's parts (art/Synth.h).
#include "art/SoundArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/Synth.h"

namespace game {
namespace {

using namespace synth;

// ---- the sounds ---------------------------------------------------------------------------------

engine::PcmSound Pass() {
    // A short rising "bloop": it repeats at every platform and climbs in pitch along a chain, so it
    // has to stay round and light.
    Track t = Make(0.16);
    Add(t, {.f0 = 620, .f1 = 760, .glide = 0.02, .attack = 0.003, .decay = 0.045, .amp = 1.0,
            .harmonics = {1.0, 0.25, 0.08}});
    Bell(t, 0.0, 1520, 0.12, 0.03, 2.0, 1.0);
    return Finish(t, 0.7);
}

engine::PcmSound Splash() {
    // A soft plop under every bounce: a falling low tone and a puff of dull noise.
    Track t = Make(0.2);
    Noise n(11);
    Add(t, {.f0 = 260, .f1 = 95, .glide = 0.04, .attack = 0.002, .decay = 0.05, .amp = 1.0,
            .harmonics = {1.0, 0.2}});
    NoiseBurst(t, n, 0.0, 0.002, 0.03, 1.2, Biquad(Biquad::Low, 1400, 0.7));
    return Finish(t, 0.6);
}

engine::PcmSound GlassBreak() {
    // A bright crack, then shards: short high partials scattered over a quarter second.
    Track t = Make(0.5);
    Noise n(23);
    NoiseBurst(t, n, 0.0, 0.001, 0.018, 1.4, Biquad(Biquad::High, 2500, 0.7));
    NoiseBurst(t, n, 0.0, 0.004, 0.09, 0.35, Biquad(Biquad::Band, 5000, 1.5));
    for (int k = 0; k < 16; ++k) {
        double start = k < 4 ? n.Range(0.0, 0.03) : n.Range(0.02, 0.28);
        double f = n.Range(2600, 7800);
        double amp = n.Range(0.12, 0.3) * (1.0 - start * 2.0);
        double decay = n.Range(0.025, 0.08);
        Add(t, {.start = start, .f0 = f, .f1 = f, .attack = 0.001, .decay = decay, .amp = amp});
        Add(t, {.start = start, .f0 = f * 1.47, .f1 = f * 1.47, .attack = 0.001, .decay = decay * 0.6,
                .amp = amp * 0.5});
    }
    return Finish(t, 0.75);
}

engine::PcmSound StoneBreak() {
    // A thump and a crunch: a low knock with grains of dark noise tumbling after it.
    Track t = Make(0.45);
    Noise n(37);
    Add(t, {.f0 = 110, .f1 = 48, .glide = 0.05, .attack = 0.002, .decay = 0.07, .amp = 1.0,
            .harmonics = {1.0, 0.3}});
    NoiseBurst(t, n, 0.0, 0.001, 0.04, 1.3, Biquad(Biquad::Low, 1800, 0.8));
    for (int k = 0; k < 11; ++k) {
        double start = n.Range(0.01, 0.26);
        double amp = n.Range(0.35, 0.9) * (1.0 - start * 2.5);
        NoiseBurst(t, n, start, 0.001, n.Range(0.01, 0.03), amp,
                   Biquad(Biquad::Band, n.Range(350, 1400), 1.2));
    }
    NoiseBurst(t, n, 0.02, 0.02, 0.12, 0.25, Biquad(Biquad::Low, 300, 0.7));
    return Finish(t, 0.8);
}

engine::PcmSound Gold() {
    // The coin: two quick bright notes, the second ringing on.
    Track t = Make(0.4);
    std::vector<double> bright{1.0, 0.0, 0.22, 0.0, 0.08};
    Add(t, {.f0 = 988, .f1 = 988, .attack = 0.002, .decay = 0.035, .amp = 0.8, .harmonics = bright});
    Add(t, {.start = 0.065, .f0 = 1319, .f1 = 1319, .attack = 0.002, .decay = 0.11, .amp = 0.9,
            .harmonics = bright});
    Bell(t, 0.065, 2638, 0.12, 0.07, 1.0, 0.5);
    return Finish(t, 0.65);
}

engine::PcmSound Diamond() {
    // A sparkle: three bell notes up a major triad with a glassy shimmer over them.
    Track t = Make(0.55);
    const double notes[] = {1319, 1661, 1976};
    for (int k = 0; k < 3; ++k) Bell(t, 0.045 * k, notes[k], 0.5, 0.14 + 0.04 * k, 3.5, 1.2);
    Bell(t, 0.09, 3951, 0.12, 0.12, 1.41, 1.5);
    Bell(t, 0.13, 3322, 0.08, 0.1, 1.41, 1.5);
    return Finish(t, 0.65);
}

engine::PcmSound Crown() {
    // Regal and a little longer: C major rising to the octave, warm harmonics, a touch of vibrato.
    Track t = Make(0.8);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k) {
        Add(t, {.start = 0.065 * k, .f0 = notes[k], .f1 = notes[k], .attack = 0.006,
                .decay = k == 3 ? 0.28 : 0.18, .amp = 0.45, .harmonics = {1.0, 0.45, 0.25, 0.12, 0.06},
                .vibratoHz = 6, .vibratoDepth = 0.004});
        Bell(t, 0.065 * k, notes[k] * 2, 0.15, 0.15, 1.0, 0.8);
    }
    return Finish(t, 0.7);
}

engine::PcmSound LevelComplete() {
    // The finish jingle: a quick run up, then the tonic chord ringing out with a bell on top.
    Track t = Make(1.4);
    std::vector<double> soft{1.0, 0.3, 0.18, 0.08, 0.04};
    const double run[] = {783.99, 1046.5, 1318.5, 1568.0};
    for (int k = 0; k < 4; ++k)
        Add(t, {.start = 0.09 * k, .f0 = run[k], .f1 = run[k], .attack = 0.004, .decay = 0.09, .amp = 0.4,
                .harmonics = soft});
    const double chord[] = {1046.5, 1318.5, 1568.0, 523.25};
    for (double f : chord)
        Add(t, {.start = 0.4, .f0 = f, .f1 = f, .attack = 0.01, .decay = 0.35, .amp = 0.28, .harmonics = soft,
                .vibratoHz = 5.5, .vibratoDepth = 0.005});
    Bell(t, 0.4, 2093, 0.22, 0.3, 3.5, 1.0);
    return Finish(t, 0.75);
}

engine::PcmSound Death() {
    // A falling "wah-wah": a hollow tone sliding down an octave and a half, over a dull thud.
    Track t = Make(0.7);
    Noise n(53);
    Add(t, {.f0 = 440, .f1 = 150, .glide = 0.22, .attack = 0.01, .decay = 0.3, .amp = 0.6,
            .harmonics = {1.0, 0.0, 0.3, 0.0, 0.12}, .vibratoHz = 7, .vibratoDepth = 0.03});
    Add(t, {.f0 = 120, .f1 = 55, .glide = 0.04, .attack = 0.002, .decay = 0.08, .amp = 0.8});
    NoiseBurst(t, n, 0.0, 0.002, 0.05, 0.6, Biquad(Biquad::Low, 900, 0.7));
    // A gentle low-pass rounds the square-ish tone off.
    Biquad round(Biquad::Low, 2500, 0.7);
    for (float& v : t) v = float(round(v));
    return Finish(t, 0.75);
}

engine::PcmSound Click() {
    // A small dry tick for buttons.
    Track t = Make(0.045);
    Noise n(71);
    Add(t, {.f0 = 1900, .f1 = 1500, .glide = 0.01, .attack = 0.0008, .decay = 0.007, .amp = 1.0});
    NoiseBurst(t, n, 0.0, 0.0005, 0.003, 0.5, Biquad(Biquad::High, 3000, 0.7));
    return Finish(t, 0.5);
}

engine::PcmSound Fireworks() {
    // Launch, bang, crackle: rising filtered noise, a bright burst, then sparse pops dying out.
    Track t = Make(1.4);
    Noise n(97);
    Biquad whoosh(Biquad::Band, 400, 2.0);
    for (size_t i = 0; i < size_t(0.38 * kRate); ++i) {
        double u = At(i) / 0.38;
        whoosh.Tune(Biquad::Band, 400 + 2600 * u * u, 2.0);
        t[i] += float(0.5 * u * u * whoosh(n.Next()));
    }
    Add(t, {.start = 0.38, .f0 = 140, .f1 = 60, .glide = 0.05, .attack = 0.002, .decay = 0.09, .amp = 0.7});
    NoiseBurst(t, n, 0.38, 0.002, 0.07, 1.2, Biquad(Biquad::Low, 4000, 0.7));
    NoiseBurst(t, n, 0.4, 0.05, 0.35, 0.12, Biquad(Biquad::Band, 3000, 0.8));
    for (int k = 0; k < 70; ++k) {
        // Pops thin out towards the end: squaring a uniform draw crowds them near the bang.
        double u = n.Range(0, 1);
        double start = 0.45 + 0.85 * u * u;
        double amp = n.Range(0.2, 0.7) * (1.0 - 0.7 * u);
        NoiseBurst(t, n, start, 0.0005, n.Range(0.002, 0.006), amp,
                   Biquad(Biquad::Band, n.Range(1500, 6000), 1.0));
    }
    return Finish(t, 0.8);
}

}  // namespace

const std::vector<SoundArt>& SoundCatalogue() {
    static const std::vector<SoundArt> sounds = {
        {"pass", Pass},        {"splash", Splash}, {"gbreak", GlassBreak}, {"sbreak", StoneBreak},
        {"gold", Gold},        {"diamond", Diamond}, {"crown", Crown},     {"openg", LevelComplete},
        {"death", Death},      {"click", Click},   {"fireworks", Fireworks},
    };
    return sounds;
}

engine::AudioClip::Recipe SoundRecipe(std::string_view name) {
    for (const SoundArt& s : SoundCatalogue())
        if (name == s.name) return s.make;
    return {};
}

}  // namespace game
