#include "results/grade.h"

#include <QtTest>

class TestGrade : public QObject {
    Q_OBJECT
private slots:
    void percentage_data();
    void percentage();
    void grade_data();
    void grade();
};

void TestGrade::percentage_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("shown");
    const std::tuple<int, int, const char *> cases[] = {
        {5, 8, "62"},    {1, 8, "12"},    {3, 8, "38"},    {7, 8, "88"},      {1, 40, "2"},
        {3, 40, "8"},    {23, 40, "58"},  {119, 200, "60"}, {59, 200, "29"},  {3, 3, "100"},
        {10, 10, "100"}, {0, 0, "0"},     {0, 8, "0"},     {1, 3, "33"},      {2, 3, "67"},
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
    QTest::newRow("5 of 10") << 5 << 10 << "3" << "5";
    QTest::newRow("3 of 10") << 3 << 10 << "4" << "5";
    // Above 100 % (the count lowered during an examination) only the low
    // 8 bits count: 300 % is 44.
    QTest::newRow("30 of 10") << 30 << 10 << "3" << "5";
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
