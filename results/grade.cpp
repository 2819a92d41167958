#include "results/grade.h"

#include <cstdlib>

// The percentage is worked out as x86 extended precision would: n / d and its
// product with 100 each rounded to a 64-bit significand, halves to even. The
// roundings are done here in 64-bit integers, so that every architecture
// gives the same results, with or without an 80-bit long double. They differ
// from exact rounding only at exact halves: 59 of 200 is 29.5 exactly, but
// its quotient rounds down, and the product gives 29.

namespace {

constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

// m · 2^e, with 2^63 <= m < 2^64.
struct Extended {
    std::uint64_t m;
    int e;
};

// Round-to-nearest's step: up when the dropped part is above a half, or is
// exactly a half and the kept part is odd.
bool roundsUp(std::uint64_t kept, bool aboveHalf, bool half)
{
    return aboveHalf || (half && (kept & 1));
}

Extended rounded(std::uint64_t m, int e, bool aboveHalf, bool half)
{
    if (roundsUp(m, aboveHalf, half) && ++m == 0)
        return {topBit, e + 1};
    return {m, e};
}

// a / b for a, b > 0, by long division a bit at a time.
Extended quotient(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t m = a / b, r = a % b;
    int e = 0;
    while (!(m & topBit)) {
        r <<= 1;
        m = m << 1 | (r >= b ? 1 : 0);
        if (r >= b)
            r -= b;
        --e;
    }
    // The first dropped bit, and whether anything is left beyond it.
    r <<= 1;
    const bool next = r >= b;
    if (next)
        r -= b;
    return rounded(m, e, next && r != 0, next && r == 0);
}

Extended times100(Extended q)
{
    // 100 · m as hi · 2^64 + lo; hi < 2^7 since m < 2^64.
    const std::uint64_t high = (q.m >> 32) * 100, low = (q.m & 0xffffffffu) * 100;
    const std::uint64_t lo = (high << 32) + low;
    const std::uint64_t hi = (high >> 32) + (lo < low ? 1 : 0);
    int k = 0; // bits beyond the 64 to drop
    while (hi >> k)
        ++k;
    const std::uint64_t m = hi << (64 - k) | lo >> k;
    const std::uint64_t dropped = lo & ((std::uint64_t{1} << k) - 1),
                        half = std::uint64_t{1} << (k - 1);
    return rounded(m, q.e + k, dropped > half, dropped == half);
}

// To the nearest integer, halves to even; p is at most 100 · 2^31, so e < 0.
std::int64_t nearest(Extended p)
{
    const int s = -p.e;
    if (s > 64)
        return 0; // below a half
    if (s == 64)
        return roundsUp(0, p.m > topBit, p.m == topBit) ? 1 : 0;
    const std::uint64_t whole = p.m >> s, fraction = p.m & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    return static_cast<std::int64_t>(whole +
                                     (roundsUp(whole, fraction > half, fraction == half) ? 1 : 0));
}

} // namespace

std::int64_t Percentage(std::int32_t n, std::int32_t d)
{
    if (d == 0 || n == 0)
        return 0;
    // Rounding to nearest is symmetric: work on the magnitudes.
    const std::uint64_t a = static_cast<std::uint64_t>(std::llabs(n));
    const std::uint64_t b = static_cast<std::uint64_t>(std::llabs(d));
    const std::int64_t magnitude = nearest(times100(quotient(a, b)));
    return (n < 0) != (d < 0) ? -magnitude : magnitude;
}

QString SuccessPercentage(std::int32_t correct, std::int32_t answered)
{
    if (correct <= 0)
        return QStringLiteral("0");
    return QString::number(Percentage(correct, answered));
}

QString SchoolGrade(std::int32_t correct, std::int32_t problems, std::int32_t elementary)
{
    const unsigned p = static_cast<std::uint8_t>(Percentage(correct, problems));
    const int e = elementary;
    const unsigned t1 = 90 - 10 * e, t2 = 80 - 20 * e, t3 = 70 - 30 * e, t4 = 60 - 40 * e;
    const char *grade = "1";
    if (p < t1)
        grade = "2";
    if (p < t2)
        grade = "3";
    if (p < t3)
        grade = "4";
    if (p < t4)
        grade = "5";
    return QLatin1String(grade);
}
