#include "results/grade.h"

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "percentages need the 80-bit extended format");

std::int64_t Percentage(std::int32_t n, std::int32_t d)
{
    if (d == 0)
        return 0;
    // volatile keeps each step rounded to extended precision on its own.
    volatile long double quotient = static_cast<long double>(n) / d;
    volatile long double product = quotient * 100.0L;
    // Default rounding mode: to nearest, exact halves to even.
    return std::llrintl(product);
}

QString SuccessPercentage(std::int32_t correct, std::int32_t answered)
{
    if (correct <= 0)
        return QStringLiteral("0");
    return QString::number(Percentage(correct, answered));
}

QString SchoolGrade(std::int32_t correct, std::int32_t problems, std::int32_t elementary)
{
    const unsigned p = static_cast<std::uint8_t>(Percentage(correct, problems));
    const int e = elementary;
    const unsigned t1 = 90 - 10 * e, t2 = 80 - 20 * e, t3 = 70 - 30 * e, t4 = 60 - 40 * e;
    const char *grade = "1";
    if (p < t1)
        grade = "2";
    if (p < t2)
        grade = "3";
    if (p < t3)
        grade = "4";
    if (p < t4)
        grade = "5";
    return QLatin1String(grade);
}
