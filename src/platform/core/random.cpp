#include "platform/core/random.h"

namespace engine::Random {
namespace {
// xoshiro128** seeded through splitmix64.
uint32_t g_s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void InitState(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    g_s[0] = uint32_t(a);
    g_s[1] = uint32_t(a >> 32);
    g_s[2] = uint32_t(b);
    g_s[3] = uint32_t(b >> 32);
    if ((g_s[0] | g_s[1] | g_s[2] | g_s[3]) == 0) g_s[0] = 1;
}

uint32_t NextU32() {
    uint32_t result = Rotl(g_s[1] * 5, 7) * 9;
    uint32_t t = g_s[1] << 9;
    g_s[2] ^= g_s[0];
    g_s[3] ^= g_s[1];
    g_s[1] ^= g_s[2];
    g_s[0] ^= g_s[3];
    g_s[2] ^= t;
    g_s[3] = Rotl(g_s[3], 11);
    return result;
}

int Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float value() { return float(double(NextU32()) / 4294967295.0); }

float Range(float a, float b) {
    float x = a + (b - a) * value();
    // Rounding can step a hair past an end; keep both ends inclusive and never beyond.
    if (a <= b) return x < a ? a : (x > b ? b : x);
    return x > a ? a : (x < b ? b : x);
}

}  // namespace engine::Random
