/*
 * Parses signed decimal text in one pass, capping the magnitude instead of overflowing.
 */
#include "numbers/whole_number.h"

#include <algorithm>
#include <limits>

std::optional<std::int64_t> WholeNumber(QStringView text, Signs signs)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || (signs == Signs::PlusOrMinus && text.startsWith(QLatin1Char('+'))))
        i = 1;
    if (i == text.size())
        return std::nullopt;
    // One below a tenth of the maximum, so v * 10 plus a digit still fits when v sits at the cap.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = std::min(v * 10 + (c.unicode() - '0'), most);
    }
    return negative ? -v : v;
}
