/*
 * Checks how problems are drawn, worded, solved and answered, without a window. Setup holds the
 * settings and Exam the current problem; both are globals that the tests write and read directly.
 * DrawProblem picks a kind and two numbers, then ComputeExpected stores the result and may still
 * replace a number that its kind cannot use, so the shown problem is settled only after both
 * calls, in that order. The answer tests work on plain text: a loose check of the characters
 * first, then the strict conversion to 32 bits.
 */
#include "app/answer.h"
#include "app/exam.h"
#include "core/random.h"
#include "settings/kinds.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QHash>
#include <QSet>
#include <QtTest>
#include <limits>

namespace {

// Writes the four bounds straight into the global settings without checking or sorting them, so a
// test can also pose ranges such as 5 … 2 or 0 … 0.
void useRanges(int firstMin, int firstMax, int secondMin, int secondMax)
{
    Setup.FirstMin = firstMin;
    Setup.FirstMax = firstMax;
    Setup.SecondMin = secondMin;
    Setup.SecondMax = secondMax;
}

void useOnly(std::uint8_t op)
{
    // OpLast is the index of the last slot in use, not a count, so 0 stands for a list of one
    // kind. The other slots become opNone to leave no kind from an earlier list behind.
    Setup.Ops[0] = op;
    std::fill(Setup.Ops + 1, Setup.Ops + OpSlots, opNone);
    Setup.OpLast = 0;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name and the ending _data. It calls init() before every row, so the globals and the random
// sequence start afresh and no row builds on another.
class TestExamLogic : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ResetProgramState();
        SeedRandom(12345);
    }
    void expected_data();
    void expected();
    void everyKindIsAsked_data();
    void everyKindIsAsked();
    void acceptable_data();
    void acceptable();
    void conversion_data();
    void conversion();
    void hugeAnswerTextIsRefused();
    void keyFilter();
    void summaries_data();
    void summaries();
    void wrongAnswerLine();
    void romanDrawsItsOwnBounds_data();
    void romanDrawsItsOwnBounds();
    void zeroDivisorIsDrawnAgain();
    void damagedOperationListIsReadWithinItsSlots();
    void drawsCoverTheirRanges_data();
    void drawsCoverTheirRanges();
};

void TestExamLogic::expected_data()
{
    // Division truncates towards zero and the remainder takes the sign of the first number: -17 :
    // 5 is -3 with remainder -2, because -3 x 5 - 2 = -17. Flooring would give -4 and 3 instead. A
    // negative second number is put in brackets, a negative first one is not.
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("remainder");
    QTest::newRow("add") << int(opAdd) << 7 << 5 << "7 + 5 = ?" << 12 << 0;
    QTest::newRow("negative first not bracketed")
        << int(opAdd) << -5 << 3 << "-5 + 3 = ?" << -2 << 0;
    QTest::newRow("sub negative") << int(opSub) << 5 << -3 << "5 - (-3) = ?" << 8 << 0;
    QTest::newRow("sub both negative") << int(opSub) << -4 << -9 << "-4 - (-9) = ?" << 5 << 0;
    QTest::newRow("mul") << int(opMul) << 6 << 7 << "6 x 7 = ?" << 42 << 0;
    // The largest product the ranges allow, 1 980 250 000, still lies below the 32-bit limit of 2
    // 147 483 647. Wider ranges would need a wider result: 46341 x 46341 is already too much.
    QTest::newRow("mul largest") << int(opMul) << 44500 << 44500 << "44500 x 44500 = ?"
                                 << 1980250000 << 0;
    QTest::newRow("17:5") << int(opDiv) << 17 << 5 << "17 : 5 = ?" << 3 << 2;
    QTest::newRow("-17:5") << int(opDiv) << -17 << 5 << "-17 : 5 = ?" << -3 << -2;
    QTest::newRow("17:-5") << int(opDiv) << 17 << -5 << "17 : (-5) = ?" << -3 << 2;
    QTest::newRow("-17:-5") << int(opDiv) << -17 << -5 << "-17 : (-5) = ?" << 3 << -2;
    QTest::newRow("3:5") << int(opDiv) << 3 << 5 << "3 : 5 = ?" << 0 << 3;
    QTest::newRow("0:7") << int(opDiv) << 0 << 7 << "0 : 7 = ?" << 0 << 0;
    QTest::newRow("12:-4") << int(opDiv) << 12 << -4 << "12 : (-4) = ?" << -3 << 0;
    // Only the second number is asked in words. The first, 3, must show up neither in the text nor
    // in the result.
    QTest::newRow("words") << int(opWords) << 3 << -7 << "mínus sedm" << -7 << 0;
}

