/*
 * Checks Roman numerals and Czech number words in two ways: against tables of exact spellings, and
 * in sweeps that turn the text back into the number it came from. Qt Test calls a slot ending in
 * _data first, then runs the slot of the same name without the ending once for each row, and
 * QFETCH picks up the columns by name. The sweeps need no table: one decodes the numeral itself,
 * the other hands the words to SolveAsAPupil. The slots share no state, so each can be run alone.
 */
#include "numbers/roman.h"
#include "numbers/words.h"
#include "pupil.h"

#include <QHash>
#include <QtTest>
#include <limits>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void roman_data();
    void roman();
    void romanReadsBackForEveryValue();
    void words_data();
    void words();
    void hundreds_data();
    void hundreds();
    void wordsAreTidyOverTheExaminedRange();
    void wordsBeyondTenMilliards_data();
    void wordsBeyondTenMilliards();
};

void TestNumbers::roman_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("numeral");
    // Values outside 1 to 3999 must give an empty text. The rest pin the short pairs: 499 is ID
    // and 1999 is M followed by IM, while 495 stays XDV, since only I, X and C stand before a
    // larger letter here.
    const std::pair<int, const char *> cases[] = {
        {0, ""},
        {-5, ""},
        {4000, ""},
        {1, "I"},
        {3, "III"},
        {4, "IV"},
        {8, "VIII"},
        {9, "IX"},
        {14, "XIV"},
        {19, "XIX"},
        {40, "XL"},
        {44, "XLIV"},
        {45, "XLV"},
        {48, "XLVIII"},
        {49, "IL"},
        {90, "XC"},
        {94, "XCIV"},
        {95, "XCV"},
        {99, "IC"},
        {400, "CD"},
        {444, "CDXLIV"},
        {450, "CDL"},
        {489, "CDLXXXIX"},
        {490, "XD"},
        {491, "XDI"},
        {495, "XDV"},
        {498, "XDVIII"},
        {499, "ID"},
        {500, "D"},
        {900, "CM"},
        {944, "CMXLIV"},
        {990, "XM"},
        {994, "XMIV"},
        {999, "IM"},
        {1000, "M"},
        {1490, "MXD"},
        {1499, "MID"},
        {1994, "MXMIV"},
        {1999, "MIM"},
        {2024, "MMXXIV"},
        {3888, "MMMDCCCLXXXVIII"},
        {3998, "MMMXMVIII"},
        {3999, "MMMIM"},
        {std::numeric_limits<int>::min(), ""},
        {std::numeric_limits<int>::max(), ""},
    };
    // The value doubles as the row's name, so it must stay unique in the table for a failure to
    // point at one row.
    for (const auto &[value, numeral] : cases)
        QTest::addRow("%d", value) << value << QString::fromLatin1(numeral);
}

void TestNumbers::roman()
{
    QFETCH(int, value);
    QFETCH(QString, numeral);
    QCOMPARE(RomanNumeral(value), numeral);
}

void TestNumbers::romanReadsBackForEveryValue()
{
    // Reading the numeral back with the table's own pairs, greedily from the
    // left, must give the value; the greedy order also caps the repeats.
    const QHash<QString, int> pairs{{"IV", 4},   {"IX", 9},   {"XL", 40},  {"IL", 49},
                                    {"XC", 90},  {"IC", 99},  {"CD", 400}, {"XD", 490},
                                    {"ID", 499}, {"CM", 900}, {"XM", 990}, {"IM", 999}};
    // A letter that is not listed reads as 0, the default of QHash::value, and the check for worth
    // > 0 below then fails.
    const QHash<QChar, int> singles{{'I', 1},   {'V', 5},   {'X', 10},  {'L', 50},
                                    {'C', 100}, {'D', 500}, {'M', 1000}};
    for (int v = 1; v <= 3999; ++v) {
        const QString s = RomanNumeral(v);
        // Fifteen letters is the longest a numeral gets: 3888 is MMM DCCC LXXX VIII, 3 + 4 + 4 +
        // 4.
        QVERIFY2(!s.isEmpty() && s.size() <= 15, qPrintable(QString::number(v)));
        // Starting at the largest int lets the first symbol pass the order check whatever it is
        // worth.
        int total = 0, previous = std::numeric_limits<int>::max();
        QHash<int, int> uses;
        // The body moves i on by one or two letters. MXMIV reads as M, XM, IV: 1000 + 990 + 4 =
        // 1994.
        for (qsizetype i = 0; i < s.size();) {
            int worth;
            // Pairs have to be tried before single letters: IX read letter by letter would be 1
            // and then 10, which breaks the falling order.
            if (i + 1 < s.size() && pairs.contains(s.mid(i, 2))) {
                worth = pairs.value(s.mid(i, 2));
                i += 2;
            } else {
                worth = singles.value(s.at(i));
                i += 1;
            }
            QVERIFY2(worth > 0, qPrintable(s));
            QVERIFY2(worth <= previous, qPrintable(s)); // never a larger row after a smaller
            previous = worth;
            ++uses[worth];
            total += worth;
        }
        QCOMPARE(total, v);
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            const bool repeatable = it.key() == 1000 || it.key() == 100 || it.key() == 10 ||
                                    it.key() == 1;
            QVERIFY2(it.value() <= (repeatable ? 3 : 1), qPrintable(s));
        }
    }
}

