#include "numbers/words.h"

#include <array>

namespace {

const std::array<const char *, 10> UnitWords{
    "", "jeden", "dva", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět",
};

const std::array<const char *, 10> TeenWords{
    "deset",   "jedenáct", "dvanáct",  "třináct", "čtrnáct",
    "patnáct", "šestnáct", "sedmnáct", "osmnáct", "devatenáct",
};

// Indexed by the tens digit 2 … 9.
const std::array<const char *, 10> TenWords{
    "",        "",        "dvacet",    "třicet",   "čtyřicet",
    "padesát", "šedesát", "sedmdesát", "osmdesát", "devadesát",
};

QString word(const char *utf8) { return QString::fromUtf8(utf8); }

QString groupWord(std::uint64_t g, const char *teenOrRound, const char *one, const char *few,
                  const char *many)
{
    const std::uint64_t lastTwo = g % 100;
    const std::uint64_t last = g % 10;
    if ((lastTwo >= 11 && lastTwo <= 19) || last == 0)
        return word(teenOrRound);
    if (last == 1)
        return word(one);
    if (last <= 4)
        return word(few);
    return word(many);
}

// Removes leading spaces and turns every double space into a single one;
// a final space stays.
QString tidySpaces(QString s)
{
    while (!s.isEmpty() && s.front() == QLatin1Char(' '))
        s.remove(0, 1);
    // 1-based positions, as the rule is stated.
    qsizetype i = 1;
    do {
        while (i < s.size() && s.at(i - 1) != QLatin1Char(' '))
            ++i;
        if (i < s.size() && s.at(i) == QLatin1Char(' '))
            s.remove(i - 1, 1);
        ++i;
    } while (i < s.size());
    return s;
}

QString milliardsInWords(std::uint64_t g);

} // namespace

QString HundredsInWords(std::uint16_t value)
{
    QString result;
    if (value == 0 || value > 999)
        return result;
    const int h = value / 100;
    switch (h) {
    case 0:
        break;
    case 1:
        result = word("jedno sto ");
        break;
    case 2:
        result = word("dvě stě ");
        break;
    case 3:
    case 4:
        result = word(UnitWords[h]) + word("sta ");
        break;
    default:
        result = word(UnitWords[h]) + word("set ");
        break;
    }
    const int r = value % 100;
    if (r >= 1 && r <= 9)
        result += word(UnitWords[r]);
    else if (r >= 10 && r <= 19)
        result += word(TeenWords[r - 10]);
    else if (r >= 20)
        result += word(TenWords[r / 10]) + QLatin1Char(' ') + word(UnitWords[r % 10]);
    return result;
}

QString NumberInWords(std::int64_t a)
{
    if (a == 0)
        return word("nula");
    if (a == 1)
        return word("jedna");

    QString result = a < 0 ? word("mínus ") : QString();
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t m = a < 0 ? 0 - std::uint64_t(a) : std::uint64_t(a);

    result += milliardsInWords(m / 1'000'000'000);

    if (const std::uint64_t g = m % 1'000'000'000 / 1'000'000; g != 0)
        result += HundredsInWords(std::uint16_t(g)) +
                  groupWord(g, " milionu ", " milion ", " miliony ", " milionů ");

    if (const std::uint64_t g = m % 1'000'000 / 1000; g != 0)
        result += HundredsInWords(std::uint16_t(g)) +
                  groupWord(g, " tisíc ", " tisíc ", " tisíce ", " tisíc ");

    result += HundredsInWords(std::uint16_t(m % 1000));
    return tidySpaces(result);
}

namespace {

QString milliardsInWords(std::uint64_t g)
{
    switch (g) {
    case 0:
        return {};
    case 1:
        return word("jedna miliarda ");
    case 2:
        return word("dvě miliardy ");
    case 3:
    case 4:
        return HundredsInWords(std::uint16_t(g)) + word(" miliardy ");
    default:
        break;
    }
    if (g <= 9)
        return HundredsInWords(std::uint16_t(g)) + word(" miliard ");
    // Ten milliards and more: the count of milliards in words, then the group
    // word by the rule of the smaller groups. At most 9 223 372 036 milliards
    // fit in 64 bits, so this recurses once.
    return NumberInWords(std::int64_t(g)) +
           groupWord(g, " miliard ", " miliard ", " miliardy ", " miliard ");
}

} // namespace
