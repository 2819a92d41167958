/*
 * Builds a numeral by repeated subtraction, walking a value table from the largest row down and
 * appending each row's text as often as it fits.
 */
#include "numbers/roman.h"

#include <array>

namespace {

struct RomanRow {
    std::int32_t value;
    const char *text;
};

// Ascending by value; the conversion scans it from the top.
constexpr std::array<RomanRow, 19> RomanTable{{
    {1, "I"},   {4, "IV"},   {5, "V"},    {9, "IX"},   {10, "X"},   {40, "XL"},  {49, "IL"},
    {50, "L"},  {90, "XC"},  {99, "IC"},  {100, "C"},  {400, "CD"}, {490, "XD"}, {499, "ID"},
    {500, "D"}, {900, "CM"}, {990, "XM"}, {999, "IM"}, {1000, "M"},
}};

} // namespace

QString RomanNumeral(std::int32_t value)
{
    QString result;
    if (value <= 0 || value > LargestRoman)
        return result;
    // The descending order matters: 49 must meet IL before XL, or it would become XLIX.
    for (auto row = RomanTable.rbegin(); row != RomanTable.rend(); ++row) {
        while (value >= row->value) {
            result += QLatin1String(row->text);
            value -= row->value;
        }
    }
    return result;
}
