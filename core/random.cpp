/*
 * Keeps one Mersenne Twister for the whole program, which the seeding functions restart and Random
 * draws from.
 */
#include "core/random.h"

#include <chrono>

std::mt19937 &RandomEngine()
{
    static std::mt19937 engine;
    return engine;
}

void SeedRandom(std::uint32_t seed) { RandomEngine().seed(seed); }

void SeedRandomFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    SeedRandom(std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

std::int32_t Random(std::int64_t n)
{
    if (n <= 0)
        return 0;
    // Both bounds are inclusive, so n = 6 gives 0 to 5.
    std::uniform_int_distribution<std::int64_t> dist(0, n - 1);
    return std::int32_t(dist(RandomEngine()));
}