void TestExamLogic::expected()
{
    QFETCH(int, op);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, remainder);
    useRanges(-44500, 44500, -44500, 44500);
    Exam.CurrentOp = std::uint8_t(op);
    Exam.FirstNumber = first;
    Exam.SecondNumber = second;
    ComputeExpected(Setup);
    QCOMPARE(ProblemText(), text);
    QCOMPARE(Exam.ExpectedResult, result);
    // Outside division the remainder column is a mere filler and is not compared.
    if (op == opDiv)
        QCOMPARE(Exam.ExpectedRemainder, remainder);
}

void TestExamLogic::everyKindIsAsked_data()
{
    QTest::addColumn<int>("op");
    // The rows come from the program's own table, so a kind added to ProblemKinds is tested here
    // without a new row.
    for (const ProblemKind &kind : ProblemKinds)
        QTest::newRow(kind.summary) << int(kind.code);
}

// A kind that the settings offer is a problem with a text and an answer.
void TestExamLogic::everyKindIsAsked()
{
    QFETCH(int, op);
    useRanges(1, 9, 1, 9);
    Exam.CurrentOp = std::uint8_t(op);
    Exam.FirstNumber = 8;
    Exam.SecondNumber = 2;
    // A marker that no kind can reach from 8 and 2, whose results are small. If it is still there
    // after ComputeExpected, the kind was not handled and no result was stored.
    Exam.ExpectedResult = std::numeric_limits<std::int32_t>::min();
    ComputeExpected(Setup);
    QVERIFY(Exam.ExpectedResult != std::numeric_limits<std::int32_t>::min());
    QVERIFY(!ProblemText().isEmpty());
}

void TestExamLogic::acceptable_data()
{
    // This check looks at the characters: digits and minus signs pass in any order, while an empty
    // text and a lone minus do not. "5-" and "1-2" therefore pass here although the conversion
    // below refuses them, which is how a user can come to see the message about an invalid
    // integer.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enables");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("minus") << "-" << false;
    QTest::newRow("-5") << "-5" << true;
    QTest::newRow("5-") << "5-" << true;
    QTest::newRow("--") << "--" << true;
    QTest::newRow("1-2") << "1-2" << true;
    QTest::newRow("question mark") << "?" << false;
    QTest::newRow("space") << "1 2" << false;
    QTest::newRow("letter") << "1a" << false;
    QTest::newRow("plus") << "+1" << false;
}

void TestExamLogic::acceptable()
{
    QFETCH(QString, text);
    QFETCH(bool, enables);
    QCOMPARE(IsAcceptableAnswer(text), enables);
}

void TestExamLogic::conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");
    QTest::newRow("007") << "007" << true << 7;
    QTest::newRow("-0") << "-0" << true << 0;
    QTest::newRow("-5") << "-5" << true << -5;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The literal is long long because 2147483648 does not fit an int. The minus is applied in the
    // wide type and only the result, which does fit, is narrowed.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("max+1") << "2147483648" << false << 0;
    QTest::newRow("min-1") << "-2147483649" << false << 0;
    QTest::newRow("99999999999") << "99999999999" << false << 0;
    // The value decides and not the length: 22 characters convert as long as the number behind the
    // zeros fits.
    QTest::newRow("leading zeros beyond 32 bits") << "0000000000002147483647" << true << 2147483647;
    QTest::newRow("5-") << "5-" << false << 0;
    QTest::newRow("1-2") << "1-2" << false << 0;
    QTest::newRow("--1") << "--1" << false << 0;
    QTest::newRow("-3-") << "-3-" << false << 0;
    QTest::newRow("plus sign") << "+5" << false << 0;
    QTest::newRow("minus alone") << "-" << false << 0;
}

void TestExamLogic::conversion()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);
    const auto v = ConvertAnswer(text);
    QCOMPARE(v.has_value(), converts);
    // A refused text has no value to dereference; the 0 in those rows is a filler.
    if (converts)
        QCOMPARE(*v, value);
}