void TestNumbers::words_data()
{
    // The column is 64 bits wide because rows such as 4294967296 and 9999999999 do not fit an int.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    // Trailing spaces are part of the expected text: tens, hundreds and scale words end in one,
    // units and teens do not, hence "dvacet " but "deset". One is "jedna" only when it stands
    // alone; after other words or a minus it is "jeden", as in 21 and -1.
    const std::pair<qint64, const char *> cases[] = {
        {0, "nula"},
        {1, "jedna"},
        {2, "dva"},
        {5, "pět"},
        {9, "devět"},
        {10, "deset"},
        {11, "jedenáct"},
        {19, "devatenáct"},
        {20, "dvacet "},
        {21, "dvacet jeden"},
        {22, "dvacet dva"},
        {44, "čtyřicet čtyři"},
        {90, "devadesát "},
        {99, "devadesát devět"},
        {100, "jedno sto "},
        {101, "jedno sto jeden"},
        {110, "jedno sto deset"},
        {111, "jedno sto jedenáct"},
        {120, "jedno sto dvacet "},
        {121, "jedno sto dvacet jeden"},
        {200, "dvě stě "},
        {201, "dvě stě jeden"},
        {300, "třista "},
        {345, "třista čtyřicet pět"},
        {400, "čtyřista "},
        {500, "pětset "},
        {999, "devětset devadesát devět"},
        {1000, "jeden tisíc "},
        {1001, "jeden tisíc jeden"},
        {1100, "jeden tisíc jedno sto "},
        {1999, "jeden tisíc devětset devadesát devět"},
        {2000, "dva tisíce "},
        {4000, "čtyři tisíce "},
        {5000, "pět tisíc "},
        {10000, "deset tisíc "},
        {11000, "jedenáct tisíc "},
        {12000, "dvanáct tisíc "},
        {20000, "dvacet tisíc "},
        {21000, "dvacet jeden tisíc "},
        {22000, "dvacet dva tisíce "},
        {44500, "čtyřicet čtyři tisíce pětset "},
        {100000, "jedno sto tisíc "},
        {121000, "jedno sto dvacet jeden tisíc "},
        {999999, "devětset devadesát devět tisíc devětset devadesát devět"},
        {1000000, "jeden milion "},
        {1000001, "jeden milion jeden"},
        {2000000, "dva miliony "},
        {5000000, "pět milionů "},
        {10000000, "deset milionu "},
        {11000000, "jedenáct milionu "},
        {20000000, "dvacet milionu "},
        {21000000, "dvacet jeden milion "},
        {100000000, "jedno sto milionu "},
        {1000000000, "jedna miliarda "},
        {1000000001, "jedna miliarda jeden"},
        {2000000000, "dvě miliardy "},
        {3000000000, "tři miliardy "},
        {5000000000, "pět miliard "},
        {2147483647, "dvě miliardy jedno sto čtyřicet sedm milionů čtyřista osmdesát tři tisíce "
                     "šestset čtyřicet sedm"},
        {4294967296, "čtyři miliardy dvě stě devadesát čtyři miliony devětset šedesát sedm tisíc "
                     "dvě stě devadesát šest"},
        {9999999999, "devět miliard devětset devadesát devět milionů devětset devadesát devět "
                     "tisíc devětset devadesát devět"},
        {-1, "mínus jeden"},
        {-2, "mínus dva"},
        {-7, "mínus sedm"},
        {-20, "mínus dvacet "},
        {-100, "mínus jedno sto "},
        {-1000, "mínus jeden tisíc "},
        {-44500, "mínus čtyřicet čtyři tisíce pětset "},
        {-2147483648LL, "mínus dvě miliardy jedno sto čtyřicet sedm milionů čtyřista osmdesát tři "
                        "tisíce šestset čtyřicet osm"},
    };
    // The accented letters take two bytes each in UTF-8, so fromLatin1, enough for the numerals
    // above, would garble them.
    for (const auto &[value, text] : cases)
        QTest::addRow("%lld", value) << value << QString::fromUtf8(text);
}

