#include "results/grade.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>
#include <random>

class TestGrade : public QObject {
    Q_OBJECT
private slots:
    void percentage_data();
    void percentage();
    void percentageSweep();
    void grade_data();
    void grade();
};

void TestGrade::percentage_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("shown");
    const std::tuple<int, int, const char *> cases[] = {
        {5, 8, "62"},    {1, 8, "12"},     {3, 8, "38"},     {7, 8, "88"},    {1, 40, "2"},
        {3, 40, "8"},    {23, 40, "58"},   {119, 200, "60"}, {59, 200, "29"}, {3, 3, "100"},
        {10, 10, "100"}, {0, 0, "0"},      {0, 8, "0"},      {1, 3, "33"},    {2, 3, "67"},
        {1, 200, "0"},   {121, 200, "60"}, {123, 200, "62"},
    };
    for (const auto &[c, a, shown] : cases)
        QTest::addRow("%d of %d", c, a) << c << a << QString::fromLatin1(shown);
}

void TestGrade::percentage()
{
    QFETCH(int, correct);
    QFETCH(int, answered);
    QFETCH(QString, shown);
    QCOMPARE(SuccessPercentage(correct, answered), shown);
}

namespace {

// 100 n / d rounded exactly, halves to even; whether it is an exact half.
std::pair<std::int64_t, bool> exactPercentage(std::int32_t n, std::int32_t d)
{
    const std::int64_t a = std::llabs(std::int64_t{n}) * 100, b = std::llabs(std::int64_t{d});
    std::int64_t q = a / b;
    const std::int64_t twice = 2 * (a % b);
    const bool half = twice == b;
    if (twice > b || (half && (q & 1)))
        ++q;
    return {(n < 0) != (d < 0) ? -q : q, half};
}

// The computation as x86 extended precision does it, where the compiler has it.
std::optional<std::int64_t> extendedPercentage(std::int32_t n, std::int32_t d)
{
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        volatile long double quotient = static_cast<long double>(n) / d;
        volatile long double product = quotient * 100.0L;
        return std::llrintl(product);
    }
    return std::nullopt;
}

} // namespace

// Every count pair up to 1000 problems (past 100 % too), then pairs drawn from
// the whole 32-bit range: away from exact halves the result is exact rounding;
// where long double is x86's, it is that computation's result everywhere.
void TestGrade::percentageSweep()
{
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::int32_t d = 1; d <= 1000; ++d)
        for (std::int32_t n = 0; n <= 2 * d; ++n)
            pairs.emplace_back(n, d);
    std::mt19937 random(20261226);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX), small(-50000, 50000);
    for (int i = 0; i < 1000000; ++i) {
        pairs.emplace_back(any(random), any(random));
        pairs.emplace_back(small(random), small(random));
        // Exact halves of every kind: 100 n / d = k + 1/2 when n / d = (2k + 1) / 200,
        // reduced to a denominator of 200, 40 or 8.
        const std::int32_t odd = 2 * (i % 5000) + 1, times = 1 + i % 9973, sign = i % 3 ? 1 : -1;
        pairs.emplace_back(odd * times * sign, (i % 2 ? 200 : i % 4 ? 40 : 8) * times);
    }
    for (const std::int32_t edge : {INT32_MIN, INT32_MIN + 1, -1, 1, INT32_MAX - 1, INT32_MAX})
        for (const std::int32_t other : {INT32_MIN, -200, -59, 59, 200, INT32_MAX})
            pairs.insert(pairs.end(), {{edge, other}, {other, edge}});

    int halvesUnlikeExact = 0;
    for (const auto &[n, d] : pairs) {
        if (d == 0)
            continue;
        const std::int64_t got = Percentage(n, d);
        const auto [exact, half] = exactPercentage(n, d);
        if (!half && got != exact)
            QFAIL(qPrintable(
                QStringLiteral("%1 of %2: %3, exactly %4").arg(n).arg(d).arg(got).arg(exact)));
        if (const auto extended = extendedPercentage(n, d)) {
            if (got != *extended)
                QFAIL(qPrintable(QStringLiteral("%1 of %2: %3, extended precision %4")
                                     .arg(n)
                                     .arg(d)
                                     .arg(got)
                                     .arg(*extended)));
            halvesUnlikeExact += half && *extended != exact;
        }
    }
    // The sweep reaches the halves where the two roundings part from exact.
    if (extendedPercentage(59, 200))
        QVERIFY2(halvesUnlikeExact > 1000, qPrintable(QString::number(halvesUnlikeExact)));
}

void TestGrade::grade_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("elementary");
    QTest::addColumn<QString>("secondary");
    const std::tuple<int, const char *, const char *> boundaries[] = {
        {100, "1", "1"}, {90, "1", "1"}, {89, "1", "2"}, {80, "1", "2"}, {79, "2", "3"},
        {70, "2", "3"},  {69, "2", "4"}, {60, "2", "4"}, {59, "3", "5"}, {40, "3", "5"},
        {39, "4", "5"},  {20, "4", "5"}, {19, "5", "5"}, {0, "5", "5"},
    };
    for (const auto &[p, e, s] : boundaries)
        QTest::addRow("%d%%", p) << p << 100 << QString::fromLatin1(e) << QString::fromLatin1(s);
    QTest::newRow("5 of 10") << 5 << 10 << "3"
                             << "5";
    QTest::newRow("3 of 10") << 3 << 10 << "4"
                             << "5";
    // Above 100 % (the count lowered during an examination) only the low
    // 8 bits count: 300 % is 44.
    QTest::newRow("30 of 10") << 30 << 10 << "3"
                              << "5";
}

void TestGrade::grade()
{
    QFETCH(int, correct);
    QFETCH(int, problems);
    QFETCH(QString, elementary);
    QFETCH(QString, secondary);
    QCOMPARE(SchoolGrade(correct, problems, 1), elementary);
    QCOMPARE(SchoolGrade(correct, problems, 0), secondary);
}

QTEST_GUILESS_MAIN(TestGrade)
#include "test_grade.moc"