void TestExamLogic::hugeAnswerTextIsRefused()
{
    // Far more digits than any integer type holds. The character check lets them through, so the
    // conversion must notice the overflow itself and return no value.
    const QString digits(100000, QLatin1Char('9'));
    QVERIFY(IsAcceptableAnswer(digits));
    QVERIFY(!ConvertAnswer(digits).has_value());
    QCOMPARE(NotAnIntegerMessage(QStringLiteral("5-")),
             QStringLiteral("'5-' is not a valid integer value"));
}

void TestExamLogic::keyFilter()
{
    // Backspace has to pass along with the digits and the minus, or a typed answer could not be
    // corrected. Return, tab and line feed are among the keys held back.
    for (QChar c : QStringLiteral("0123456789-\b"))
        QVERIFY(KeyPasses(c));
    for (QChar c : QStringLiteral("a+ .,\r\n\tX?"))
        QVERIFY2(!KeyPasses(c), qPrintable(QString::number(c.unicode())));
}

void TestExamLogic::summaries_data()
{
    // Each row is six flag bytes in the order addition, subtraction, multiplication, division,
    // Roman numerals, words. The length 6 must be given, because a QByteArray made from the bare
    // literal would end at the first zero byte.
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("running");
    QTest::newRow("addition") << QByteArray("\1\0\0\0\0\0", 6) << "  Zkoušení proběhlo ze sčítání."
                              << "  Zkouší se ze sčítání";
    QTest::newRow("add and sub") << QByteArray("\1\1\0\0\0\0", 6)
                                 << "  Zkoušení proběhlo ze sčítání, odčítání."
                                 << "  Zkouší se ze sčítání, odčítání";
    QTest::newRow("division") << QByteArray("\0\0\0\1\0\0", 6) << "  Zkoušení proběhlo z dělení."
                              << "  Zkouší se z dělení";
    QTest::newRow("all six")
        << QByteArray("\1\1\1\1\1\1", 6)
        << "  Zkoušení proběhlo ze sčítání, odčítání, násobení, dělení, římských čísel, čísel slovy."
        << "  Zkouší se ze sčítání, odčítání, násobení, dělení, římských čísel, čísel slovy";
}

void TestExamLogic::summaries()
{
    QFETCH(QByteArray, flags);
    QFETCH(QString, exam);
    QFETCH(QString, running);
    // Copies all six flags in one go, starting at UseAdd. This relies on the flags being one byte
    // each and lying next to one another in the record in the order of the rows; a field moved or
    // put between them breaks this test.
    std::memcpy(&Setup.UseAdd, flags.constData(), 6);
    QCOMPARE(ExamSummary(Setup), exam);
    // The running text is derived from the finished summary and not from the settings: the opening
    // words change and the full stop goes.
    QCOMPARE(RunningSummary(ExamSummary(Setup)), running);
}

void TestExamLogic::wrongAnswerLine()
{
    QCOMPARE(WrongAnswerLine(3, "7 + 5 = ?", "11", "12"),
             QStringLiteral("Příklad č. 3:   7 + 5 = ?   vaše odpověď byla:   11   ale správně to "
                            "mělo být:   12"));
}

void TestExamLogic::romanDrawsItsOwnBounds_data()
{
    // Roman numerals use the part of the first range that lies within 1 … 3998, so 3990 … 44500
    // becomes 3990 … 3998. Where nothing is left, the whole of 1 … 3998 is used: -5 … 0 would give
    // 1 … 0, which is empty.
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::newRow("0 … 10") << 0 << 10 << 1 << 10;
    QTest::newRow("-5 … 3") << -5 << 3 << 1 << 3;
    QTest::newRow("-5 … 0") << -5 << 0 << 1 << 3998;
    QTest::newRow("3999 … 44500") << 3999 << 44500 << 1 << 3998;
    QTest::newRow("3990 … 44500") << 3990 << 44500 << 3990 << 3998;
}

