#pragma once

#include <QString>
#include <cstdint>

// The Roman numeral of 1 … 3999, written greedily with the extra pairs IL,
// IC, XD, ID, XM and IM (49 is "IL"); empty for any other value.
QString RomanNumeral(std::int32_t value);
