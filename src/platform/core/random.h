// Seeded random draws. Integers are drawn from [a, b) with b excluded, floats from [a, b] with both
// ends included. The generator is our own, so a seed gives the same draws on every target.
#pragma once

#include <cstdint>

namespace engine::Random {

void InitState(uint64_t seed);
int Range(int a, int b);        // a <= x < b; a when b <= a
float Range(float a, float b);  // a <= x <= b
float value();                  // [0, 1]
uint32_t NextU32();

}  // namespace engine::Random
