#include "app/answer.h"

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
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    if (i == text.size())
        return std::nullopt;
    // Accumulate the magnitude in 64 bits and stop as soon as it leaves the
    // 32-bit range, so a text of any length is read in one pass.
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return std::int32_t(negative ? -magnitude : magnitude);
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
