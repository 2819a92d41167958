#pragma once

// Reads a problem the way a pupil does: from the text on the screen alone,
// with the school's rules, and never from what the program computed.

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

struct PupilAnswer {
    qint64 result = 0;
    std::optional<qint64> remainder; // set for a division
};

namespace pupil {

// A Roman numeral: a letter smaller than the one after it is taken away.
inline std::optional<qint64> readRoman(const QString &text)
{
    static const QHash<QChar, int> letters{{'I', 1},   {'V', 5},   {'X', 10},  {'L', 50},
                                           {'C', 100}, {'D', 500}, {'M', 1000}};
    if (text.isEmpty())
        return std::nullopt;
    qint64 sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!letters.contains(text[i]))
            return std::nullopt;
        const int v = letters[text[i]];
        const bool smallerThanNext = i + 1 < text.size() && letters.value(text[i + 1]) > v;
        sum += smallerThanNext ? -v : v;
    }
    return sum;
}

// A number in Czech words, as a pupil reads it aloud.
inline std::optional<qint64> readWords(const QString &text)
{
    static const QHash<QString, int> units{
        {"nula", 0},       {"jeden", 1},    {"jedna", 1},       {"jedno", 1},      {"dva", 2},
        {"dvě", 2},        {"tři", 3},      {"čtyři", 4},       {"pět", 5},        {"šest", 6},
        {"sedm", 7},       {"osm", 8},      {"devět", 9},       {"deset", 10},     {"jedenáct", 11},
        {"dvanáct", 12},   {"třináct", 13}, {"čtrnáct", 14},    {"patnáct", 15},   {"šestnáct", 16},
        {"sedmnáct", 17},  {"osmnáct", 18}, {"devatenáct", 19}, {"dvacet", 20},    {"třicet", 30},
        {"čtyřicet", 40},  {"padesát", 50}, {"šedesát", 60},    {"sedmdesát", 70}, {"osmdesát", 80},
        {"devadesát", 90},
    };
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qint64 sign = 1;
    if (!words.isEmpty() && words.first() == QStringLiteral("mínus")) {
        sign = -1;
        words.removeFirst();
    }
    if (words.isEmpty())
        return std::nullopt;
    qint64 total = 0, group = 0, last = 0;
    for (const QString &w : words) {
        if (units.contains(w)) {
            last = units[w];
            group += last;
        } else if (w == QStringLiteral("sto") || w == QStringLiteral("stě") ||
                   w == QStringLiteral("sta") || w == QStringLiteral("set")) {
            group += last * 99; // "dvě stě": the two counted once already
            last = 0;
        } else if (w.endsWith(QStringLiteral("sta")) || w.endsWith(QStringLiteral("set"))) {
            // "čtyřista", "pětset": the hundreds written as one word
            const QString count = w.chopped(3);
            if (!units.contains(count))
                return std::nullopt;
            group += units[count] * 100;
            last = 0;
        } else if (w == QStringLiteral("tisíc") || w == QStringLiteral("tisíce")) {
            total += (group == 0 ? 1 : group) * 1000;
            group = last = 0;
        } else {
            return std::nullopt;
        }
    }
    return sign * (total + group);
}

inline std::optional<qint64> readOperand(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(-?\\d+)$|^\\((-\\d+)\\)$"));
    const auto m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLongLong();
}

} // namespace pupil

// The right answer to the problem shown, or nothing if the text is no
// problem a pupil could read.
inline std::optional<PupilAnswer> SolveAsAPupil(const QString &shown)
{
    const QStringList parts = shown.split(QLatin1Char(' '));
    if (parts.size() == 5 && parts[3] == QStringLiteral("=") && parts[4] == QStringLiteral("?")) {
        const auto a = pupil::readOperand(parts[0]);
        const auto b = pupil::readOperand(parts[2]);
        if (!a || !b)
            return std::nullopt;
        const QString op = parts[1];
        if (op == QStringLiteral("+"))
            return PupilAnswer{*a + *b, {}};
        if (op == QStringLiteral("-"))
            return PupilAnswer{*a - *b, {}};
        if (op == QStringLiteral("x"))
            return PupilAnswer{*a * *b, {}};
        if (op == QStringLiteral(":") && *b != 0) {
            // The quotient rounds toward zero; the remainder keeps the
            // dividend's sign.
            const qint64 q = *a / *b;
            return PupilAnswer{q, *a - q * *b};
        }
        return std::nullopt;
    }
    if (const auto roman = pupil::readRoman(shown))
        return PupilAnswer{*roman, {}};
    if (const auto words = pupil::readWords(shown))
        return PupilAnswer{*words, {}};
    return std::nullopt;
}
