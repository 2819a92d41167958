#include "app/exam.h"

#include "numbers/roman.h"
#include "numbers/words.h"
#include "platform/random.h"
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

void drawRomanNumber(const TSetup &setup)
{
    const std::int32_t lo = setup.FirstMin, hi = setup.FirstMax;
    do {
        if (hi <= 0 || lo >= 3999)
            Exam.FirstNumber = 1 + Random(3999);
        else
            Exam.FirstNumber = drawBetween(lo, hi);
    } while (Exam.FirstNumber < 1 || Exam.FirstNumber > 3998);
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

const char OperatorSymbols[] = {'+', '-', 'x', ':'};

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
    const std::int64_t a = Exam.FirstNumber;
    switch (Exam.CurrentOp) {
    case opAdd:
        Exam.ExpectedResult = wrap(a + Exam.SecondNumber);
        break;
    case opSub:
        Exam.ExpectedResult = wrap(a - Exam.SecondNumber);
        break;
    case opMul:
        Exam.ExpectedResult = wrap(a * Exam.SecondNumber);
        break;
    case opWords:
        Exam.ExpectedResult = Exam.SecondNumber;
        break;
    case opRoman:
        drawRomanNumber(setup);
        Exam.ExpectedResult = Exam.FirstNumber;
        break;
    case opDiv: {
        drawDivisor(setup);
        const std::int64_t q = a / Exam.SecondNumber; // truncates toward zero
        Exam.ExpectedResult = wrap(q);
        Exam.ExpectedRemainder = wrap(a - q * Exam.SecondNumber);
        break;
    }
    default:
        break;
    }
}

QString ProblemText()
{
    Exam.FirstText = QString::number(Exam.FirstNumber);
    Exam.SecondText = QString::number(Exam.SecondNumber);
    if (Exam.SecondNumber < 0)
        Exam.SecondText = QLatin1Char('(') + Exam.SecondText + QLatin1Char(')');
    switch (Exam.CurrentOp) {
    case opRoman:
        return RomanNumeral(Exam.FirstNumber);
    case opWords:
        return NumberInWords(Exam.SecondNumber);
    case opAdd:
    case opSub:
    case opMul:
    case opDiv:
        return Exam.FirstText + QLatin1Char(' ') + QLatin1Char(OperatorSymbols[Exam.CurrentOp]) +
               QLatin1Char(' ') + Exam.SecondText + QStringLiteral(" = ?");
    default:
        return {};
    }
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
    QString text = QStringLiteral("  Zkoušení proběhlo z");
    const std::pair<std::uint8_t, const char *> kinds[] = {
        {setup.UseAdd, " sčítání,"},          {setup.UseSub, " odčítání,"},
        {setup.UseMul, " násobení,"},         {setup.UseDiv, " dělení,"},
        {setup.UseRoman, " římských čísel,"}, {setup.UseWords, " čísel slovy,"},
    };
    for (const auto &[flag, words] : kinds) {
        if (flag)
            text += QString::fromUtf8(words);
    }
    // The last character is the trailing comma, or the "z" when no kind is
    // set (only a record the settings have not yet corrected).
    text.back() = QLatin1Char('.');
    return text;
}

QString RunningSummary(const QString &examSummary)
{
    // From the space before "z" up to, not including, the final full stop.
    return QStringLiteral("  Zkouší se") + examSummary.mid(19, examSummary.size() - 20);
}
