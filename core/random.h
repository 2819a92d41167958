#pragma once

#include <cstdint>
#include <random>

// The program's one generator: seeded from the clock when the main window
// is created; tests seed it themselves.
std::mt19937 &RandomEngine();
void SeedRandom(std::uint32_t seed);
void SeedRandomFromClock();

// Uniform in 0 … n−1; 0 when n ≤ 0, so a damaged range cannot trap a caller.
std::int32_t Random(std::int64_t n);
