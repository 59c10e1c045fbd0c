#include "art/MusicArt.h"

#include <array>
#include <vector>

#include "art/Synth.h"

namespace game {
namespace {

using namespace synth;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A point on the unit circle that turns by a fixed angle a sample, plus a small extra one (the
// vibrato's), so that a tone runs without a sine a sample: the extra turn's sine and cosine come
// from their series, exact to double precision for the few thousandths of a radian it is.
struct Phasor {
    double c = 1, s = 0;
    double stepC = 1, stepS = 0;
    explicit Phasor(double step) : stepC(std::cos(step)), stepS(std::sin(step)) {}
    void Turn(double extra = 0) {
        double nc = c * stepC - s * stepS, ns = s * stepC + c * stepS;
        if (extra != 0) {
            const double e2 = extra * extra;
            const double es = extra * (1 - e2 / 6 * (1 - e2 / 20)), ec = 1 - e2 / 2 * (1 - e2 / 12);
            const double tc = nc * ec - ns * es;
            ns = ns * ec + nc * es, nc = tc;
        }
        // Rounding would slowly move the point off the circle.
        const double k = 1.5 - 0.5 * (nc * nc + ns * ns);
        c = nc * k, s = ns * k;
    }
};

// A note that stops once its envelope has died away, so a loop of many notes synthesizes quickly.
// Its harmonics come from the fundamental's sine and cosine (sin (h+1)x = 2 cos x sin hx - sin (h-1)x)
// and its decay from one factor a sample.
void Note(Track& track, double start, double f, double amp, double attack, double decay,
          const std::vector<double>& harmonics, double vibrato = 0.0) {
    const size_t first = size_t(start * kRate);
    const size_t last = std::min(track.size(), first + size_t((attack + decay * 9.0) * kRate));
    size_t audible = 0;  // harmonics below the top of the band
    while (audible < harmonics.size() && f * double(audible + 1) < kRate * 0.45) ++audible;
    const double step = kTau * f / kRate;
    Phasor tone(step), wobble(kTau * 5.0 / kRate);
    // The vibrato's phase at the first sample.
    const double lead = kTau * 5.0 * (double(first) / kRate - start);
    wobble.c = std::cos(lead), wobble.s = std::sin(lead);
    const double fall = std::exp(-1.0 / (decay * kRate));
    double env = 0;
    bool decaying = false;
    for (size_t i = first; i < last; ++i) {
        const double t = At(i) - start;
        tone.Turn(step * 0.004 * vibrato * wobble.s);
        if (vibrato != 0) wobble.Turn();
        double v = 0, below = 0, sine = tone.s;
        for (size_t h = 0; h < audible; ++h) {
            v += harmonics[h] * sine;
            const double next = 2 * tone.c * sine - below;
            below = sine, sine = next;
        }
        if (decaying) {
            env *= fall;
        } else {
            env = Env(t, attack, decay);
            decaying = t >= attack;
        }
        track[i] += float(amp * env * v);
    }
}

struct Style {
    const char* name;
    double bpm;
    std::array<std::array<int, 3>, 4> chords;  // one a bar, as MIDI notes
    std::vector<double> lead;                  // harmonics of the arpeggio; empty: FM bells
    double bellRatio, bellIndex;
    bool kick, hats;
    uint32_t seed;
};

// Glass floats, sweets bounce, night pulses, stone walks.
const Style kStyles[] = {
    {"glass", 84, {{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}}, {}, 3.5, 1.2, false, true, 5},
    {"sweet", 112, {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}}, {}, 2.0, 1.6, true, true, 7},
    {"night", 100, {{{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}}, {1.0, 0.5, 0.33, 0.25}, 0, 0, true, true, 9},
    {"stone", 90, {{{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}}}, {}, 1.4, 2.2, true, false, 11},
};

engine::PcmSound Loop(const Style& s) {
    const double beat = 60.0 / s.bpm;
    const double bar = 4 * beat;
    const double length = 4 * bar;
    Track t = Make(length + 3.0);  // the tails past the end come round to the start
    Noise noise(s.seed);
    for (int b = 0; b < 4; ++b) {
        const auto& chord = s.chords[size_t(b)];
        const double at = b * bar;
        for (int n : chord) Note(t, at, Midi(n), 0.10, 0.35, bar * 0.45, {1.0, 0.35, 0.12}, 1.0);
        for (double x : {0.0, 2.0, 2.5}) Note(t, at + x * beat, Midi(chord[0] - 12), 0.32, 0.006, 0.22, {1.0, 0.5, 0.2});
        for (int e = 0; e < 8; ++e) {
            const int n = chord[size_t(e % 3)] + 12 * (1 + (e / 3) % 2);
            const double when = at + e * beat * 0.5;
            const double amp = e % 2 == 0 ? 0.11 : 0.08;
            if (s.lead.empty())
                Bell(t, when, Midi(n), amp, 0.2, s.bellRatio, s.bellIndex);
            else
                Note(t, when, Midi(n), amp * 0.7, 0.004, 0.12, s.lead);
        }
        for (int q = 0; q < 4; ++q) {
            if (s.kick && q % 2 == 0) Add(t, {.start = at + q * beat, .f0 = 130, .f1 = 46, .glide = 0.03, .attack = 0.002, .decay = 0.1, .amp = 0.4});
            if (s.hats) NoiseBurst(t, noise, at + (q + 0.5) * beat, 0.001, 0.025, 0.06, Biquad(Biquad::High, 7000, 0.7));
        }
    }
    const size_t loop = size_t(length * kRate);
    for (size_t i = loop; i < t.size(); ++i) t[i - loop] += t[i];
    t.resize(loop);

    // A quiet bed under the sounds; no fades, so the end runs into the start.
    float top = 0;
    for (float v : t) top = std::max(top, std::abs(v));
    const double gain = top > 0 ? 0.45 / top : 0;
    engine::PcmSound out;
    out.channels = 1;
    out.sampleRate = kRate;
    out.samples.resize(t.size());
    for (size_t i = 0; i < t.size(); ++i)
        out.samples[i] = int16_t(std::lround(std::clamp(t[i] * gain, -1.0, 1.0) * 32767));
    return out;
}

}  // namespace

std::string MusicClipName(MusicGroup group) { return std::string("music_") + kStyles[int(group)].name; }

engine::AudioClip::Recipe MusicRecipe(std::string_view name) {
    for (const Style& s : kStyles)
        if (name == std::string("music_") + s.name) return [&s] { return Loop(s); };
    return {};
}

}  // namespace game
