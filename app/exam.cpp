#include "app/exam.h"

#include "core/random.h"
#include "numbers/roman.h"
#include "numbers/words.h"
#include "settings/kinds.h"
#include "settings/setup.h"

ExamState Exam;

namespace {

// Uniform over lo … hi; the width is taken in 64 bits so that no record,
// however damaged, overflows it.
std::int32_t drawBetween(std::int32_t lo, std::int32_t hi)
{
    return std::int32_t(lo + std::int64_t(Random(std::int64_t(hi) - lo + 1)));
}

// 32-bit arithmetic that wraps instead of overflowing.
std::int32_t wrap(std::int64_t v) { return std::int32_t(std::uint32_t(std::uint64_t(v))); }
std::int64_t first() { return Exam.FirstNumber; }

void drawRomanNumber(const TSetup &setup)
{
    const std::int32_t lo = setup.FirstMin, hi = setup.FirstMax;
    do {
        if (hi <= 0 || lo >= LargestRoman)
            Exam.FirstNumber = 1 + Random(LargestRoman);
        else
            Exam.FirstNumber = drawBetween(lo, hi);
    } while (Exam.FirstNumber < 1 || Exam.FirstNumber > LargestRomanPosed);
}

void drawDivisor(const TSetup &setup)
{
    const std::int32_t lo = setup.SecondMin, hi = setup.SecondMax;
    // The settings keep division off for a range of zero alone; a record
    // that slipped past them must still not hang the examination here.
    if (lo == 0 && hi == 0) {
        if (Exam.SecondNumber == 0)
            Exam.SecondNumber = 1;
        return;
    }
    while (Exam.SecondNumber == 0) {
        Exam.SecondNumber = drawBetween(lo, hi);
        if (lo > hi) // a damaged range always draws its minimum
            Exam.SecondNumber = lo != 0 ? lo : 1;
    }
}

QString arithmeticText()
{
    return Exam.FirstText + QLatin1Char(' ') + QLatin1Char(Kind(Exam.CurrentOp).symbol) +
           QLatin1Char(' ') + Exam.SecondText + QStringLiteral(" = ?");
}

void divide(const TSetup &setup)
{
    drawDivisor(setup);
    const std::int64_t q = first() / Exam.SecondNumber; // truncates toward zero
    Exam.ExpectedResult = wrap(q);
    Exam.ExpectedRemainder = wrap(first() - q * Exam.SecondNumber);
}

void readRoman(const TSetup &setup)
{
    drawRomanNumber(setup);
    Exam.ExpectedResult = Exam.FirstNumber;
}

// What each kind of problem asks: its expected answer, worked out from the
// drawn numbers, and the text the pupil reads; a row for each kind, in the
// kinds' order.
struct Asking {
    std::uint8_t code;
    void (*expect)(const TSetup &setup);
    QString (*text)();
};

constexpr Asking Askings[] = {
    {opAdd, [](const TSetup &) { Exam.ExpectedResult = wrap(first() + Exam.SecondNumber); },
     arithmeticText},
    {opSub, [](const TSetup &) { Exam.ExpectedResult = wrap(first() - Exam.SecondNumber); },
     arithmeticText},
    {opMul, [](const TSetup &) { Exam.ExpectedResult = wrap(first() * Exam.SecondNumber); },
     arithmeticText},
    {opDiv, divide, arithmeticText},
    {opRoman, readRoman, [] { return RomanNumeral(Exam.FirstNumber); }},
    {opWords, [](const TSetup &) { Exam.ExpectedResult = Exam.SecondNumber; },
     [] { return NumberInWords(Exam.SecondNumber); }},
};

constexpr bool InKindOrder()
{
    for (std::size_t i = 0; i < KindCount; ++i)
        if (Askings[i].code != ProblemKinds[i].code)
            return false;
    return true;
}
static_assert(std::size(Askings) == KindCount && InKindOrder(), "a row for each kind, in order");

// Null for a code no kind has (only in a record the settings have not yet
// corrected).
const Asking *asking(std::uint8_t code)
{
    const std::size_t i = KindIndex(code);
    return i < KindCount ? &Askings[i] : nullptr;
}

// The summaries' openings: the one the evaluation page shows, and the one
// the status line shows while the examination runs.
const QString FinishedSummary = QStringLiteral("  Zkoušení proběhlo");
const QString RunningOpening = QStringLiteral("  Zkouší se");

} // namespace

void DrawProblem(const TSetup &setup)
{
    // The list is never read beyond its six slots, whatever OpLast holds.
    const int used = setup.OpLast < OpSlots ? setup.OpLast + 1 : OpSlots;
    Exam.CurrentOp = setup.Ops[Random(used)];
    Exam.FirstNumber = drawBetween(setup.FirstMin, setup.FirstMax);
    Exam.SecondNumber = drawBetween(setup.SecondMin, setup.SecondMax);
}

void ComputeExpected(const TSetup &setup)
{
    if (const Asking *a = asking(Exam.CurrentOp))
        a->expect(setup);
}

QString ProblemText()
{
    Exam.FirstText = QString::number(Exam.FirstNumber);
    Exam.SecondText = QString::number(Exam.SecondNumber);
    if (Exam.SecondNumber < 0)
        Exam.SecondText = QLatin1Char('(') + Exam.SecondText + QLatin1Char(')');
    const Asking *a = asking(Exam.CurrentOp);
    return a ? a->text() : QString();
}

QString WrongAnswerLine(std::int32_t number, const QString &problem, const QString &answer,
                        const QString &expected)
{
    return QStringLiteral("Příklad č. ") + QString::number(number) + QStringLiteral(":   ") +
           problem + QStringLiteral("   vaše odpověď byla:   ") + answer +
           QStringLiteral("   ale správně to mělo být:   ") + expected;
}

QString ExamSummary(const TSetup &setup)
{
    QString text = FinishedSummary + QStringLiteral(" z");
    // Czech says "ze sčítání": "z" before a word that starts with "s".
    if (setup.UseAdd)
        text += QLatin1Char('e');
    for (const ProblemKind &kind : ProblemKinds) {
        if (setup.*kind.flag)
            text += QLatin1Char(' ') + QString::fromUtf8(kind.summary) + QLatin1Char(',');
    }
    // The last character is the trailing comma, or the "z" when no kind is
    // set (only a record the settings have not yet corrected).
    text.back() = QLatin1Char('.');
    return text;
}

QString RunningSummary(const QString &examSummary)
{
    // From the space before "z" up to, not including, the final full stop.
    const qsizetype from = FinishedSummary.size();
    return RunningOpening + examSummary.mid(from, examSummary.size() - from - 1);
}
