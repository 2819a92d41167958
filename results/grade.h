#pragma once

#include <QString>
#include <cstdint>

// n of d as a whole percentage: the quotient and the product rounded to the
// 64-bit significand of x86 extended precision, then to the nearest integer
// with halves to even (59 of 200 gives 29, since 29.5 is not reached). The
// same on every architecture: no floating point is used.
std::int64_t Percentage(std::int32_t n, std::int32_t d);

// "0" when nothing is right, else the percentage of correct answers.
QString SuccessPercentage(std::int32_t correct, std::int32_t answered);

// "1" … "5" from the share of all problems answered correctly.
QString SchoolGrade(std::int32_t correct, std::int32_t problems, std::int32_t elementary);
