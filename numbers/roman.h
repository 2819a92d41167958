#pragma once

#include <QString>
#include <cstdint>

// The largest number that has a Roman numeral here, and the largest that an
// examination poses: the problems are drawn from 1 … 3998, as designed.
constexpr std::int32_t LargestRoman = 3999;
constexpr std::int32_t LargestRomanPosed = LargestRoman - 1;

// The Roman numeral of 1 … LargestRoman, written greedily with the extra
// pairs IL, IC, XD, ID, XM and IM (49 is "IL"); empty for any other value.
QString RomanNumeral(std::int32_t value);
