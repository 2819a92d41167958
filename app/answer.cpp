#include "app/answer.h"

#include "numbers/whole_number.h"

#include <limits>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

bool KeyPasses(QChar typed)
{
    return typed == QChar(8) || typed == QLatin1Char('-') || isDigit(typed);
}

bool IsAcceptableAnswer(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return false;
    for (QChar c : text) {
        if (c != QLatin1Char('-') && !isDigit(c))
            return false;
    }
    return true;
}

std::optional<std::int32_t> ConvertAnswer(const QString &text)
{
    const auto v = WholeNumber(text, Signs::MinusOnly);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*v);
}

QString NotAnIntegerMessage(const QString &text)
{
    // A pasted text of any length must leave a box that can be read: a text
    // longer than a line of the box is quoted by its beginning.
    const QString quoted = text.size() > LongestQuotedAnswer
                               ? text.left(LongestQuotedAnswer) + QChar(0x2026)
                               : text;
    return QStringLiteral("'%1' is not a valid integer value").arg(quoted);
}
