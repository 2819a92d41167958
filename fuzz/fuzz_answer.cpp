// Any text as the content of an answer box: the enabling rule, and where it
// enables "OK" the conversion, which must succeed exactly for an optional
// "-" followed by digits whose value fits in 32 bits.
#include "app/answer.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

// The reference: read the digits one by one with an exact bound.
bool referenceConverts(const QString &t, std::int64_t *value)
{
    qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (i == t.size())
        return false;
    const bool negative = i == 1;
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (v <= 2147483648LL)
            v = v * 10 + (c.unicode() - '0');
    }
    if (negative)
        v = -v;
    *value = v;
    return v >= -2147483648LL && v <= 2147483647LL;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    bool onlyDigitsAndMinus = !text.isEmpty();
    for (QChar c : text)
        onlyDigitsAndMinus &= c == QLatin1Char('-') ||
                              (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    const bool enables = IsAcceptableAnswer(text);
    if (enables != (onlyDigitsAndMinus && text != QLatin1String("-")))
        std::abort();
    if (!enables)
        return 0;
    std::int64_t expected = 0;
    const bool converts = referenceConverts(text, &expected);
    const auto got = ConvertAnswer(text);
    if (got.has_value() != converts || (converts && *got != expected))
        std::abort();
    return 0;
}