void TestExamLogic::romanDrawsItsOwnBounds()
{
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    useRanges(lo, hi, 0, 10);
    Exam.CurrentOp = opRoman;
    int seenLow = INT_MAX, seenHigh = INT_MIN;
    for (int i = 0; i < 20000; ++i) {
        // 0 lies outside the bounds of every row, so a number that ComputeExpected failed to draw
        // anew would be caught at once.
        Exam.FirstNumber = 0;
        ComputeExpected(Setup);
        QVERIFY(Exam.FirstNumber >= lowest && Exam.FirstNumber <= highest);
        QCOMPARE(Exam.ExpectedResult, Exam.FirstNumber);
        seenLow = std::min(seenLow, Exam.FirstNumber);
        seenHigh = std::max(seenHigh, Exam.FirstNumber);
    }
    // Wide ranges reach far towards both ends; narrow ones reach them exactly.
    if (highest - lowest < 100) {
        QCOMPARE(seenLow, lowest);
        QCOMPARE(seenHigh, highest);
    } else {
        // With even draws, 20000 tries over 3998 values miss one given value about once in 150
        // seeds, so asking for the exact ends would hang on the seed. Missing all ten values next
        // to an end is practically impossible.
        QVERIFY(seenLow < lowest + 10 && seenHigh > highest - 10);
    }
}

void TestExamLogic::zeroDivisorIsDrawnAgain()
{
    useRanges(-20, 20, -1, 1);
    useOnly(opDiv);
    for (int i = 0; i < 500; ++i) {
        DrawProblem(Setup);
        QCOMPARE(Exam.CurrentOp, std::uint8_t(opDiv));
        ComputeExpected(Setup);
        // The divisor is checked after ComputeExpected, since DrawProblem may still leave a 0 from
        // the range -1 … 1 that is replaced there.
        QVERIFY(Exam.SecondNumber == 1 || Exam.SecondNumber == -1);
    }
    // A record the settings have not corrected still never hangs.
    useRanges(-20, 20, 0, 0);
    DrawProblem(Setup);
    ComputeExpected(Setup);
    QVERIFY(Exam.SecondNumber != 0);
    // Nor does a range whose minimum lies above its maximum: it draws its
    // minimum, as an empty width does, and 1 where that minimum is 0.
    const struct {
        int lo, hi, divisor;
    } damaged[] = {{5, 2, 5}, {-2, -7, -2}, {0, -3, 1}};
    for (const auto &d : damaged) {
        useRanges(-20, 20, d.lo, d.hi);
        DrawProblem(Setup);
        ComputeExpected(Setup);
        QCOMPARE(Exam.SecondNumber, d.divisor);
    }
}

void TestExamLogic::damagedOperationListIsReadWithinItsSlots()
{
    useRanges(0, 10, 0, 10);
    // With the same kind in all six slots, any index that stays within the list yields opSub,
    // whichever slot is picked.
    std::uint8_t ops[] = {opSub, opSub, opSub, opSub, opSub, opSub};
    std::memcpy(Setup.Ops, ops, sizeof ops);
    Setup.OpLast = 200;
    // The byte behind the list is the gap; set it so a read past slot 5 shows.
    Setup.Gap2 = opMul;
    for (int i = 0; i < 300; ++i) {
        DrawProblem(Setup);
        QCOMPARE(Exam.CurrentOp, std::uint8_t(opSub));
    }
}

namespace {

// "" when `seen` holds exactly the values of `wanted`, else what differs.
QString coverage(const QSet<int> &seen, const QList<int> &wanted)
{
    QStringList missing, stray;
    for (int v : wanted)
        if (!seen.contains(v))
            missing << QString::number(v);
    for (int v : seen)
        if (!wanted.contains(v))
            stray << QString::number(v);
    if (missing.isEmpty() && stray.isEmpty())
        return {};
    return QStringLiteral("never drawn: %1; outside: %2").arg(missing.join(' '), stray.join(' '));
}

// Both ends are included, and lo above hi gives an empty list. Without zero, -4 … 4 gives eight
// values.
QList<int> between(int lo, int hi, bool withZero = true)
{
    QList<int> out;
    for (int v = lo; v <= hi; ++v)
        if (withZero || v != 0)
            out << v;
    return out;
}

} // namespace