void TestNumbers::words()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(NumberInWords(value), text);
}

void TestNumbers::hundreds_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // Zero hundreds give no words at all, whereas NumberInWords(0) gives "nula". A null QString
    // compares equal to an empty one.
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("250") << 250 << QStringLiteral("dvě stě padesát ");
    QTest::newRow("7") << 7 << QStringLiteral("sedm");
    QTest::newRow("619") << 619 << QStringLiteral("šestset devatenáct");
}

void TestNumbers::hundreds()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // The column is an int and is narrowed here, so a new row must stay within 0 to 65535 to reach
    // the function unchanged.
    QCOMPARE(HundredsInWords(quint16(value)), text);
}

void TestNumbers::wordsAreTidyOverTheExaminedRange()
{
    // Both signs of each magnitude are covered, and zero falls between them as a value without
    // "mínus".
    for (qint64 v = -44500; v <= 44500; ++v) {
        const QString s = NumberInWords(v);
        QVERIFY2(!s.isEmpty(), qPrintable(QString::number(v)));
        // Only leading and doubled spaces are refused; a trailing one is allowed, as the table in
        // words_data expects it.
        QVERIFY2(!s.startsWith(QLatin1Char(' ')), qPrintable(s));
        QVERIFY2(!s.contains(QLatin1String("  ")), qPrintable(s));
        // Comparing the two conditions checks both directions: a negative number must have the
        // prefix and the others must not.
        QCOMPARE(s.startsWith(QStringLiteral("mínus ")), v < 0);
        // And a pupil reading the words aloud gets the number back.
        const auto read = SolveAsAPupil(s);
        // The result is looked at only if the reading succeeded, and the message shows the number
        // beside its words.
        QVERIFY2(read && read->result == v, qPrintable(QString::number(v) + QLatin1Char(' ') + s));
    }
}

void TestNumbers::wordsBeyondTenMilliards_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    // From ten milliards on, the count of milliards is itself put into words. The most negative
    // value has 9 223 372 036 of them, so "miliard" occurs twice in its text. That value has no
    // positive counterpart in qint64, which is why its words end in 808 and those of the largest
    // in 807.
    QTest::newRow("10 milliards") << 10'000'000'000LL << QStringLiteral("deset miliard ");
    QTest::newRow("22 milliards and 5")
        << 22'000'000'005LL << QStringLiteral("dvacet dva miliardy pět");
    QTest::newRow("most negative")
        << std::numeric_limits<qint64>::min()
        << QStringLiteral("mínus devět miliard dvě stě dvacet tři miliony třista sedmdesát dva "
                          "tisíce třicet šest miliard osmset padesát čtyři miliony sedmset "
                          "sedmdesát pět tisíc osmset osm");
    QTest::newRow("largest")
        << std::numeric_limits<qint64>::max()
        << QStringLiteral("devět miliard dvě stě dvacet tři miliony třista sedmdesát dva tisíce "
                          "třicet šest miliard osmset padesát čtyři miliony sedmset sedmdesát "
                          "pět tisíc osmset sedm");
}

void TestNumbers::wordsBeyondTenMilliards()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(NumberInWords(value), text);
}

// The guiless variant creates only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