void TestExamLogic::drawsCoverTheirRanges_data()
{
    QTest::addColumn<QByteArray>("kinds");
    QTest::addColumn<int>("firstMin");
    QTest::addColumn<int>("firstMax");
    QTest::addColumn<int>("secondMin");
    QTest::addColumn<int>("secondMax");
    // Packs the kind codes into one table column, a byte per kind. QByteArray copies the bytes,
    // which is needed because the initializer list is gone once the lambda returns.
    auto kinds = [](std::initializer_list<std::uint8_t> ops) {
        return QByteArray(reinterpret_cast<const char *>(std::data(ops)), qsizetype(ops.size()));
    };
    QTest::newRow("addition 0 … 10") << kinds({opAdd}) << 0 << 10 << 0 << 10;
    QTest::newRow("subtraction, both negative") << kinds({opSub}) << -7 << -3 << -12 << -9;
    QTest::newRow("multiplication across 0") << kinds({opMul}) << -5 << 5 << -3 << 4;
    QTest::newRow("division, divisors across 0") << kinds({opDiv}) << -20 << 20 << -4 << 4;
    QTest::newRow("division, negative divisors") << kinds({opDiv}) << -9 << 9 << -6 << -2;
    QTest::newRow("Roman numerals 1 … 12") << kinds({opRoman}) << 1 << 12 << 0 << 10;
    QTest::newRow("Roman numerals -3 … 5") << kinds({opRoman}) << -3 << 5 << 0 << 10;
    QTest::newRow("words, negative") << kinds({opWords}) << 0 << 0 << -20 << -11;
    QTest::newRow("the ends of the span") << kinds({opAdd}) << -44500 << -44490 << 44490 << 44500;
    QTest::newRow("all six kinds")
        << kinds({opAdd, opSub, opMul, opDiv, opRoman, opWords}) << 0 << 10 << -10 << 10;
}

// Over enough draws of the seeded generator every value of each range comes
// up, both ends included, and nothing outside it; every kind in the list is
// posed; a problem shows the numbers of its own range (a Roman numeral its
// own bounds, a division never the divisor 0).
void TestExamLogic::drawsCoverTheirRanges()
{
    QFETCH(QByteArray, kinds);
    QFETCH(int, firstMin);
    QFETCH(int, firstMax);
    QFETCH(int, secondMin);
    QFETCH(int, secondMax);
    useRanges(firstMin, firstMax, secondMin, secondMax);
    // The copy below fills only as many slots as the row has kinds, so the others are cleared
    // first. A row may name six kinds at most, the size of the list.
    std::fill(std::begin(Setup.Ops), std::end(Setup.Ops), opNone);
    std::memcpy(Setup.Ops, kinds.constData(), size_t(kinds.size()));
    Setup.OpLast = std::uint8_t(kinds.size() - 1);

    QSet<int> posed, firstDrawn, secondDrawn;
    QHash<int, QSet<int>> firstShown, secondShown;
    // The count grows with the number of kinds, so each one still gets about 1500 problems when
    // all six share the draws. That is ample for the widest range here, 41 values.
    for (int i = 0; i < 1500 * int(kinds.size()); ++i) {
        DrawProblem(Setup);
        posed << Exam.CurrentOp;
        // The numbers are noted before ComputeExpected and again after it. The first pair of sets
        // must cover the plain ranges, 0 included; the second shows what is left once Roman
        // numerals and zero divisors have been replaced.
        firstDrawn << Exam.FirstNumber;
        secondDrawn << Exam.SecondNumber;
        ComputeExpected(Setup);
        firstShown[Exam.CurrentOp] << Exam.FirstNumber;
        secondShown[Exam.CurrentOp] << Exam.SecondNumber;
    }
    QSet<int> listed;
    // A char may be signed, so the code goes through uint8_t to compare equal to CurrentOp.
    for (char k : kinds)
        listed << int(std::uint8_t(k));
    QCOMPARE(posed, listed);
    QCOMPARE(coverage(firstDrawn, between(firstMin, firstMax)), QString());
    QCOMPARE(coverage(secondDrawn, between(secondMin, secondMax)), QString());
    for (int op : listed) {
        QList<int> first = between(firstMin, firstMax), second = between(secondMin, secondMax);
        // For -3 … 5 this expects 1 … 5. The rows keep clear of ranges without any Roman numeral,
        // for which this formula would give an empty list.
        if (op == opRoman)
            first = between(std::max(firstMin, 1), std::min(firstMax, 3998));
        if (op == opDiv)
            second = between(secondMin, secondMax, false);
        QCOMPARE(coverage(firstShown[op], first), QString());
        QCOMPARE(coverage(secondShown[op], second), QString());
    }
}

// No widget is used, so the test runs without a display. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExamLogic)
#include "test_exam_logic.moc"
